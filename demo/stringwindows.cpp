// SPDX-License-Identifier: MIT
#include "stringwindows.h"

#include <QFile>

#include "codepage.h"
#include "formlogic.h"
#include "helptexts.h"
#include "layouts_strings.h"
#include "menus.h"
#include "pictures.h"
#include "program.h"
#include "stringlogic.h"

namespace talvixvf {
namespace {

// Each function window reads its fields, calls the library by a declared name and shows the
// returned number and areas in labels. StringWindow carries the common path: HoldsShiftJis refuses
// text the code page lacks, and Call goes through Program::Call and hands back a result only when
// the call was made, so a handler simply returns when it gets nothing. The derived constructors
// connect the buttons to these handlers. The windows are created through the factories registered
// at the end.
QString Decimal(std::int32_t value) { return QString::number(value); }

// The longest first line `E2S` and `E2A` convert; the area is sized from it.
constexpr qsizetype kFirstLineMax = 64 * 1024;

}  // namespace

StringWindow::StringWindow(Program& program, const WindowLayout& layout, Caption caption)
    : LayoutWindow(layout), program_(program) {
  setWindowIcon(WindowIcon(windowName()));
  // When the menu supplies no caption, the title already set stays.
  if (caption == Caption::FromMenu)
    if (auto text = CaptionFromMenu(program, "StrMain", &StringWindowCaption))
      setWindowTitle(*text);
  ConnectButtons("QQQ", &StringWindow::OnQQQ);
  // Only the keyboard is set up for CMD here; each derived window connects the click to its own
  // handler.
  SetUpKeyboard(Control<QPushButton>("CMD"));
}

void StringWindow::OnQQQ(int index) {
  // Index 0 quits; any other index of the group shows help.
  if (index == 0)
    close();
  else
    ShowHelp("Help");
}

void StringWindow::ShowHelp(std::string_view key) {
  const HelpLines* lines = FindHelpScreen(windowName(), key);
  // A window without a screen for this key shows nothing, and no message either.
  if (!lines) return;
  program_.Message(this, QString::fromStdString(JoinHelpLines(*lines)));
}

QString StringWindow::FieldText(std::string_view name, int index) const {
  auto* field = Control<QLineEdit>(name, index);
  // A missing field reads as empty, so callers cannot tell it from a field left blank.
  return field ? field->text() : QString();
}

void StringWindow::SetLabel(std::string_view name, int index, const QString& text) {
  SetLabelText(name, index, text);
}

std::optional<CallResult> StringWindow::Call(std::string_view declared,
                                             const std::vector<Argument>& arguments) {
  CallResult result = program_.Call(*this, declared, arguments);
  if (result.called()) return result;
  // Results of an earlier call must not stay beside input they do not belong to. Program::Call has
  // already reported the failure where a report was due.
  ClearResults();
  return std::nullopt;
}

bool StringWindow::HoldsShiftJis(std::initializer_list<FieldRef> fields) {
  // Fields are checked in the order given and the first refusal ends the check, so the user gets
  // one message at a time.
  for (const FieldRef& field : fields)
    if (auto refused = NotInShiftJis(field.name, field.index)) {
      program_.SettingError(this, *refused);
      return false;
    }
  return true;
}

// ---- Func4 -----------------------------------------------------------------

Func4Window::Func4Window(Program& program)
    : StringWindow(program, layouts::Func4, Caption::Design) {
  // The case mode starts at 0 on every opening.
  SetLabel("Label10", CaseModeText(caseMode_));
  if (auto* field = Control<QLineEdit>("Text2"))
    connect(field, &QLineEdit::textChanged, this, &Func4Window::RunExtract);
  if (auto* button = Control<QPushButton>("CMD"))
    connect(button, &QPushButton::clicked, this, &Func4Window::RunEntryName);
  if (auto* button = Control<QPushButton>("Command1"))
    connect(button, &QPushButton::clicked, this, &Func4Window::NextMode);
  ConnectButtons("Command2", &Func4Window::OnCommand2);
  // The index is captured by value, because the loop variable is gone by the time a title is
  // clicked.
  for (int index : Indices("Label4"))
    if (auto* title = Control<ClickLabel>("Label4", index))
      connect(title, &ClickLabel::clicked, this, [this, index] { OnTitle(index); });
  // Enter runs the section of the field: EXtract runs on every change of
  // its number already.
  SetEnterButton(Control<QLineEdit>("Text1"), nullptr);
  SetEnterButton(Control<QLineEdit>("Text2"), nullptr);
  // Both groups use the same index: Enter in Text4, Text5 or Text6 with index 0 presses the button
  // for "after", with index 1 the one for "before".
  for (int k : {0, 1})
    for (const char* field : {"Text4", "Text5", "Text6"})
      SetEnterButton(Control<QLineEdit>(field, k), Control<QPushButton>("Command2", k));
  // The first section shows its result from the start.
  RunExtract();
}

void Func4Window::RunExtract() {
  if (!HoldsShiftJis({{"Text1"}})) return;
  // Option 0 selects separator code 1; any other state of the group gives 2.
  const std::int32_t separator = SelectedOption("OPT") == 0 ? 1 : 2;
  const std::int32_t field = ToShort(LeadingNumber(FieldText("Text2")));
  // The text goes with one NUL of its own behind it.
  const QString text = FieldText("Text1") + QChar(u'\0');
  const auto result = Call("EXtract", {separator, field, text});
  if (!result) return;
  // The area holds the extracted text, and the function's return value goes to a label of its own.
  SetLabel("Label1", AreaText(result->areas.at(0)));
  SetLabel("Label3", Decimal(result->value));
}

void Func4Window::RunEntryName() {
  if (!HoldsShiftJis({{"Text3"}})) return;
  // caseMode_ starts at 0 and changes only through NextCaseMode, so the mode sent is 0, 1 or 2.
  const auto result = Call("entryname", {FieldText("Text3"), std::int32_t{caseMode_}});
  if (!result) return;
  SetLabel("Label5", AreaText(result->areas.at(0)));
  SetLabel("Label7", Decimal(result->value));
}

void Func4Window::NextMode() {
  // Only the mode and its label change here. The name is converted again when CMD is next pressed.
  caseMode_ = NextCaseMode(caseMode_);
  SetLabel("Label10", CaseModeText(caseMode_));
}

void Func4Window::OnCommand2(int index) {
  // Both texts go to the library, so both are checked before either is used.
  if (!HoldsShiftJis({{"Text4", index}, {"Text5", index}})) return;
  QString key = FieldText("Text5", index);
  // An empty key is sent as one blank, so the library does not receive an empty one.
  if (key.isEmpty()) key = QStringLiteral(" ");
  const auto result = Call(index == 0 ? "after" : "before", {FieldText("Text4", index), key});
  if (!result) return;
  // The number goes to two labels with different names, while the text goes to one field name with
  // two indices.
  SetLabel(index == 0 ? "Label8" : "Label9", Decimal(result->value));
  SetFieldText("Text6", index, AreaText(result->areas.at(0)));
}

void Func4Window::OnTitle(int index) {
  static constexpr std::string_view kSections[] = {"EXtract", "entryname", "after", "before"};
  // The position in kSections is the index of the clicked title, and the entry is the help key:
  // title 2 shows the screen for "after". The range check keeps other indices from reading past
  // the array.
  if (index >= 0 && index < 4) ShowHelp(kSections[index]);
}

// ---- S2E -------------------------------------------------------------------

S2EWindow::S2EWindow(Program& program) : StringWindow(program, layouts::S2E, Caption::FromMenu) {
  if (auto* button = Control<QPushButton>("CMD"))
    connect(button, &QPushButton::clicked, this, &S2EWindow::Run);
}

void S2EWindow::Run() {
  // Only the text to convert is checked; the second field is a file name that goes to QFile, not
  // to the library.
  if (!HoldsShiftJis({{"Text1", 0}})) return;
  const auto called = Call("SJ2EUC", {FieldText("Text1", 0)});
  if (!called) return;
  const CallResult& result = *called;
  // Shown before the file is touched, so the number stays visible even when writing fails.
  SetLabel("Label3", Decimal(result.value));
  // The line ends at the converted text's NUL: what lies behind it in the
  // area is not the user's text.
  const QString name = FieldText("Text1", 1);
  QFile file(name);
  const QByteArray line = ConvertedLine(result.areas.at(0));
  // An empty name counts as a failed write without an attempt to open it. Truncate replaces what
  // the file held before.
  bool written = !name.isEmpty() && file.open(QIODevice::WriteOnly | QIODevice::Truncate);
  if (written) {
    written = file.write(line) == line.size();
    file.close();
    // write() may only have filled QFile's buffer, so the error state is read after close(), which
    // flushes it. The earlier check stays in the condition, so a short write still counts as a
    // failure.
    written = written && file.error() == QFileDevice::NoError;
  }
  if (!written)
    program_.Message(this, QStringLiteral("ファイル「%1」に書き込めませんでした。").arg(name),
                     QString(), BoxIcon::Exclamation);
}

// ---- E2S, E2A --------------------------------------------------------------

FirstLineWindow::FirstLineWindow(Program& program, const WindowLayout& layout,
                                 std::string_view declared)
    : StringWindow(program, layout, Caption::FromMenu), declared_(declared) {
  if (auto* button = Control<QPushButton>("CMD"))
    connect(button, &QPushButton::clicked, this, &FirstLineWindow::Run);
}

void FirstLineWindow::Run() {
  const QString name = FieldText("Text1");
  std::optional<FirstLine> line = ReadFirstLine(name, kFirstLineMax);
  // An empty name ends here as well, since ReadFirstLine returns nothing for it.
  if (!line) {
    program_.Message(this, QStringLiteral("ファイル「%1」を読み込めませんでした。").arg(name),
                     QString(), BoxIcon::Exclamation);
    return;
  }
  // A longer line is cut between two characters (EBCDIC has one byte each).
  if (line->cut && declared_ == "EUC2SJ") line->bytes.truncate(EucCharacterStart(line->bytes));
  // The line's bytes go as they are: they are EUC or EBCDIC, not text of ours.
  const auto result = Call(declared_, {line->bytes});
  // After a failed call the labels are already empty, and the notice about a cut line is left out
  // too, as nothing was converted.
  if (!result) return;
  SetLabel("Label1", AreaText(result->areas.at(0)));
  SetLabel("Label3", Decimal(result->value));
  // The size is taken after the trimming above. A long EUC line of one ASCII byte followed by
  // two-byte characters is first cut to 65536 bytes, then to 1 + 2 * 32767 = 65535, and the
  // message names 65535.
  if (line->cut)
    program_.Message(this,
                     QStringLiteral("１行目が長いため、先頭の %1 バイトだけを変換しました。")
                         .arg(line->bytes.size()),
                     QString(), BoxIcon::Information);
}

// ---- TYP -------------------------------------------------------------------

TYPWindow::TYPWindow(Program& program) : StringWindow(program, layouts::TYP, Caption::FromMenu) {
  if (auto* button = Control<QPushButton>("CMD"))
    connect(button, &QPushButton::clicked, this, &TYPWindow::Run);
  // Every edit of the field shows its class at once; a character Shift-JIS
  // lacks empties the results while typing, and "実行" says why.
  if (auto* field = Control<QLineEdit>("Text1", 0))
    connect(field, &QLineEdit::textChanged, this, [this] {
      // This check comes first because Run would answer the same character with a message box,
      // which would then appear while the user is still typing.
      if (NotInShiftJis("Text1", 0))
        ClearResults();
      else
        Run();
    });
}

void TYPWindow::Run() {
  if (!HoldsShiftJis({{"Text1", 0}})) return;
  const auto result = Call("Types", {FieldText("Text1", 0)});
  if (!result) return;
  // Index 0 takes the number as the library returned it, index 1 its meaning in words: -1 is shown
  // as an integer text, -2 as a real number.
  SetLabel("Label3", 0, Decimal(result->value));
  SetLabel("Label3", 1, TypesResultText(result->value));
}

// ---- EXIS ------------------------------------------------------------------

EXISWindow::EXISWindow(Program& program) : StringWindow(program, layouts::EXIS, Caption::FromMenu) {
  if (auto* button = Control<QPushButton>("CMD"))
    connect(button, &QPushButton::clicked, this, &EXISWindow::Run);
}

void EXISWindow::Run() {
  // Option 0 asks with kind 1, any other state of the group with kind 4.
  const std::int32_t kind = SelectedOption("Option1") == 0 ? 1 : 4;
  const auto result = Call("Exists", {FieldText("Text1", 0), kind});
  if (!result) return;
  SetLabel("Label3", 0, Decimal(result->value));
  // The library answers 0 for something that exists and -1 for something that does not; other
  // values are shown as not analysable.
  SetLabel("Label3", 1, ExistsResultText(result->value));
}

// ---- Sdev ------------------------------------------------------------------

SdevWindow::SdevWindow(Program& program) : StringWindow(program, layouts::Sdev, Caption::FromMenu) {
  if (auto* button = Control<QPushButton>("CMD"))
    connect(button, &QPushButton::clicked, this, &SdevWindow::Run);
  // The name is passed on even when it is empty: View then starts a chosen editor without a file,
  // or reports the missing name when none is chosen.
  if (auto* button = Control<QPushButton>("command1"))
    connect(button, &QPushButton::clicked, this,
            [this] { program_.View(this, FieldText("Text2", 0)); });
}

void SdevWindow::Run() {
  const QString file = FieldText("Text2", 0);
  // A blank name is answered here, before the library is called, and the results of the last run
  // stay as they are.
  if (IsBlank(file)) {
    program_.Message(this, QStringLiteral("ファイル名を指定して下さい"),
                     QString::fromUtf8(kSettingErrorTitle), BoxIcon::Information);
    return;
  }
  const auto result = Call("StandardDev", {file});
  if (!result) return;
  SetLabel("Label3", 0, Decimal(result->value));
  // The area holds "mean,deviation".
  const QByteArray& figures = result->areas.at(0);
  // EXtract splits the area again, one call per figure: "50,10" puts 50 into Label3(1) for field 1
  // and 10 into Label3(2) for field 2.
  for (std::int32_t field = 1; field <= 2; ++field) {
    const auto piece = Call("EXtract", {1, field, figures});
    // If a piece cannot be fetched, Call has emptied the result labels, including the number set
    // above, so no half result remains.
    if (!piece) return;
    SetLabel("Label3", field, AreaText(piece->areas.at(0)));
  }
}

// ---- STAT ------------------------------------------------------------------

STATWindow::STATWindow(Program& program) : StringWindow(program, layouts::STAT, Caption::FromMenu) {
  if (auto* button = Control<QPushButton>("CMD"))
    connect(button, &QPushButton::clicked, this, &STATWindow::Run);
}

void STATWindow::Run() {
  // The same code goes to Statistic for the list and to EXtract below for the summary area, so the
  // two calls must not use different separators.
  const std::int32_t separator = SelectedOption("Option1") == 0 ? 1 : 2;
  if (!HoldsShiftJis({{"Text1", 0}})) return;
  const auto result = Call("Statistic", {FieldText("Text1", 0), separator, std::int32_t{1}});
  if (!result) return;
  // Both names refer into result, which therefore has to live until the last label is set.
  const QByteArray& ratios = result->areas.at(0);
  const QByteArray& summary = result->areas.at(1);
  // Maximum, minimum, mean and total, in the summary area's order.
  for (std::int32_t field = 1; field <= 4; ++field) {
    // The field number is also the label index, so field 3, the mean, goes to Label3(3).
    const auto piece = Call("EXtract", {separator, field, summary});
    if (!piece) return;
    SetLabel("Label3", field, AreaText(piece->areas.at(0)));
  }
  // Set after the loop, so that an EXtract call that fails on the way does not leave these two
  // behind.
  SetLabel("Label3", 0, Decimal(result->value));
  SetLabel("Label3", 5, AreaText(ratios));
}

// ---- Registry --------------------------------------------------------------

void RegisterStringWindows(Program& program) {
  // Registering only stores the factories; a window is built when Open asks for it. The names must
  // match those in kCloseOrder, or ending the program would pass over the window.
  WindowRegistry& windows = program.windows();
  windows.Register("Func4", [&program] { return new Func4Window(program); });
  windows.Register("S2E", [&program] { return new S2EWindow(program); });
  // FirstLineWindow keeps only a view of the function name, so the name must outlive the window; a
  // string literal does.
  windows.Register("E2S",
                   [&program] { return new FirstLineWindow(program, layouts::E2S, "EUC2SJ"); });
  windows.Register("E2A",
                   [&program] { return new FirstLineWindow(program, layouts::E2A, "EBC2ASC"); });
  windows.Register("TYP", [&program] { return new TYPWindow(program); });
  windows.Register("EXIS", [&program] { return new EXISWindow(program); });
  windows.Register("Sdev", [&program] { return new SdevWindow(program); });
  windows.Register("STAT", [&program] { return new STATWindow(program); });
}

}  // namespace talvixvf
