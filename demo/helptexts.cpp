// SPDX-License-Identifier: MIT
#include "helptexts.h"

namespace talvixvf {

// Finds a help screen by exact window and key, searching the file screens first so that the first
// match wins, and joins its lines into one string.
const HelpLines* FindHelpScreen(std::string_view window, std::string_view key) {
  for (const auto* screens : {&FileHelpScreens(), &StringHelpScreens()})
    for (const HelpScreen& screen : *screens)
      if (screen.window == window && screen.key == key) return &screen.lines;
  return nullptr;
}

std::string JoinHelpLines(const HelpLines& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\r';
    text += lines[i];
  }
  return text;
}

}  // namespace talvixvf
