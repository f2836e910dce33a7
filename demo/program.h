// SPDX-License-Identifier: MIT
// What every window of the program shares: the declaration table, the user
// (message boxes and modal windows), the text editor, and the window
// registry. The program has no settings; it works in its current directory.
#pragma once

#include <QString>

#include "declarations.h"
#include "platform.h"
#include "registry.h"

class QWidget;

namespace talvixvf {

// The order in which "終了" of the main window closes the open windows.
inline constexpr const char* kCloseOrder[] = {
    "Func4", "S2E",  "E2S",  "TYP",  "E2A",   "EXIS", "STAT", "AddF", "Rnam",     "Purg",
    "CutC",  "Dext", "Unix", "Scop", "Edits", "Sele", "Quot", "Sdev", "FileMain", "StrMain"};

class Program {
 public:
  Program(Declarations& calls, Interaction& interaction, EditorLauncher& editor);

  Declarations& calls() { return calls_; }
  Interaction& interaction() { return interaction_; }
  WindowRegistry& windows() { return windows_; }

  // Registers every window of the program: the main window, the menus, the
  // file windows and the string windows.
  void RegisterWindows();

  // A message box; an empty title gives the program title.
  void Message(QWidget* parent, const QString& text, const QString& title = {},
               BoxIcon icon = BoxIcon::None);
  // A check that failed: exclamation icon, title "設定エラー".
  void SettingError(QWidget* parent, const QString& text);
  // Starts the text editor on `file` (no file when empty) without waiting;
  // a failure to start is shown in a message box.
  void View(QWidget* parent, const QString& file);

 private:
  Declarations& calls_;
  Interaction& interaction_;
  EditorLauncher& editor_;
  WindowRegistry windows_;
};

}  // namespace talvixvf
