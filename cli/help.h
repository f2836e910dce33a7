// SPDX-License-Identifier: MIT
// The help of talvix, the help of each function and the manual page, all
// made from the table of functions and the few texts of the tool here.
#pragma once

#include <string>

#include "commands.h"

namespace talvix::cli {

// talvix --help: usage, options, exit status and the functions by group.
std::string GeneralHelp();

// talvix help FUNCTION: each argument with its values, the return values and
// an example.
std::string FunctionHelp(const Command& command);

// The manual page talvix(1), in man(7) source.
std::string ManualPage(const std::string& version);

}  // namespace talvix::cli
