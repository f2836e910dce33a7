// SPDX-License-Identifier: MIT
// The string and numeric windows: captions, opening state, the arguments
// each run passes (through the recording stand-in) and what it shows.
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>

#include "harness.h"
#include "helptexts.h"

using namespace talvixvf;
using namespace talvixvf::testing;

namespace {

// The StrMain row of each window.
int RowOf(const QString& window) {
  // The position in this list is the menu row, so the order must follow the CMD buttons of
  // StrMain.
  static const char* const kRows[] = {"Func4", "S2E", "E2S", "E2A", "TYP", "EXIS", "STAT", "Sdev"};
  // The bound repeats the length of the list; a window added above needs it raised too.
  for (int i = 0; i < 8; ++i)
    if (window == QLatin1String(kRows[i])) return i;
  // An unknown name gives -1, which is no row of the menu.
  return -1;
}

// What a control shows: a field's or label's text, a button's caption.
QString Shown(QWidget* window, const QString& name, int index) {
  // The types are tried in turn and the first control with this name and index wins. A control's
  // type thus need not be given in the data rows.
  const std::string n = name.toStdString();
  if (auto* field = Harness::Find<QLineEdit>(window, n, index)) return field->text();
  if (auto* label = Harness::Find<QLabel>(window, n, index)) return label->text();
  if (auto* button = Harness::Find<QAbstractButton>(window, n, index)) return button->text();
  // The name goes into the answer, so a missing control fails the comparison with a readable text
  // and never equals an expected empty one.
  return QStringLiteral("<no %1>").arg(ControlName(n, index));
}

// Sets the whole text at once, which the window sees as one change, not one per character.
// QVERIFY2 leaves only this helper when the field is missing: the failure is recorded, but the
// calling slot goes on.
void Type(QWidget* window, std::string_view name, int index, const QString& text) {
  auto* field = Harness::Find<QLineEdit>(window, name, index);
  QVERIFY2(field, qPrintable(ControlName(name, index)));
  field->setText(text);
}

// Clicks the button instead of setting its state, so a handler on the click runs as it would for a
// user. As in Type, a failure here does not end the calling slot.
void Choose(QWidget* window, std::string_view name, int index) {
  auto* option = Harness::Find<QRadioButton>(window, name, index);
  QVERIFY2(option, qPrintable(ControlName(name, index)));
  option->click();
}

// Turns one argument into bytes for Written: text as UTF-8, raw bytes unchanged, and a number in
// decimal. Anything that is neither of the first two must be a 32-bit integer, or std::get throws.
QByteArray Bytes(const Argument& argument) {
  if (const auto* text = std::get_if<QString>(&argument)) return text->toUtf8();
  if (const auto* raw = std::get_if<QByteArray>(&argument)) return *raw;
  return QByteArray::number(std::get<std::int32_t>(argument));
}

// A call as one line: the name, then each argument (texts as UTF-8, numbers
// in decimal) separated by "|".
QByteArray Written(const RecordingDeclarations::Record& call) {
  // The kind of an argument is lost in the line: a text "abc" and the raw bytes "abc" look the
  // same. Where the kind matters, the record itself must be checked, as firstLineWindows does.
  QByteArray line = QByteArray::fromStdString(call.name);
  for (const Argument& argument : call.arguments) line += '|' + Bytes(argument);
  return line;
}

// Gives the calls in the order they were made, so one comparison checks their number, order and
// arguments together.
QByteArrayList Calls(const RecordingDeclarations& calls) {
  QByteArrayList lines;
  for (const auto& call : calls.calls()) lines << Written(call);
  return lines;
}

// Describes a scripted answer: the return value, then the contents of the call's output areas in
// order. Functions without an output area, such as Types, leave the list empty.
CallResult Returns(std::int32_t value, std::vector<QByteArray> areas = {}) {
  return {value, std::move(areas)};
}

// Func4 as the menu opens it: its first section runs once on the preset
// values, and the calls start empty after that.
QWidget* OpenFunc4(Harness& h) {
  QWidget* func4 = h.OpenFromMenu("StrMain", 0, "Func4");
  h.calls.Clear();
  return func4;
}

// An unknown screen gives an empty text, so callers must rule that out before they compare with
// it.
QString HelpText(const char* window, const char* key) {
  const HelpLines* lines = FindHelpScreen(window, key);
  return lines ? QString::fromStdString(JoinHelpLines(*lines)) : QString();
}

}  // namespace

class StringWindowsTest : public QObject {
  Q_OBJECT

 private slots:
  void caption_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    QTest::newRow("Func4") << "Func4" << U("文字列操作　４関数");
    QTest::newRow("S2E") << "S2E" << U("ｼﾌﾄJIS文字列をEUCに変換  （Sj2euc）  　動作試験");
    QTest::newRow("E2S") << "E2S" << U("EUC文字列をｼﾌﾄJISに変換  （Euc2sj）  　動作試験");
    QTest::newRow("E2A") << "E2A" << U("EBCDIC文字列をASCIIに変換  （EBC2asc）  　動作試験");
    QTest::newRow("TYP") << "TYP" << U("文字列が数値文字列かを検査  （Types）  　動作試験");
    QTest::newRow("EXIS") << "EXIS"
                          << U("ファイルやディレクトリの存在ﾁｪｯｸ  （Exists）  　動作試験");
    QTest::newRow("STAT") << "STAT"
                          << U("最大/最小/平均/総計/対総計比率の算出  （Statistic）  　動作試験");
    QTest::newRow("Sdev") << "Sdev" << U("標準偏差を求める  （StandardDev）  　動作試験");
  }
  // The expected Func4 call is given with its length, 46: 12 bytes up to the last "|", 33 of
  // sample text and the NUL. Without the length the literal would end at that NUL and the byte
  // would go unchecked.
  void caption() {
    QFETCH(QString, window);
    QFETCH(QString, caption);
    Harness h;
    QWidget* opened = h.OpenFromMenu("StrMain", RowOf(window), window.toStdString());
    QVERIFY(opened);
    QCOMPARE(opened->windowTitle(), caption);
    // Opening calls nothing, but Func4 fills its first section.
    if (window == QLatin1String("Func4"))
      QCOMPARE(Calls(h.calls),
               QByteArrayList{QByteArray("EXtract|1|2|aaa,www,ddd,ffffff,gg,hhhh,jj,kkk\0", 46)});
    else
      QVERIFY(h.calls.calls().empty());
  }

  // Both windows stay open together, and opening Sdev must not change the caption STAT got from
  // its own row.
  void captionKeptWhenAnotherRowIsPressed() {
    Harness h;
    QWidget* stat = h.OpenFromMenu("StrMain", 6, "STAT");
    QWidget* sdev = h.OpenFromMenu("StrMain", 7, "Sdev");
    QVERIFY(stat && sdev);
    QCOMPARE(stat->windowTitle(),
             U("最大/最小/平均/総計/対総計比率の算出  （Statistic）  　動作試験"));
    QCOMPARE(sdev->windowTitle(), U("標準偏差を求める  （StandardDev）  　動作試験"));
  }

  // What each window shows when it opens: sample values, empty results.
  void openingState_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("shown");
    // Builds the row's name from its first three values, such as "Func4 Text5(1)", so a failure
    // points to the control without a hand-written name for each row.
    auto row = [](const char* window, const char* control, int index, const QString& shown) {
      QTest::addRow("%s %s(%d)", window, control, index) << window << control << index << shown;
    };
    row("Func4", "Text1", kNoIndex, "aaa,www,ddd,ffffff,gg,hhhh,jj,kkk");
    row("Func4", "Text2", kNoIndex, "2");
    row("Func4", "Text3", kNoIndex, "c:\\dat\\cov\\rank\\test.inf");
    row("Func4", "Text4", 0, "AAAA,BBBB,CCCCC,FFFFF+dddddd-GGGGGGG");
    row("Func4", "Text5", 0, ",");
    row("Func4", "Text5", 1, "A");
    row("Func4", "Text6", 0, "");
    row("Func4", "Text6", 1, "");
    row("Func4", "Label1", kNoIndex, "");
    row("Func4", "Label3", kNoIndex, "0");  // the first section's return value
    row("Func4", "Label5", kNoIndex, "");
    row("Func4", "Label7", kNoIndex, "");
    row("Func4", "Label8", kNoIndex, "");
    row("Func4", "Label9", kNoIndex, "");
    row("Func4", "Label10", kNoIndex, U("無指定"));
    row("Func4", "Label11", kNoIndex, U("↑タイトルをクリックすると指定方法が表示されます。"));
    row("Func4", "Label4", 3, "(4)Before");
    // Index 1 is the output file's name; the text to convert is in Text1(0).
    row("S2E", "Text1", 1, "EUC2.TXT");
    row("S2E", "Label3", kNoIndex, "");
    row("S2E", "Label1", kNoIndex, U("返却値　0:ｴﾗｰ　n:変換結果ｻｲｽﾞ"));
    row("E2S", "Text1", kNoIndex, "EUC1.TXT");
    row("E2S", "Label1", kNoIndex, "");
    row("E2S", "Label2", 0, U("１行目にEUC文字列を持ったﾌｧｲﾙ名（先頭行しか読み込みません)"));
    row("E2A", "Text1", kNoIndex, "EBC1.TXT");
    row("E2A", "Label2", 2, "ASCII");
    // The leading blanks belong to the preset; typTexts expects them in the call as well.
    row("TYP", "Text1", 0, "     -12.34");
    row("TYP", "Label3", 0, "");
    row("TYP", "Label3", 1, "");
    row("EXIS", "Text1", 0, "data1.txt");
    row("EXIS", "Label3", 1, "");
    row("Sdev", "Text2", 0, "data14.txt");
    row("Sdev", "command1", kNoIndex, U("閲覧"));
    row("Sdev", "Label3", 2, "");
    row("STAT", "Text1", 0, "22, 44,12, 8, 24.5 , 66, 75 , 0.1");
    row("STAT", "Label4", 4, U("対総計比"));
    row("STAT", "Label3", 5, "");
  }
  void openingState() {
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(int, index);
    QFETCH(QString, shown);
    Harness h;
    // Nothing is pressed after opening, so the values come from the window's own setup and, in
    // Func4, from the first section's run.
    QWidget* opened = h.OpenFromMenu("StrMain", RowOf(window), window.toStdString());
    QVERIFY(opened);
    QCOMPARE(Shown(opened, control, index), shown);
  }

  void optionsSelectedWhenOpening_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("options");
    QTest::newRow("Func4") << "Func4"
                           << "OPT";
    QTest::newRow("EXIS") << "EXIS"
                          << "Option1";
    QTest::newRow("STAT") << "STAT"
                          << "Option1";
  }
  void optionsSelectedWhenOpening() {
    QFETCH(QString, window);
    QFETCH(QString, options);
    Harness h;
    QWidget* opened = h.OpenFromMenu("StrMain", RowOf(window), window.toStdString());
    auto* first = Harness::Find<QRadioButton>(opened, options.toStdString(), 0);
    // Both buttons are checked: the first one must be selected and the second must not.
    auto* second = Harness::Find<QRadioButton>(opened, options.toStdString(), 1);
    QVERIFY(first && second);
    QVERIFY(first->isChecked());
    QVERIFY(!second->isChecked());
  }

  // Func4 (1): every change of Text2 calls EXtract with the number its text
  // starts with; the text goes with a NUL behind it.
  void func4ExtractOnChange_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("blank");
    QTest::addColumn<QByteArray>("call");
    // The text is the window's preset, which no row changes. The single NUL added to each expected
    // call is part of the argument.
    const QByteArray text("aaa,www,ddd,ffffff,gg,hhhh,jj,kkk");
    QTest::newRow("emptied") << "" << false << "EXtract|1|0|" + text + '\0';
    QTest::newRow("digit") << "3" << false << "EXtract|1|3|" + text + '\0';
    // Reading stops at the first character that is no digit, so "12ab" sends 12; "x" has no digit
    // in front and sends 0.
    QTest::newRow("digits then letters") << "12ab" << false << "EXtract|1|12|" + text + '\0';
    QTest::newRow("letters") << "x" << false << "EXtract|1|0|" + text + '\0';
    // The second option changes the first argument from 1 to 2; the text itself is sent unchanged.
    QTest::newRow("blank separator") << "4" << true << "EXtract|2|4|" + text + '\0';
  }
  void func4ExtractOnChange() {
    QFETCH(QString, typed);
    QFETCH(bool, blank);
    QFETCH(QByteArray, call);
    Harness h;
    QWidget* func4 = OpenFunc4(h);
    QVERIFY(func4);
    // Chosen before typing, because the call takes the separator that is selected at the moment
    // Text2 changes.
    if (blank) Choose(func4, "OPT", 1);
    QVERIFY(h.calls.calls().empty());  // choosing the separator calls nothing
    Type(func4, "Text2", kNoIndex, typed);
    QCOMPARE(Calls(h.calls), QByteArrayList{call});
  }

  // Passing through an empty field on the way to a new number makes a call of its own, so two are
  // recorded: first with 0, then with 2. The number is the second argument, behind the separator.
  void func4EmptyThenTwo() {
    Harness h;
    QWidget* func4 = OpenFunc4(h);
    Type(func4, "Text2", kNoIndex, "");
    Type(func4, "Text2", kNoIndex, "2");
    QCOMPARE(h.calls.calls().size(), size_t{2});
    QCOMPARE(std::get<std::int32_t>(h.calls.calls()[0].arguments[1]), 0);
    QCOMPARE(std::get<std::int32_t>(h.calls.calls()[1].arguments[1]), 2);
    QVERIFY(h.calls.calls()[1].fits);
  }

  // Only Text2 starts the call. The new Text1 is read when that happens, so the later call carries
  // "a b c" and not the sample.
  void func4EditingText1CallsNothing() {
    Harness h;
    QWidget* func4 = OpenFunc4(h);
    Type(func4, "Text1", kNoIndex, "a b c");
    QVERIFY(h.calls.calls().empty());
    Type(func4, "Text2", kNoIndex, "3");
    QCOMPARE(Calls(h.calls), QByteArrayList{QByteArray("EXtract|1|3|a b c\0", 18)});
  }

  void func4ExtractShows() {
    Harness h;
    QWidget* func4 = OpenFunc4(h);
    // The length of 12 takes in "www", three NULs, "stale" and the literal's own closing NUL.
    // Label1 must stop at the first NUL and leave "stale" out.
    h.calls.Script("EXtract", Returns(0, {QByteArray("www\0\0\0stale", 12)}));
    Type(func4, "Text2", kNoIndex, "22");
    QCOMPARE(Shown(func4, "Label1", kNoIndex), "www");
    QCOMPARE(Shown(func4, "Label3", kNoIndex), "0");
  }

  // Func4 (2): the case mode goes with the path; "変換ﾓｰﾄﾞ" cycles it.
  void func4EntryName_data() {
    QTest::addColumn<int>("presses");
    QTest::addColumn<QString>("modeText");
    QTest::addColumn<QByteArray>("call");
    const QByteArray path("entryname|c:\\dat\\cov\\rank\\test.inf|");
    QTest::newRow("no press") << 0 << U("無指定") << path + "0";
    QTest::newRow("one press") << 1 << U("大文字変換") << path + "1";
    QTest::newRow("two presses") << 2 << U("小文字変換") << path + "2";
    // Three presses come back to mode 0 and the fourth starts again at 1, so both the label and
    // the argument follow the cycle.
    QTest::newRow("three presses") << 3 << U("無指定") << path + "0";
    QTest::newRow("four presses") << 4 << U("大文字変換") << path + "1";
  }
  void func4EntryName() {
    QFETCH(int, presses);
    QFETCH(QString, modeText);
    QFETCH(QByteArray, call);
    Harness h;
    QWidget* func4 = OpenFunc4(h);
    for (int i = 0; i < presses; ++i) Harness::Press(func4, "Command1");
    // The label changes with the presses alone, before any call is made.
    QCOMPARE(Shown(func4, "Label10", kNoIndex), modeText);
    h.calls.Script("entryname", Returns(8, {"TEST.INF"}));
    Harness::Press(func4, "CMD");
    // A single recorded call also shows that the presses of Command1 called nothing.
    QCOMPARE(Calls(h.calls), QByteArrayList{call});
    QCOMPARE(Shown(func4, "Label5", kNoIndex), "TEST.INF");
    QCOMPARE(Shown(func4, "Label7", kNoIndex), "8");
  }

  // The mode belongs to the open window: one press sets it to 1, and a window opened afterwards
  // must start at 0 again in both its label and its call.
  void func4CaseModeRestartsOnOpening() {
    Harness h;
    QWidget* func4 = OpenFunc4(h);
    Harness::Press(func4, "Command1");
    func4->close();
    // Carries out the deletion that closing may have left waiting, so the second opening does not
    // meet the old window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    func4 = OpenFunc4(h);
    QCOMPARE(Shown(func4, "Label10", kNoIndex), U("無指定"));
    Harness::Press(func4, "CMD");
    // back() is the entryname call just made; its second argument is the mode.
    QCOMPARE(std::get<std::int32_t>(h.calls.calls().back().arguments[1]), 0);
  }

  // Func4 (3) and (4): an empty key goes as one blank.
  void func4AfterBefore_data() {
    QTest::addColumn<int>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("call");
    QTest::addColumn<QString>("label");
    QTest::newRow("after") << 0 << "," << QByteArray("after|AAAA,BBBB,CCCCC,FFFFF+dddddd-GGGGGGG|,")
                           << "Label8";
    QTest::newRow("after, empty key")
        << 0 << "" << QByteArray("after|AAAA,BBBB,CCCCC,FFFFF+dddddd-GGGGGGG| ") << "Label8";
    // The expected call is built as a QString and then turned into UTF-8, the form in which Bytes
    // writes a text argument.
    QTest::newRow("before") << 1 << "A" << U("before|芦葉A山川XXXX,DDDDDD|A").toUtf8() << "Label9";
    QTest::newRow("before, empty key")
        << 1 << "" << U("before|芦葉A山川XXXX,DDDDDD| ").toUtf8() << "Label9";
  }
  void func4AfterBefore() {
    QFETCH(int, section);
    QFETCH(QString, key);
    QFETCH(QByteArray, call);
    QFETCH(QString, label);
    Harness h;
    QWidget* func4 = OpenFunc4(h);
    Type(func4, "Text5", section, key);
    // The section picks the function as well as the controls: 0 is after with Label8, 1 is before
    // with Label9.
    h.calls.Script(section == 0 ? "after" : "before", Returns(4, {"PART"}));
    Harness::Press(func4, "Command2", section);
    QCOMPARE(Calls(h.calls), QByteArrayList{call});
    QCOMPARE(Shown(func4, label, kNoIndex), "4");
    QCOMPARE(Shown(func4, "Text6", section), "PART");
    // The other section's field must stay empty. 1 - section turns 0 into 1 and 1 into 0.
    QCOMPARE(Shown(func4, "Text6", 1 - section), "");
  }

  // The titles of Func4 and the Help buttons show their screens: no icon,
  // the program title, built anew each time.
  void help_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("key");
    QTest::newRow("(1)EXtract") << "Func4"
                                << "Label4" << 0 << "EXtract";
    QTest::newRow("(2)Entryname") << "Func4"
                                  << "Label4" << 1 << "entryname";
    QTest::newRow("(3)After") << "Func4"
                              << "Label4" << 2 << "after";
    QTest::newRow("(4)Before") << "Func4"
                               << "Label4" << 3 << "before";
    // These rows use the Help button, QQQ(1), and each window has its screen under the key "Help".
    // Func4 appears here too, besides its four titles.
    for (const char* window : {"Func4", "S2E", "E2S", "E2A", "TYP", "EXIS", "STAT", "Sdev"})
      QTest::addRow("%s Help", window) << window << "QQQ" << 1 << "Help";
  }
  void help() {
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(int, index);
    QFETCH(QString, key);
    Harness h;
    QWidget* opened = h.OpenFromMenu("StrMain", RowOf(window), window.toStdString());
    // Func4 has made its opening call by now. Without this the check at the end, that help calls
    // nothing, would fail for it.
    h.calls.Clear();
    const QString expected = HelpText(qPrintable(window), qPrintable(key));
    // Keeps a screen that cannot be found from passing as an empty box.
    QVERIFY(!expected.isEmpty());
    // Clicking twice must give two boxes with the same text: the second must neither be missing
    // nor have lines added to it.
    for (int click = 0; click < 2; ++click) {
      if (control == "Label4") {
        // The titles are labels, not buttons, so they need a real mouse click where Press serves
        // for the Help button.
        auto* title = Harness::Find<ClickLabel>(opened, "Label4", index);
        QVERIFY(title);
        QTest::mouseClick(title, Qt::LeftButton);
      } else {
        Harness::Press(opened, "QQQ", 1);
      }
    }
    QCOMPARE(h.user.boxes.size(), size_t{2});
    for (const auto& box : h.user.boxes) {
      QCOMPARE(box.box.text, expected);
      QCOMPARE(box.box.title, QString());
      QCOMPARE(box.box.icon, BoxIcon::None);
    }
    QVERIFY(h.calls.calls().empty());
  }

  void quitClosesOnlyThatWindow_data() {
    QTest::addColumn<QString>("window");
    for (const char* window : {"Func4", "S2E", "E2S", "E2A", "TYP", "EXIS", "STAT", "Sdev"})
      QTest::newRow(window) << window;
  }
  // QQQ(0) closes the window and QQQ(1) is Help, so the index matters. The window must be gone
  // from the program's list while the menu stays open.
  void quitClosesOnlyThatWindow() {
    QFETCH(QString, window);
    Harness h;
    QWidget* opened = h.OpenFromMenu("StrMain", RowOf(window), window.toStdString());
    Harness::Press(opened, "QQQ", 0);
    QVERIFY(!h.program.windows().Find(window.toStdString()));
    QVERIFY(h.program.windows().Find("StrMain"));
  }

  // S2E writes the converted text as one line, cut at the area's NUL.
  void s2eWritesOneLine() {
    QTemporaryDir dir;
    Harness h;
    QWidget* s2e = h.OpenFromMenu("StrMain", 1, "S2E");
    const QString out = dir.filePath("EUC2.TXT");
    Type(s2e, "Text1", 1, out);
    // The area is laid out as a full 256 bytes: six bytes of text, NULs, and "garbage" at offset
    // 20. The file must hold the six bytes and CR LF, eight in all.
    QByteArray area(256, '\0');
    area.replace(0, 6, "\xA4\xA2\xA4\xA4xy");
    area.replace(20, 7, "garbage");
    h.calls.Script("SJ2EUC", Returns(6, {area}));
    Harness::Press(s2e, "CMD");
    // The text is recorded as the window passes it, before any conversion to Shift-JIS, so it is
    // compared as UTF-8.
    QCOMPARE(Calls(h.calls),
             QByteArrayList{U("SJ2EUC|ABCD1234あいうえおx　yzｱｼﾊﾞ ﾕｳﾘ芦葉悠里09876543").toUtf8()});
    QCOMPARE(Shown(s2e, "Label3", kNoIndex), "6");
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("\xA4\xA2\xA4\xA4xy\r\n"));
    QVERIFY(h.user.boxes.empty());
  }

  // The old content is longer than the new line. The file must be emptied first, or the rest of
  // the old text would follow the four new bytes.
  void s2eEmptiesAnExistingFile() {
    QTemporaryDir dir;
    const QString out = dir.filePath("old.txt");
    QFile old(out);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("a much longer line that was there before\r\nand a second\r\n");
    // Closed so that the old text is on disk before S2E writes to the same file.
    old.close();
    Harness h;
    QWidget* s2e = h.OpenFromMenu("StrMain", 1, "S2E");
    Type(s2e, "Text1", 1, out);
    h.calls.Script("SJ2EUC", Returns(2, {"ab"}));
    Harness::Press(s2e, "CMD");
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("ab\r\n"));
  }

  void s2eReportsAFileItCannotCreate_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("empty name") << "";
    // The slot creates this directory beforehand, so the name exists but cannot be opened as a
    // file for writing.
    QTest::newRow("a directory") << "DIR";
    QTest::newRow("missing folder") << "missing/EUC2.TXT";
  }
  void s2eReportsAFileItCannotCreate() {
    QFETCH(QString, name);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("DIR"));
    Harness h;
    QWidget* s2e = h.OpenFromMenu("StrMain", 1, "S2E");
    // An empty name is typed as it is; joined to the folder's path it would no longer be empty.
    Type(s2e, "Text1", 1, name.isEmpty() ? name : dir.filePath(name));
    Harness::Press(s2e, "CMD");
    // The conversion is called even though the file then fails, so one call is recorded beside the
    // one message.
    QCOMPARE(h.calls.calls().size(), size_t{1});
    QCOMPARE(h.user.boxes.size(), size_t{1});
    QVERIFY(h.user.boxes[0].box.text.contains(U("書き込めません")));
    QCOMPARE(h.user.boxes[0].box.icon, BoxIcon::Exclamation);
  }

  // E2S and E2A pass the first line's bytes as they are.
  void firstLineWindows_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("call");
    QTest::addColumn<QByteArray>("area");
    QTest::addColumn<QString>("shown");
    // EUC goes in and Shift-JIS comes out: A4A2 and 82A0 are the same character in the two codes.
    // The window must decode the area as Shift-JIS to show it.
    QTest::newRow("E2S, CR LF") << "E2S" << QByteArray("\xA4\xA2\xA4\xA4\r\nsecond\r\n")
                                << QByteArray("EUC2SJ|\xA4\xA2\xA4\xA4")
                                << QByteArray("\x82\xA0\x82\xA2") << U("あい");
    QTest::newRow("E2S, LF") << "E2S" << QByteArray("abc\nxyz\n") << QByteArray("EUC2SJ|abc")
                             << QByteArray("abc") << "abc";
    // C1, C2 and F1 are "A", "B" and "1" in EBCDIC. They must reach the call undecoded.
    QTest::newRow("E2A") << "E2A" << QByteArray("\xC1\xC2\xF1\r\n")
                         << QByteArray("EBC2ASC|\xC1\xC2\xF1") << QByteArray("AB1") << "AB1";
    // An empty first line is still converted: the call is made with an empty argument and the
    // result shown is 0.
    QTest::newRow("E2A, empty first line")
        << "E2A" << QByteArray("\r\nsecond") << QByteArray("EBC2ASC|") << QByteArray() << "";
  }
  void firstLineWindows() {
    QFETCH(QString, window);
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, call);
    QFETCH(QByteArray, area);
    QFETCH(QString, shown);
    QTemporaryDir dir;
    QFile file(dir.filePath("in.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    Harness h;
    QWidget* opened = h.OpenFromMenu("StrMain", RowOf(window), window.toStdString());
    Type(opened, "Text1", kNoIndex, file.fileName());
    // The return value follows the area's length, so Label3 must show that number, 4 in the first
    // row.
    h.calls.Script(window == "E2S" ? "EUC2SJ" : "EBC2ASC", Returns(int(area.size()), {area}));
    Harness::Press(opened, "CMD");
    QCOMPARE(Calls(h.calls), QByteArrayList{call});
    // The line compared above looks the same for text and raw bytes. This makes sure that the
    // file's bytes were not turned into a QString on the way.
    QVERIFY(std::holds_alternative<QByteArray>(h.calls.calls()[0].arguments[0]));
    QCOMPARE(Shown(opened, "Label1", kNoIndex), shown);
    QCOMPARE(Shown(opened, "Label3", kNoIndex), QString::number(area.size()));
  }

  void firstLineWindowsReportAFileTheyCannotOpen_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("name");
    QTest::newRow("E2S missing") << "E2S"
                                 << "missing.txt";
    QTest::newRow("E2A missing") << "E2A"
                                 << "missing.txt";
    // "." joined to the temporary folder's path names the folder itself, which exists but has no
    // first line to read.
    QTest::newRow("E2S a directory") << "E2S"
                                     << ".";
    QTest::newRow("E2A empty name") << "E2A"
                                    << "";
  }
  void firstLineWindowsReportAFileTheyCannotOpen() {
    QFETCH(QString, window);
    QFETCH(QString, name);
    QTemporaryDir dir;
    Harness h;
    QWidget* opened = h.OpenFromMenu("StrMain", RowOf(window), window.toStdString());
    Type(opened, "Text1", kNoIndex, name.isEmpty() ? name : dir.filePath(name));
    Harness::Press(opened, "CMD");
    // Unlike S2E, these windows need the file before the conversion, so a file that fails means no
    // call at all. Label3 also stays empty.
    QVERIFY(h.calls.calls().empty());
    QCOMPARE(h.user.boxes.size(), size_t{1});
    QVERIFY(h.user.boxes[0].box.text.contains(U("読み込めません")));
    QCOMPARE(Shown(opened, "Label3", kNoIndex), "");
  }

  // TYP: the result and its text, from the button and from every edit.
  void typTexts_data() {
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("text");
    QTest::newRow("text") << 1 << U("文字列形式です");
    QTest::newRow("integer") << -1 << U("整数文字列です");
    QTest::newRow("decimal") << -2 << U("実数値文字列です");
    QTest::newRow("unclassifiable") << -4 << U("解析不能です");
    // 0 is none of the known results and gets the same text as -4, though Label3(0) still shows
    // the 0.
    QTest::newRow("zero") << 0 << U("解析不能です");
  }
  void typTexts() {
    QFETCH(int, result);
    QFETCH(QString, text);
    Harness h;
    QWidget* typ = h.OpenFromMenu("StrMain", 4, "TYP");
    // Scripted after opening and before the press. The preset is unchanged, so it is the button
    // alone that makes the call.
    h.calls.Script("Types", Returns(result));
    Harness::Press(typ, "CMD");
    // The five blanks in front of the number must arrive in the call; the window does not trim the
    // text.
    QCOMPARE(Calls(h.calls), QByteArrayList{"Types|     -12.34"});
    QCOMPARE(Shown(typ, "Label3", 0), QString::number(result));
    QCOMPARE(Shown(typ, "Label3", 1), text);
  }

  void typFollowsEdits() {
    Harness h;
    QWidget* typ = h.OpenFromMenu("StrMain", 4, "TYP");
    h.calls.Script("Types", Returns(-1));
    Type(typ, "Text1", 0, "12");
    QCOMPARE(Calls(h.calls), QByteArrayList{"Types|12"});
    QCOMPARE(Shown(typ, "Label3", 1), U("整数文字列です"));
    // A new answer is scripted for the second edit, and both labels must change from the first
    // result to this one.
    h.calls.Script("Types", Returns(1));
    Type(typ, "Text1", 0, "12a");
    // The extra parentheses are needed because a macro splits its arguments at commas, and braces
    // do not protect them.
    QCOMPARE(Calls(h.calls), (QByteArrayList{"Types|12", "Types|12a"}));
    QCOMPARE(Shown(typ, "Label3", 0), "1");
    QCOMPARE(Shown(typ, "Label3", 1), U("文字列形式です"));
  }

  // EXIS: 1 for a file, 4 for a directory.
  void exis_data() {
    QTest::addColumn<int>("option");
    QTest::addColumn<int>("result");
    QTest::addColumn<QByteArray>("call");
    QTest::addColumn<QString>("text");
    QTest::newRow("file, exists") << 0 << 0 << QByteArray("Exists|data1.txt|1") << U("存在します");
    QTest::newRow("file, missing")
        << 0 << -1 << QByteArray("Exists|data1.txt|1") << U("存在しません");
    QTest::newRow("directory") << 1 << 0 << QByteArray("Exists|data1.txt|4") << U("存在します");
    // Only 0 and -1 have a text of their own; another value such as 3 is shown as a number with
    // the text for an unknown result.
    QTest::newRow("other value") << 1 << 3 << QByteArray("Exists|data1.txt|4") << U("解析不能です");
  }
  void exis() {
    QFETCH(int, option);
    QFETCH(int, result);
    QFETCH(QByteArray, call);
    QFETCH(QString, text);
    Harness h;
    QWidget* exis = h.OpenFromMenu("StrMain", 5, "EXIS");
    // The option only selects the kind. The single call recorded afterwards comes from the CMD
    // button.
    Choose(exis, "Option1", option);
    h.calls.Script("Exists", Returns(result));
    Harness::Press(exis, "CMD");
    QCOMPARE(Calls(h.calls), QByteArrayList{call});
    QCOMPARE(Shown(exis, "Label3", 0), QString::number(result));
    QCOMPARE(Shown(exis, "Label3", 1), text);
  }

  // Sdev refuses a blank file name and calls nothing.
  void sdevRefusesABlankField_data() {
    QTest::addColumn<QString>("field");
    QTest::newRow("empty") << "";
    // Blanks alone count as no name, so the check must not look for an empty text only.
    QTest::newRow("blanks") << "    ";
  }
  void sdevRefusesABlankField() {
    QFETCH(QString, field);
    Harness h;
    QWidget* sdev = h.OpenFromMenu("StrMain", 7, "Sdev");
    Type(sdev, "Text2", 0, field);
    Harness::Press(sdev, "CMD");
    QVERIFY(h.calls.calls().empty());
    QCOMPARE(h.user.boxes.size(), size_t{1});
    QCOMPARE(h.user.boxes[0].box.text, U("ファイル名を指定して下さい"));
    QCOMPARE(h.user.boxes[0].box.title, U("設定エラー"));
    QCOMPARE(h.user.boxes[0].box.icon, BoxIcon::Information);
    // The refused run leaves the result label as it was when the window opened, empty.
    QCOMPARE(Shown(sdev, "Label3", 0), "");
  }

  // StandardDev gives both figures in one text, which the window splits with two EXtract calls,
  // field 1 for Label3(1) and field 2 for Label3(2). Its return value goes to Label3(0).
  void sdevCallsOnceThenSplitsTwice() {
    Harness h;
    QWidget* sdev = h.OpenFromMenu("StrMain", 7, "Sdev");
    h.calls.Script("StandardDev", Returns(12, {"44.250,3.125"}));
    // The two EXtract answers are handed out in the order they are scripted, so the first belongs
    // to field 1.
    h.calls.Script("EXtract", Returns(0, {"44.250"}));
    h.calls.Script("EXtract", Returns(0, {"3.125"}));
    Harness::Press(sdev, "CMD");
    // The window passes on the whole area of 1025 bytes, not just its text: 12 bytes of figures
    // and 1013 NULs.
    const QByteArray figures = "44.250,3.125" + QByteArray(1025 - 12, '\0');
    QCOMPARE(Calls(h.calls), (QByteArrayList{"StandardDev|data14.txt", "EXtract|1|1|" + figures,
                                             "EXtract|1|2|" + figures}));
    for (const auto& call : h.calls.calls()) QVERIFY(call.fits);
    QCOMPARE(Shown(sdev, "Label3", 0), "12");
    QCOMPARE(Shown(sdev, "Label3", 1), "44.250");
    QCOMPARE(Shown(sdev, "Label3", 2), "3.125");
    QVERIFY(h.user.boxes.empty());
  }

  // The name reaches the editor as one string, with its blanks and the semicolon unchanged, and
  // viewing the file makes no library call.
  void sdevViewsItsFile() {
    Harness h;
    QWidget* sdev = h.OpenFromMenu("StrMain", 7, "Sdev");
    Type(sdev, "Text2", 0, "a.txt; rm -rf ~");
    Harness::Press(sdev, "command1");
    QCOMPARE(h.editor.opened, std::vector<QString>{"a.txt; rm -rf ~"});
    QVERIFY(h.calls.calls().empty());
  }

  // STAT passes the chosen separator to Statistic and to the four EXtract
  // calls on its summary.
  void stat_data() {
    // The option is the button's index and the separator is the number sent for it: 0 sends 1 for
    // the comma, 1 sends 2 for the blank.
    QTest::addColumn<int>("option");
    QTest::addColumn<int>("separator");
    QTest::addColumn<QByteArray>("summary");
    QTest::newRow("comma") << 0 << 1 << QByteArray("75.00,0.10,31.45,251.60");
    QTest::newRow("blank") << 1 << 2 << QByteArray("75.00 0.10 31.45 251.60");
  }
  void stat() {
    QFETCH(int, option);
    QFETCH(int, separator);
    QFETCH(QByteArray, summary);
    Harness h;
    QWidget* stat = h.OpenFromMenu("StrMain", 6, "STAT");
    Choose(stat, "Option1", option);
    // Statistic fills two areas. The first, the list of shares, goes to Label3(5) as it is; the
    // second is the summary that the EXtract calls take apart.
    h.calls.Script("Statistic", Returns(0, {"8.744,17.488", summary}));
    // One answer for each field of the summary, in the order the window asks for them.
    for (const char* field : {"75.00", "0.10", "31.45", "251.60"})
      h.calls.Script("EXtract", Returns(0, {field}));
    Harness::Press(stat, "CMD");
    const QByteArray sep = QByteArray::number(separator);
    // The summary is filled up with NULs to the area's 1025 bytes. The comma row has 23 bytes of
    // text, so 1002 NULs follow.
    const QByteArray area = summary + QByteArray(1025 - summary.size(), '\0');
    QCOMPARE(Calls(h.calls),
             (QByteArrayList{"Statistic|22, 44,12, 8, 24.5 , 66, 75 , 0.1|" + sep + "|1",
                             "EXtract|" + sep + "|1|" + area, "EXtract|" + sep + "|2|" + area,
                             "EXtract|" + sep + "|3|" + area, "EXtract|" + sep + "|4|" + area}));
    for (const auto& call : h.calls.calls()) QVERIFY(call.fits);
    // Label3(0) shows the return value of Statistic, not that of the EXtract calls; labels 1 to 4
    // follow the order of the fields.
    QCOMPARE(Shown(stat, "Label3", 0), "0");
    QCOMPARE(Shown(stat, "Label3", 1), "75.00");
    QCOMPARE(Shown(stat, "Label3", 2), "0.10");
    QCOMPARE(Shown(stat, "Label3", 3), "31.45");
    QCOMPARE(Shown(stat, "Label3", 4), "251.60");
    QCOMPARE(Shown(stat, "Label3", 5), "8.744,17.488");
  }
};

// The harness opens real widgets, so an application object has to exist before the first slot
// runs.
QTEST_MAIN(StringWindowsTest)
#include "stringwindows_test.moc"
