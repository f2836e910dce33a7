// SPDX-License-Identifier: MIT
#include "filewindows.h"

#include <QFile>
#include <QMenuBar>
#include <QPainter>
#include <QVBoxLayout>

#include "codepage.h"
#include "filelayouts.h"
#include "formlogic.h"
#include "helptexts.h"
#include "menus.h"
#include "pictures.h"
#include "program.h"

namespace talvixvf {

// ---- The pattern shared by the ten windows ---------------------------------

FileWindow::FileWindow(Program& program, const WindowLayout& layout, const FileWindowRules& rules)
    : LayoutWindow(layout), program_(program), rules_(rules) {
  setWindowIcon(WindowIcon(windowName()));
  ConnectButtons("command1", &FileWindow::OnCommand1);
  SetUpKeyboard(Control<QPushButton>("command1", 0));
  // Opening: the caption from the row of `FileMain` that opened the window,
  // then the place every file window opens at.
  if (rules.captionFromMenu)
    if (auto caption = CaptionFromMenu(program, "FileMain", &FileWindowCaption))
      setWindowTitle(*caption);
  MoveToTwips(200, 200);
}

// A control missing from the layout reads as an empty text, so a check on it sees a blank field
// and Number gives 0.
QString FileWindow::Field(int k) const {
  auto* field = Control<QLineEdit>("Text2", k);
  return field ? field->text() : QString();
}

// The result is held to 16 bits: "40000" gives 32767, "2.5" gives 2, and a blank field or "abc"
// gives 0.
std::int16_t FileWindow::Number(int k) const { return ToShort(LeadingNumber(Field(k))); }

// A button the layout does not have counts as not selected.
bool FileWindow::Selected(std::string_view name, int index) const {
  auto* button = Control<QAbstractButton>(name, index);
  return button && button->isChecked();
}

// The text is empty when no screen is found for this window and key.
QString FileWindow::HelpText(std::string_view key) const {
  const HelpLines* lines = FindHelpScreen(windowName(), key);
  return lines ? QString::fromStdString(JoinHelpLines(*lines)) : QString();
}

void FileWindow::OnCommand1(int index) {
  switch (index) {
    case 0:
      Run();
      break;
    case 1:
      close();
      break;
    case 2:
    case 3:
    case 4:
      // The field is read at the click, without running Check first; `command1`(4) opens field 2,
      // for example.
      program_.View(this, Field(index - 2));
      break;
    case 5:
    case 6: {
      // A window without caption (its title a blank) gives the program title.
      const QString title = windowTitle().trimmed().isEmpty() ? QString() : windowTitle();
      program_.Message(this, HelpText(index == 6 ? "解説" : "制限"), title, BoxIcon::Information);
      break;
    }
  }
}

// Returns the message of the first check that fails, or nothing when the call may go ahead. Only a
// blank number field is refused here: "abc" passes and later reads as 0. A window whose
// numberField is kNoIndex skips that step.
std::optional<QString> FileWindow::Check() const {
  if (rules_.numberField != kNoIndex && IsBlank(Field(rules_.numberField)))
    return QString::fromUtf8(rules_.numberMessage.data(),
                             static_cast<qsizetype>(rules_.numberMessage.size()));
  // The range comes before the file names, so a window with both wrong reports the range first.
  if (auto failed = RangeCheck()) return failed;
  for (int k : rules_.fileFields)
    if (IsBlank(Field(k))) return QStringLiteral("ファイル名が指定されていません.");
  for (int k : rules_.textFields)
    if (auto refused = NotInShiftJis("Text2", k)) return refused;
  return std::nullopt;
}

// Checks the fields, collects the arguments, makes the call and shows the outcome. Nothing is
// called and the earlier results stay on display when Check returns a message.
void FileWindow::Run() {
  if (auto failed = Check()) {
    program_.SettingError(this, *failed);
    return;
  }
  const std::vector<Argument> arguments = Arguments();
  SetPointer(Pointer::Hourglass);
  const CallResult result = program_.Call(*this, rules_.function, arguments);
  // The arrow comes back before the outcome is looked at, so the early return below cannot leave
  // the hourglass standing.
  SetPointer(Pointer::Arrow);
  // Without a completed call there is no value to show; clearing keeps the results of an earlier
  // run from passing for this one, and the two hooks are skipped.
  if (!result.called()) {
    ClearResults();
    return;
  }
  // The return value is set before the hooks run, because AfterRun may open a modal window and
  // hold the run there.
  SetLabelText("Label1", QString::number(result.value));
  ShowResult(result);
  AfterRun(result);
}

namespace {

std::int32_t Flag(bool set, std::int32_t yes, std::int32_t no) { return set ? yes : no; }

// ---- The windows -------------------------------------------------------------

constexpr int kFields0[] = {0};
// The rules keep only spans over these arrays, and each window keeps only a reference to its
// rules, so both need static storage.
constexpr int kFields01[] = {0, 1};
constexpr int kFields02[] = {0, 2};
constexpr int kFields012[] = {0, 1, 2};
constexpr int kTexts1[] = {1};
constexpr int kTexts13[] = {1, 3};

const FileWindowRules kSeleRules = {"SelectFiles", true, 1, "レコード番号が指定されていません.",
                                    kFields0};
// Field 1 is the field of the blank check although it is passed as text, so it is listed in
// kTexts1 as well.
const FileWindowRules kQuotRules = {"QuoteFiles", false,  1, "列変換が指定されていません.",
                                    kFields02,    kTexts1};
const FileWindowRules kRnamRules = {"RenameFiles", true, kNoIndex, {}, kFields01};
const FileWindowRules kPurgRules = {"Purge", true, 3, "レコード番号が指定されていません.",
                                    kFields02};
const FileWindowRules kCutCRules = {"CutColFiles", true, 3,
                                    "削除する位置（カラム）が指定されていません.", kFields02};
const FileWindowRules kDextRules = {"Dextract", true, 3, "ＣＵＴ位置が指定されていません.",
                                    kFields02};
const FileWindowRules kUnixRules = {"UnixDos", true, kNoIndex, {}, kFields02};
const FileWindowRules kScopRules = {"ScopeFiles", true, kNoIndex, {}, kFields02};
const FileWindowRules kEditsRules = {"EditFiles", true, kNoIndex, {}, kFields02, kTexts13};
const FileWindowRules kAddFRules = {"AddFiles", false, 3, "ＯＦＦＳＥＴが指定されていません.",
                                    kFields012};

class Sele : public FileWindow {
 public:
  explicit Sele(Program& p) : FileWindow(p, kSeleLayout, kSeleRules) {}

 protected:
  std::vector<Argument> Arguments() const override {
    // Uses ToLong instead of Number, so a record number above 32767 arrives whole: "40000" stays
    // 40000 here, where Number would give 32767.
    return {Field(0), ToLong(LeadingNumber(Field(1)))};
  }
  // The record, when one was read; otherwise `Label5` keeps what it showed.
  void ShowResult(const CallResult& result) override {
    // Both conditions are needed: the value tells that a record was read, and the second guards
    // the access to the first area.
    if (result.value > 0 && !result.areas.empty())
      SetLabelText("Label5", AreaText(result.areas[0]));
  }
};

class Quot : public FileWindow {
 public:
  explicit Quot(Program& p) : FileWindow(p, kQuotLayout, kQuotRules) {}

 protected:
  std::vector<Argument> Arguments() const override {
    auto* overwrite = Control<QCheckBox>("CHK");
    // The call order differs from the field numbers: fields 0 and 2 come before field 1. The two
    // option choices are coded 1 or 2, the check box 1 or 0.
    return {Field(0),
            Field(2),
            Field(1),
            Flag(Selected("OPT", 1), 1, 2),
            Flag(Selected("Option1", 0), 1, 2),
            Flag(overwrite && overwrite->isChecked(), 1, 0)};
  }
};

class Rnam : public FileWindow {
 public:
  explicit Rnam(Program& p) : FileWindow(p, kRnamLayout, kRnamRules) {}

 protected:
  std::vector<Argument> Arguments() const override { return {Field(0), Field(1)}; }
};

class Purg : public FileWindow {
 public:
  explicit Purg(Program& p) : FileWindow(p, kPurgLayout, kPurgRules) {
    // The preset needs the controls that the base constructor has built, and `Text2`(3) must exist
    // in the layout because the pointer is used directly.
    Control<QLineEdit>("Text2", 3)->setText(QStringLiteral("0"));
  }

 protected:
  std::vector<Argument> Arguments() const override {
    return {Field(0), Field(2), std::int32_t(Number(3))};
  }
};

// `CutC` and `Dext`: the column and the index of the selected delimiter.
class ColumnWindow : public FileWindow {
 public:
  using FileWindow::FileWindow;

 protected:
  std::vector<Argument> Arguments() const override {
    // The column passes through Number, so it is held to 16 bits before it is widened for the
    // call; the option's index is passed as it is.
    return {Field(0), Field(2), std::int32_t(Number(3)), std::int32_t(SelectedOption("OPT"))};
  }
};

class CutC : public ColumnWindow {
 public:
  explicit CutC(Program& p) : ColumnWindow(p, kCutCLayout, kCutCRules) {
    Control<QLineEdit>("Text2", 3)->setText(QStringLiteral("1"));
  }
};

class Dext : public ColumnWindow {
 public:
  explicit Dext(Program& p) : ColumnWindow(p, kDextLayout, kDextRules) {}
};

class Unix : public FileWindow {
 public:
  explicit Unix(Program& p) : FileWindow(p, kUnixLayout, kUnixRules) {
    // "DOS -> UNIX" disables the output's view button, "UNIX -> DOS"
    // enables it again.
    for (int index : Indices("OPT"))
      connect(Control<QRadioButton>("OPT", index), &QRadioButton::toggled, this,
              [this] { OnOption(SelectedOption("OPT")); });
    // The toggled signal reports only later changes, so the button's state for the initial
    // selection is set here by hand.
    OnOption(SelectedOption("OPT"));
  }

 protected:
  std::vector<Argument> Arguments() const override {
    return {Field(0), Field(2), Flag(Selected("OPT", 0), 1, 0)};
  }

 private:
  // Depends only on the index passed in, so it does no harm that one switch of options emits
  // toggled twice, once for the button going off and once for the one going on.
  void OnOption(int index) { Control<QPushButton>("command1", 4)->setEnabled(index == 0); }
};

class Scop : public FileWindow {
 public:
  explicit Scop(Program& p) : FileWindow(p, kScopLayout, kScopRules) {}

 protected:
  std::vector<Argument> Arguments() const override {
    // Start record, start byte, end record and end byte follow the two files, which is why field 3
    // comes before field 1.
    return {Field(0),
            Field(2),
            std::int32_t(Number(3)),
            std::int32_t(Number(1)),
            std::int32_t(Number(4)),
            std::int32_t(Number(5)),
            Flag(Selected("OPT", 0), 1, 0)};
  }
  // Start record `Text2`(3), start byte (1), end record (4), end byte (5).
  std::optional<QString> RangeCheck() const override {
    // Records and bytes are compared separately, as the sides of a box: records 1 to 3 with bytes
    // 50 to 10 are refused, although the start record lies before the end record. Equal ends pass,
    // and blank fields count as 0.
    if (Number(1) <= Number(5) && Number(3) <= Number(4)) return std::nullopt;
    return QStringLiteral("開始終了の関係に矛盾があります");
  }
  // A box was written: the viewer shows it, and the run waits for it.
  void AfterRun(const CallResult& result) override {
    if (result.value > 0) {
      // The constructor reads the file at once, so the viewer may be built only after the call has
      // written field 2's file.
      Viewer viewer(Field(2), this);
      program().interaction().RunModal(viewer);
    } else {
      program().Message(this, QStringLiteral("参照できませんでした"));
    }
    SetPointer(Pointer::Arrow);
  }
};

class Edits : public FileWindow {
 public:
  explicit Edits(Program& p) : FileWindow(p, kEditsLayout, kEditsRules) {}

 protected:
  std::vector<Argument> Arguments() const override {
    // Both file names come first, then the two texts that Check has tested for Shift-JIS.
    return {Field(0), Field(2), Field(1), Field(3)};
  }
};

class AddF : public FileWindow {
 public:
  explicit AddF(Program& p) : FileWindow(p, kAddFLayout, kAddFRules) {}

 protected:
  std::vector<Argument> Arguments() const override {
    return {Field(0), Field(1), Field(2), std::int32_t(Number(3)),
            std::int32_t(SelectedOption("OPT"))};
  }
};

// ---- The viewer --------------------------------------------------------------

// The page the viewer prints on.
class ViewerPage : public QWidget {
 public:
  ViewerPage(const QStringList& lines, QWidget* parent) : QWidget(parent), lines_(lines) {
    setObjectName(QStringLiteral("page"));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics(font());
    // drawText takes the baseline, so starting one ascent down puts the top of the first line at
    // the upper edge.
    int y = metrics.ascent();
    for (const QString& line : lines_) {
      // Stops at the first line whose top lies below the page. With ascent 12, spacing 16 and
      // height 40 the tops are 0, 16 and 32, the third line being cut off by the edge; the next,
      // at 48, ends the loop.
      if (y - metrics.ascent() > height()) break;
      painter.drawText(0, y, line);
      y += metrics.lineSpacing();
    }
  }

 private:
  // A reference to the viewer's own list, not a copy: the list must exist for as long as the page
  // can paint.
  const QStringList& lines_;
};

// More lines than any screen shows.
constexpr int kViewerLineLimit = 2000;

}  // namespace

std::optional<QStringList> ReadViewerLines(const QString& file, int limit) {
  QFile input(file);
  // Opened without text mode, so the line ends arrive as they are in the file and are removed
  // below.
  if (!input.open(QIODevice::ReadOnly)) return std::nullopt;
  QStringList lines;
  while (lines.size() < limit && !input.atEnd()) {
    // A line longer than 64 KB comes back in pieces, each of which becomes an entry of its own and
    // counts towards the limit.
    QByteArray line = input.readLine(64 * 1024);
    // The LF must go first, since the CR stands before it: "abc\r\n" becomes "abc\r", then "abc".
    if (line.endsWith('\n')) line.chop(1);
    if (line.endsWith('\r')) line.chop(1);
    lines << FromShiftJis(line);
  }
  // An empty file gives an empty list, which callers can tell from the missing value of a failed
  // open.
  return lines;
}

Viewer::Viewer(const QString& file, QWidget* parent) : QDialog(parent) {
  setObjectName(QString::fromUtf8(kViewerLayout.name.data(),
                                  static_cast<qsizetype>(kViewerLayout.name.size())));
  setWindowTitle(QString::fromUtf8(kViewerLayout.caption.data(),
                                   static_cast<qsizetype>(kViewerLayout.caption.size())));
  setWindowIcon(QIcon());
  setFont(ProgramFont(kViewerLayout.points));
  // The file is read once, here; a failed open becomes a single line of text, so the page paints
  // the message like any content.
  if (auto read = ReadViewerLines(file, kViewerLineLimit))
    lines_ = *read;
  else
    lines_ << QStringLiteral("%1 を開けませんでした").arg(file);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* menu = new QMenuBar(this);
  QAction* exit = menu->addAction(QStringLiteral("EXIT(&X)"));
  exit->setObjectName(QStringLiteral("ee"));
  // Accepting the dialog ends its modal run, which lets the waiting Scop window go on.
  connect(exit, &QAction::triggered, this, &QDialog::accept);
  layout->setMenuBar(menu);
  // The page is a child of the dialog, which deletes it, and it paints with the font it inherits
  // from the dialog.
  layout->addWidget(new ViewerPage(lines_, this));
  resize(Px(kViewerLayout.width), Px(kViewerLayout.height));
  SetPointer(Pointer::Arrow);
  move(Px(500), Px(500));
}

void RegisterFileWindows(Program& program) {
  WindowRegistry& windows = program.windows();
  // Each factory makes a new window per call and holds the program by reference, so the program
  // must outlive the use of these entries.
  windows.Register("AddF", [&program] { return new AddF(program); });
  windows.Register("Rnam", [&program] { return new Rnam(program); });
  windows.Register("Purg", [&program] { return new Purg(program); });
  windows.Register("CutC", [&program] { return new CutC(program); });
  windows.Register("Dext", [&program] { return new Dext(program); });
  windows.Register("Unix", [&program] { return new Unix(program); });
  windows.Register("Scop", [&program] { return new Scop(program); });
  windows.Register("Edits", [&program] { return new Edits(program); });
  windows.Register("Sele", [&program] { return new Sele(program); });
  windows.Register("Quot", [&program] { return new Quot(program); });
}

}  // namespace talvixvf
