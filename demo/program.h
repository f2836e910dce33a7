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

class LayoutWindow;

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

  // Calls the library for `window`. A function that could not be called is
  // reported once per opening of the window (the first time), in a box
  // naming the library and the entry.
  CallResult Call(LayoutWindow& window, std::string_view declared,
                  const std::vector<Argument>& arguments);

  // A message box; an empty title gives the program title.
  void Message(QWidget* parent, const QString& text, const QString& title = {},
               BoxIcon icon = BoxIcon::None);
  // A check that failed: exclamation icon, title "設定エラー".
  void SettingError(QWidget* parent, const QString& text);
  // "閲覧": the external editor the user chose starts on `file` (no file
  // when empty) without waiting, else the program's own text viewer opens
  // it. A failure to start or to read is shown in a message box.
  void View(QWidget* parent, const QString& file);
  // The external editor the user named in the text viewer.
  void ChooseEditor(const EditorCommand& editor) { editor_.Choose(editor); }

 private:
  Declarations& calls_;
  Interaction& interaction_;
  EditorLauncher& editor_;
  WindowRegistry windows_;
};

}  // namespace talvixvf
