// SPDX-License-Identifier: MIT
// The string and numeric function test windows: `Func4`, `S2E`, `E2S`,
// `E2A`, `TYP`, `EXIS`, `STAT` and `Sdev`, opened from `StrMain`.
#pragma once

#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "declarations.h"
#include "layout.h"

namespace talvixvf {

class Program;

// What the string windows share: `QQQ`(0) "Quit" closes the window, `QQQ`(1)
// "Help" shows the window's help screen. The single-function windows take
// their caption from the pressed row of `StrMain` when they open.
class StringWindow : public LayoutWindow {
  Q_OBJECT
 public:
  enum class Caption { FromMenu, Design };
  StringWindow(Program& program, const WindowLayout& layout, Caption caption);

 protected:
  // The help screen `key` of this window in a box with no icon and no title
  // of its own; the text is built anew for every showing.
  void ShowHelp(std::string_view key);
  // The text of the field `name`(`index`) and the texts shown by labels.
  QString FieldText(std::string_view name, int index = kNoIndex) const;
  void SetLabel(std::string_view name, int index, const QString& text);
  void SetLabel(std::string_view name, const QString& text) { SetLabel(name, kNoIndex, text); }
  // The library call; nothing when it could not be made (the result labels
  // are then emptied, and the failure reported once).
  std::optional<CallResult> Call(std::string_view declared, const std::vector<Argument>& arguments);
  // False, after a message naming the field and the character, when a field
  // holds a character that Shift-JIS cannot.
  struct FieldRef {
    std::string_view name;
    int index = kNoIndex;
  };
  bool HoldsShiftJis(std::initializer_list<FieldRef> fields);

  Program& program_;

 private:
  void OnQQQ(int index);
};

// Four functions in four sections: (1) EXtract, run on every change of
// `Text2`; (2) EntryName with its case mode; (3) After and (4) Before.
class Func4Window final : public StringWindow {
  Q_OBJECT
 public:
  explicit Func4Window(Program& program);

 private:
  void RunExtract();
  void RunEntryName();
  void NextMode();
  void OnCommand2(int index);
  void OnTitle(int index);

  int caseMode_ = 0;
};

// `S2E`: Shift-JIS to EUC, written to a file as one line.
class S2EWindow final : public StringWindow {
  Q_OBJECT
 public:
  explicit S2EWindow(Program& program);

 private:
  void Run();
};

// `E2S` and `E2A`: the first line of a file through `EUC2SJ` or `EBC2ASC`.
class FirstLineWindow final : public StringWindow {
  Q_OBJECT
 public:
  FirstLineWindow(Program& program, const WindowLayout& layout, std::string_view declared);

 private:
  void Run();

  std::string_view declared_;
};

// `TYP`: the class of a text, run by "実行" and on every edit of the field.
class TYPWindow final : public StringWindow {
  Q_OBJECT
 public:
  explicit TYPWindow(Program& program);

 private:
  void Run();
};

// `EXIS`: whether a file or directory exists.
class EXISWindow final : public StringWindow {
  Q_OBJECT
 public:
  explicit EXISWindow(Program& program);

 private:
  void Run();
};

// `Sdev`: mean and standard deviation of a file of numbers.
class SdevWindow final : public StringWindow {
  Q_OBJECT
 public:
  explicit SdevWindow(Program& program);

 private:
  void Run();
};

// `STAT`: maximum, minimum, mean, total and the shares of a list of numbers.
class STATWindow final : public StringWindow {
  Q_OBJECT
 public:
  explicit STATWindow(Program& program);

 private:
  void Run();
};

// Registers the string windows with the program's window registry.
void RegisterStringWindows(Program& program);

}  // namespace talvixvf
