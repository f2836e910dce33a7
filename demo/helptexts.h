// SPDX-License-Identifier: MIT
// The help screens of the test windows, as data: one list of lines per
// screen, exactly as shown (UTF-8 here, Shift-JIS nowhere: these texts never
// reach the library).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace talvixvf {

using HelpLines = std::vector<std::string_view>;

struct HelpScreen {
  std::string_view window;  // the window's name, as `AddF` or `Func4`
  std::string_view key;     // "解説", "制限", "Help", or a section's function name in `Func4`
  HelpLines lines;
};

// The screens of the file windows and of the string windows.
const std::vector<HelpScreen>& FileHelpScreens();
const std::vector<HelpScreen>& StringHelpScreens();

// The screen of `window` under `key`, or nullptr.
const HelpLines* FindHelpScreen(std::string_view window, std::string_view key);

// The lines joined with one carriage return between neighbours and none after
// the last.
std::string JoinHelpLines(const HelpLines& lines);

}  // namespace talvixvf
