// SPDX-License-Identifier: MIT
// The layouts of the string and numeric function windows.
#pragma once

#include "layout.h"

namespace talvixvf::layouts {

extern const WindowLayout Func4;
extern const WindowLayout S2E;
extern const WindowLayout E2S;
extern const WindowLayout E2A;
extern const WindowLayout TYP;
extern const WindowLayout EXIS;
extern const WindowLayout Sdev;
extern const WindowLayout STAT;

}  // namespace talvixvf::layouts
