// SPDX-License-Identifier: MIT
// The ten file function test windows (`AddF`, `Rnam`, `Purg`, `CutC`,
// `Dext`, `Unix`, `Scop`, `Edits`, `Sele`, `Quot`) and the viewer of `Scop`.
//
// Every file window follows one pattern: yellow fields preset with sample
// values; "実行" checks the fields, calls the window's one library function
// under the hourglass and shows its return value in `Label1`; the "閲覧"
// buttons `command1`(2) to (4) open the fields 0 to 2 in the text editor;
// "制限" and "解説" show the help screens; "終了" closes the window.
#pragma once

#include <QDialog>
#include <QStringList>
#include <optional>
#include <span>

#include "declarations.h"
#include "layout.h"

namespace talvixvf {

class Program;

struct FileWindowRules {
  std::string_view function;   // the declared name the window calls
  bool captionFromMenu;        // else the design caption stays
  int numberField = kNoIndex;  // the field the number check reads
  std::string_view numberMessage = {};
  std::span<const int> fileFields = {};  // checked in this order
  std::span<const int> textFields = {};  // passed as Shift-JIS texts
};

class FileWindow : public LayoutWindow {
  Q_OBJECT
 public:
  FileWindow(Program& program, const WindowLayout& layout, const FileWindowRules& rules);

  // The text of `Text2`(k), as typed.
  QString Field(int k) const;
  // The number of `Text2`(k): its leading decimal number, rounded.
  std::int16_t Number(int k) const;
  // The help screen under "解説" (explanation) or "制限" (restrictions).
  QString HelpText(std::string_view key) const;

 protected:
  // The arguments of the call, in call order, without the areas.
  virtual std::vector<Argument> Arguments() const = 0;
  // A check of the window's own after the number check (`Scop`).
  virtual std::optional<QString> RangeCheck() const { return std::nullopt; }
  // Shows more of the result than `Label1` (`Sele`).
  virtual void ShowResult(const CallResult&) {}
  // The last step of a run (`Scop`).
  virtual void AfterRun(const CallResult&) {}

  Program& program() { return program_; }
  bool Selected(std::string_view name, int index) const;

 private:
  void OnCommand1(int index);
  void Run();
  std::optional<QString> Check() const;

  Program& program_;
  const FileWindowRules& rules_;
};

// The viewer: prints the lines of one file, decoded from Shift-JIS, from the
// top of its client area, in its own paint handler. Lines below the lower
// edge are not shown.
class Viewer : public QDialog {
  Q_OBJECT
 public:
  explicit Viewer(const QString& file, QWidget* parent = nullptr);
  const QStringList& lines() const { return lines_; }

 private:
  QStringList lines_;
};

// The lines of a file as the viewer prints them: CR LF or LF ends a line,
// the bytes decoded from Shift-JIS; at most `limit` lines are kept. Nothing
// when the file cannot be opened.
std::optional<QStringList> ReadViewerLines(const QString& file, int limit);

void RegisterFileWindows(Program& program);

}  // namespace talvixvf
