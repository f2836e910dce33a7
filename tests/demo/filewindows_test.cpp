// SPDX-License-Identifier: MIT
// The ten file windows: opening, checks, the arguments that reach the
// library, the values shown, the view buttons, and the viewer of `Scop`.
#include "filewindows.h"

#include <QCheckBox>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "codepage.h"
#include "harness.h"
#include "menus.h"

using namespace talvixvf;
using namespace talvixvf::testing;

namespace {

// The row of `FileMain` that opens each window.
int RowOf(const QString& window) {
  // The position in this list is the menu row to choose, so the order must match the rows of
  // FileMain: "AddF" gives 0 and "Sele" gives 8. A name that is not listed gives -1.
  const QStringList rows = {"AddF", "Rnam", "Purg",  "CutC", "Dext",
                            "Unix", "Scop", "Edits", "Sele", "Quot"};
  return int(rows.indexOf(window));
}

QWidget* OpenFileWindow(Harness& h, const QString& window) {
  // Goes through the menu and not through windows().Open because the caption depends on it: a
  // window opened directly keeps the design caption, as aWindowOpenedAloneKeepsItsDesignCaption
  // shows.
  return h.OpenFromMenu("FileMain", RowOf(window), window.toStdString());
}

// Edits written as "Text2(3)=text" (set a field), "OPT(2)" (select an
// option) or "CHK" (tick the check box).
void Apply(QWidget* window, const QStringList& edits) {
  for (const QString& edit : edits) {
    // Only the first equals sign splits the edit, so a value may contain one itself. Blanks
    // survive, and "Text2(1)=" sets the field to the empty string, which differs from an edit
    // without an equals sign.
    const qsizetype equals = edit.indexOf(QLatin1Char('='));
    const QString name = equals < 0 ? edit : edit.left(equals);
    if (equals >= 0) {
      auto* field = window->findChild<QLineEdit*>(name);
      // In a helper, a failed QVERIFY2 marks the test as failed but returns from Apply alone. The
      // calling slot runs on with the remaining edits not applied, so later failures may only be
      // consequences of this one.
      QVERIFY2(field, qPrintable(name));
      field->setText(edit.mid(equals + 1));
    } else if (auto* check = window->findChild<QCheckBox*>(name)) {
      check->setChecked(true);
    } else {
      auto* option = window->findChild<QRadioButton*>(name);
      QVERIFY2(option, qPrintable(name));
      // A click also emits clicked, which setChecked would not, so a handler tied to either signal
      // runs as it does for a person.
      option->click();
    }
  }
}

// Turns the recorded arguments into a list that a data row can spell out with plain literals.
// Numbers go in as int and texts as QString, the types that the literals in arguments_data take
// inside a QVariantList.
QVariantList AsVariants(const std::vector<Argument>& arguments) {
  QVariantList list;
  for (const Argument& argument : arguments) {
    if (const auto* text = std::get_if<QString>(&argument))
      list << *text;
    else if (const auto* number = std::get_if<std::int32_t>(&argument))
      list << int(*number);
    else
      list << std::get<QByteArray>(argument);
  }
  return list;
}

// Shared by fileNameChecks and scopRangeCheck. In the latter this message is the sign that the
// range itself was accepted.
const QString kNoFileName = QString::fromUtf8("ファイル名が指定されていません.");

}  // namespace

// Drives the ten windows the way a person does. A slot opens a window, edits its fields, presses
// command1(0) to run, and then reads what the harness recorded: calls for the library, boxes for
// messages, modals for dialogs, and opened for names given to the editor. A run goes through a
// fixed order, first the number or range check, then the file names, then the call, then the
// display of its result. The slots named real* use RealHarness and look at the files the library
// writes. Each slot that opens a window has its own harness, so no state carries over.
class FileWindowsTest : public QObject {
  Q_OBJECT
 private slots:
  void opening_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    const char* design = "ファイル列で結合 動作試験 Ver 1.00 ";
    // AddF is the one window that shows the design caption when opened from the menu. The trailing
    // blank is part of it.
    QTest::newRow("AddF keeps its caption") << "AddF" << U(design);
    QTest::newRow("Rnam") << "Rnam" << U("ファイル名の変更（上書き） (RenameFiles)");
    QTest::newRow("Purg") << "Purg" << U("可変長ﾃｷｽﾄﾌｧｲﾙの指定ﾚｺｰﾄﾞ削除 (Purge)");
    QTest::newRow("CutC") << "CutC" << U("ﾃｷｽﾄﾌｧｲﾙから指定列ﾃﾞｰﾀを削除 (CutColFiles)");
    QTest::newRow("Dext") << "Dext" << U("ﾃｷｽﾄﾌｧｲﾙから列のﾃﾞｰﾀをｸﾘｯﾌﾟ (Dextracts)");
    QTest::newRow("Unix") << "Unix" << U("EUCを含んだunixﾌｧｲﾙ<->dosﾌｧｲﾙ変換 (Unixdos)");
    QTest::newRow("Scop") << "Scop" << U("ﾃｷｽﾄﾌｧｲﾙをBOX範囲でｸﾘｯﾌﾟ (ScopeFiles)");
    QTest::newRow("Edits") << "Edits" << U("ﾃｷｽﾄﾌｧｲﾙ内の指定文字列の置換等 (EditFiles)");
    QTest::newRow("Sele") << "Sele" << U("可変長ﾃｷｽﾄﾌｧｲﾙから指定ﾚｺｰﾄﾞの読込 (SelectFiles)");
    // A blank caption: an empty one would show the program's name.
    QTest::newRow("Quot shows no caption") << "Quot" << QStringLiteral(" ");
  }
  void opening() {
    QFETCH(QString, window);
    QFETCH(QString, caption);
    Harness h;
    QWidget* w = OpenFileWindow(h, window);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), caption);
    QCOMPARE(w->pos(), QPoint(Px(200), Px(200)));
    QCOMPARE(Harness::LabelText(w, "Label1"), QString());
    QCOMPARE(w->palette().color(QPalette::Window), QColor(0xC0C0C0));
    QVERIFY(w->minimumSize() != w->maximumSize());  // resizable
    QVERIFY(!w->windowIcon().isNull());
    QCOMPARE(Harness::LabelText(w, "Label3"), U("返却値"));
    QCOMPARE(Harness::LabelText(w, "Label4"),
             U("黄色のエリアにはﾌｧｲﾙ名などをもれなく設定して下さい"));
    // Tries every index that one of the windows uses and skips those this window lacks. Which
    // fields must exist is left to presets.
    for (int k : {0, 1, 2, 3, 4, 5}) {
      auto* field = Harness::Find<QLineEdit>(w, "Text2", k);
      // Yellow has to stay in step with the instruction in Label4, which tells the user to fill in
      // the yellow areas.
      if (field) QCOMPARE(field->palette().color(QPalette::Base), QColor(0xFFFF00));
    }
    // The result label is green, to set it apart from the yellow input fields.
    QCOMPARE(Harness::Find<QLabel>(w, "Label1")->palette().color(QPalette::Window),
             QColor(0x00FF00));
  }

  void aWindowOpenedAloneKeepsItsDesignCaption() {
    Harness h;
    QWidget* w = h.program.windows().Open("Sele");
    QCOMPARE(w->windowTitle(), U("ファイル列で結合 動作試験 Ver 1.00 "));
  }

  void presets_data() {
    QTest::addColumn<QString>("window");
    // The position in the list is the index of Text2. A "-" marks a gap in the numbering: Purg has
    // fields 0, 2 and 3 but no 1.
    QTest::addColumn<QStringList>("fields");  // Text2(0), (1), ... ("-": none)
    QTest::addColumn<QString>("selected");    // the options selected on opening
    QTest::newRow("Sele") << "Sele" << QStringList{"data12.txt", "1"} << "";
    QTest::newRow("Quot") << "Quot" << QStringList{"data13.txt", "##C#", "out.txt"}
                          << "OPT(1) Option1(0)";
    QTest::newRow("Rnam") << "Rnam" << QStringList{"data3.txt", "data4.txt"} << "";
    QTest::newRow("Purg") << "Purg" << QStringList{"data5.txt", "-", "out.txt", "0"} << "";
    QTest::newRow("CutC") << "CutC" << QStringList{"data7.txt", "-", "out.txt", "1"} << "OPT(1)";
    QTest::newRow("Dext") << "Dext" << QStringList{"data8.txt", "-", "out.txt", "1"} << "OPT(1)";
    QTest::newRow("Unix") << "Unix" << QStringList{"data9.txt", "-", "out.txt"} << "OPT(0)";
    QTest::newRow("Scop") << "Scop" << QStringList{"data10.txt", "0", "out.txt", "0", "0", "0"}
                          << "OPT(0)";
    QTest::newRow("Edits") << "Edits" << QStringList{"data11.txt", "99", "out.txt", U("<置換>")}
                           << "";
    QTest::newRow("AddF") << "AddF" << QStringList{"data1.txt", "data2.txt", "out.txt", "0"}
                          << "OPT(0)";
  }
  void presets() {
    QFETCH(QString, window);
    QFETCH(QStringList, fields);
    QFETCH(QString, selected);
    Harness h;
    QWidget* w = OpenFileWindow(h, window);
    for (int k = 0; k < fields.size(); ++k) {
      auto* field = Harness::Find<QLineEdit>(w, "Text2", k);
      if (fields[k] == QLatin1String("-")) {
        // A gap is checked too, so a control that turns up under an unused index fails the test.
        QVERIFY(!field);
        continue;
      }
      QVERIFY2(field, qPrintable(QString::number(k)));
      QCOMPARE(field->text(), fields[k]);
    }
    // Looks one past the end of the list, so that an additional last field is noticed.
    QVERIFY(!Harness::Find<QLineEdit>(w, "Text2", int(fields.size())));
    QStringList checked;
    for (QRadioButton* option : w->findChildren<QRadioButton*>())
      if (option->isChecked()) checked << option->objectName();
    // Sorting makes the comparison independent of the order in which the buttons were created.
    // Capitals sort before small letters, so "OPT(1)" comes before "Option1(0)", as the Quot row
    // has it.
    checked.sort();
    QCOMPARE(checked.join(QLatin1Char(' ')), selected);
    if (auto* check = Harness::Find<QCheckBox>(w, "CHK")) QVERIFY(!check->isChecked());
  }

  void numberChecks_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // Each entry names the window, the index of its Text2 number field and the message due when
    // that field is blank. Quot is the odd one: its field holds a column pattern and not a number,
    // but it is checked in the same way.
    const struct {
      const char* window;
      int field;
      const char* message;
    } checks[] = {
        {"Sele", 1, "レコード番号が指定されていません."},
        {"Quot", 1, "列変換が指定されていません."},
        {"Purg", 3, "レコード番号が指定されていません."},
        {"CutC", 3, "削除する位置（カラム）が指定されていません."},
        {"Dext", 3, "ＣＵＴ位置が指定されていません."},
        {"AddF", 3, "ＯＦＦＳＥＴが指定されていません."},
    };
    // Two rows for each window: blanks alone must count as not filled in, just like an empty
    // field.
    for (const auto& check : checks) {
      QTest::addRow("%s empty", check.window)
          << check.window << check.field << "" << U(check.message);
      QTest::addRow("%s blanks", check.window)
          << check.window << check.field << "   " << U(check.message);
    }
  }
  void numberChecks() {
    QFETCH(QString, window);
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    Harness h;
    QWidget* w = OpenFileWindow(h, window);
    // A result from an earlier run is faked here. It must still stand after the refusal, since a
    // run that fails its checks does not touch the label.
    Harness::Find<QLabel>(w, "Label1")->setText(QStringLiteral("7"));
    Harness::SetField(w, field, text);
    Harness::SetField(w, 0, QString());  // the number check comes first
    Harness::Press(w, "command1", 0);
    QVERIFY(h.calls.calls().empty());
    QCOMPARE(h.user.boxes.size(), size_t(1));
    QCOMPARE(h.user.boxes[0].box.text, message);
    QCOMPARE(h.user.boxes[0].box.title, U("設定エラー"));
    QCOMPARE(int(h.user.boxes[0].box.icon), int(BoxIcon::Exclamation));
    QCOMPARE(Harness::LabelText(w, "Label1"), QStringLiteral("7"));
    // A refusal must not leave the hourglass behind.
    QCOMPARE(CurrentPointer(), Pointer::Arrow);
  }

  void fileNameChecks_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    // The indexes are the Text2 fields that hold file names. They differ from window to window:
    // Rnam has its two names at 0 and 1, AddF has three in a row, and in most others index 1 is
    // absent or holds something else.
    const struct {
      const char* window;
      std::initializer_list<int> fields;
    } checks[] = {
        {"Sele", {0}},     {"Quot", {0, 2}},    {"Rnam", {0, 1}}, {"Purg", {0, 2}},
        {"CutC", {0, 2}},  {"Dext", {0, 2}},    {"Unix", {0, 2}}, {"Scop", {0, 2}},
        {"Edits", {0, 2}}, {"AddF", {0, 1, 2}},
    };
    for (const auto& check : checks)
      for (int field : check.fields) {
        QTest::addRow("%s field %d empty", check.window, field) << check.window << field << "";
        QTest::addRow("%s field %d blanks", check.window, field) << check.window << field << "  ";
      }
  }
  void fileNameChecks() {
    QFETCH(QString, window);
    QFETCH(int, field);
    QFETCH(QString, text);
    Harness h;
    QWidget* w = OpenFileWindow(h, window);
    // Only this field is spoiled. The other fields keep their presets, which pass the number and
    // range checks, so the box can only come from the name under test.
    Harness::SetField(w, field, text);
    Harness::Press(w, "command1", 0);
    QVERIFY(h.calls.calls().empty());
    QCOMPARE(h.user.boxes.size(), size_t(1));
    QCOMPARE(h.user.boxes[0].box.text, kNoFileName);
    QCOMPARE(h.user.boxes[0].box.title, U("設定エラー"));
    QCOMPARE(int(h.user.boxes[0].box.icon), int(BoxIcon::Exclamation));
  }

  // Fields that are not file names are not tested.
  void fieldsThatAreNotChecked_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("edits");
    // Sele runs on its presets alone: it has no Text2(2), and the name check must not ask for one.
    QTest::newRow("Sele has no output field") << "Sele" << QStringList{};
    QTest::newRow("Edits search and replacement may be empty")
        << "Edits" << QStringList{"Text2(1)=", "Text2(3)="};
    QTest::newRow("Scop range fields may be blank")
        << "Scop" << QStringList{"Text2(1)= ", "Text2(3)=", "Text2(4)=", "Text2(5)="};
  }
  void fieldsThatAreNotChecked() {
    QFETCH(QString, window);
    QFETCH(QStringList, edits);
    Harness h;
    QWidget* w = OpenFileWindow(h, window);
    Apply(w, edits);
    Harness::Press(w, "command1", 0);
    // Exactly one call is the proof that no check stopped the run.
    QCOMPARE(h.calls.calls().size(), size_t(1));
  }

  void arguments_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QString>("function");
    QTest::addColumn<QVariantList>("arguments");
    // The lists hold what the window passes, in the order of the call and not of the fields. Areas
    // are absent because they are created later: SelectFiles declares three arguments, and two are
    // expected here.
    QTest::newRow("Sele presets") << "Sele" << QStringList{} << "SelectFiles"
                                  << QVariantList{"data12.txt", 1};
    // The record number is read from the start of the text: leading blanks are skipped and reading
    // stops at the first character that is not a digit, so "34abc" gives 34 in the next row.
    QTest::newRow("Sele blanks before the digits")
        << "Sele" << QStringList{"Text2(1)=   12"} << "SelectFiles"
        << QVariantList{"data12.txt", 12};
    QTest::newRow("Sele digits then letters") << "Sele" << QStringList{"Text2(1)=34abc"}
                                              << "SelectFiles" << QVariantList{"data12.txt", 34};
    // Text without digits reads as 0 and still reaches the library, because the check before the
    // call only refuses a blank field.
    QTest::newRow("Sele letters only")
        << "Sele" << QStringList{"Text2(1)=abc"} << "SelectFiles" << QVariantList{"data12.txt", 0};
    // SelectFiles declares its record number as Long, so 70000 passes whole. Compare the Purg row
    // below, where the argument is Short.
    QTest::newRow("Sele a 32-bit record number")
        << "Sele" << QStringList{"Text2(1)=70000"} << "SelectFiles"
        << QVariantList{"data12.txt", 70000};
    // The output name, Text2(2), goes before the column pattern, Text2(1). The last three numbers
    // stand for the OPT choice, the Option1 choice and the check box.
    QTest::newRow("Quot presets") << "Quot" << QStringList{} << "QuoteFiles"
                                  << QVariantList{"data13.txt", "out.txt", "##C#", 1, 1, 0};
    // OPT(2) passes 2, while Option1(1) also passes 2 because that group counts from 0 and the
    // call from 1. The ticked box turns the last argument from 0 to 1.
    QTest::newRow("Quot blank, double quote, overwrite")
        << "Quot" << QStringList{"OPT(2)", "Option1(1)", "CHK"} << "QuoteFiles"
        << QVariantList{"data13.txt", "out.txt", "##C#", 2, 2, 1};
    QTest::newRow("Rnam presets") << "Rnam" << QStringList{} << "RenameFiles"
                                  << QVariantList{"data3.txt", "data4.txt"};
    // Blanks around a name are kept, although a name made of blanks alone is refused: trimming
    // serves the check and not the call.
    QTest::newRow("Rnam names go untrimmed")
        << "Rnam" << QStringList{"Text2(0)= a b.txt ", U("Text2(1)=新.txt")} << "RenameFiles"
        << QVariantList{" a b.txt ", U("新.txt")};
    QTest::newRow("Purg presets") << "Purg" << QStringList{} << "Purge"
                                  << QVariantList{"data5.txt", "out.txt", 0};
    // 2.5 lies halfway between 2 and 3 and goes to the even neighbour, 2. Rounding half upwards
    // would pass 3, and so address another record.
    QTest::newRow("Purg a half rounds to even") << "Purg" << QStringList{"Text2(3)=2.5"} << "Purge"
                                                << QVariantList{"data5.txt", "out.txt", 2};
    // 99999 is held at the largest 16-bit value, 32767. Plain truncation would give -31073
    // instead.
    QTest::newRow("Purg beyond 16 bits holds at the end")
        << "Purg" << QStringList{"Text2(3)=99999"} << "Purge"
        << QVariantList{"data5.txt", "out.txt", 32767};
    // The option's index is passed as it is: OPT(1), OPT(2) and OPT(3) become 1, 2 and 3, in CutC
    // and Dext alike.
    QTest::newRow("CutC presets") << "CutC" << QStringList{} << "CutColFiles"
                                  << QVariantList{"data7.txt", "out.txt", 1, 1};
    QTest::newRow("CutC blank") << "CutC" << QStringList{"OPT(2)", "Text2(3)=4"} << "CutColFiles"
                                << QVariantList{"data7.txt", "out.txt", 4, 2};
    QTest::newRow("CutC tab") << "CutC" << QStringList{"OPT(3)"} << "CutColFiles"
                              << QVariantList{"data7.txt", "out.txt", 1, 3};
    QTest::newRow("Dext presets") << "Dext" << QStringList{} << "Dextract"
                                  << QVariantList{"data8.txt", "out.txt", 1, 1};
    QTest::newRow("Dext blank") << "Dext" << QStringList{"OPT(2)", "Text2(3)=2"} << "Dextract"
                                << QVariantList{"data8.txt", "out.txt", 2, 2};
    QTest::newRow("Dext tab") << "Dext" << QStringList{"OPT(3)"} << "Dextract"
                              << QVariantList{"data8.txt", "out.txt", 1, 3};
    // This pair runs the other way from its indexes: OPT(0), the preset, passes 1 and OPT(1)
    // passes 0. Scop's two options do the same in its last argument.
    QTest::newRow("Unix to DOS") << "Unix" << QStringList{} << "UnixDos"
                                 << QVariantList{"data9.txt", "out.txt", 1};
    QTest::newRow("DOS to Unix") << "Unix" << QStringList{"OPT(1)"} << "UnixDos"
                                 << QVariantList{"data9.txt", "out.txt", 0};
    QTest::newRow("Scop presets") << "Scop" << QStringList{} << "ScopeFiles"
                                  << QVariantList{"data10.txt", "out.txt", 0, 0, 0, 0, 1};
    // The fields are not numbered in the order of the call: Text2(3) and Text2(1) are the start
    // record and byte, Text2(4) and Text2(5) the end record and byte. The values 1 to 4 are all
    // different so that any swap shows up.
    QTest::newRow("Scop range in call order, PASSTHRU")
        << "Scop" << QStringList{"Text2(3)=1", "Text2(1)=2", "Text2(4)=3", "Text2(5)=4", "OPT(1)"}
        << "ScopeFiles" << QVariantList{"data10.txt", "out.txt", 1, 2, 3, 4, 0};
    QTest::newRow("Edits presets") << "Edits" << QStringList{} << "EditFiles"
                                   << QVariantList{"data11.txt", "out.txt", "99", U("<置換>")};
    // Empty texts stay in the list as empty arguments. Leaving them out would give two arguments
    // where EditFiles declares four.
    QTest::newRow("Edits empty search and replacement")
        << "Edits" << QStringList{"Text2(1)=", "Text2(3)="} << "EditFiles"
        << QVariantList{"data11.txt", "out.txt", "", ""};
    QTest::newRow("AddF presets") << "AddF" << QStringList{} << "AddFiles"
                                  << QVariantList{"data1.txt", "data2.txt", "out.txt", 0, 0};
    // A negative start is passed on with its sign; neither the number check nor the conversion to
    // 16 bits rejects it.
    QTest::newRow("AddF negative start, tab")
        << "AddF" << QStringList{"Text2(3)=-2", "OPT(3)"} << "AddFiles"
        << QVariantList{"data1.txt", "data2.txt", "out.txt", -2, 3};
    QTest::newRow("AddF comma") << "AddF" << QStringList{"OPT(1)"} << "AddFiles"
                                << QVariantList{"data1.txt", "data2.txt", "out.txt", 0, 1};
    QTest::newRow("AddF blank") << "AddF" << QStringList{"OPT(2)"} << "AddFiles"
                                << QVariantList{"data1.txt", "data2.txt", "out.txt", 0, 2};
  }
  void arguments() {
    QFETCH(QString, window);
    QFETCH(QStringList, edits);
    QFETCH(QString, function);
    QFETCH(QVariantList, arguments);
    Harness h;
    QWidget* w = OpenFileWindow(h, window);
    Apply(w, edits);
    // The script has to be set before the press. Its 5 appears in none of the presets, so a 5 in
    // Label1 can only be the returned value.
    h.calls.Script(function.toStdString(), {5, {}});
    Harness::Press(w, "command1", 0);
    // Guards the index 0 below, and also catches a button that runs the function twice.
    QCOMPARE(h.calls.calls().size(), size_t(1));
    const auto& call = h.calls.calls()[0];
    QCOMPARE(QString::fromStdString(call.name), function);
    QCOMPARE(AsVariants(call.arguments), arguments);
    QVERIFY(call.fits);
    // The pointer was recorded during the call, so this shows it was already the hourglass then,
    // while the next line shows it was put back afterwards.
    QVERIFY(call.hourglass);
    QCOMPARE(CurrentPointer(), Pointer::Arrow);
    QCOMPARE(Harness::LabelText(w, "Label1"), QStringLiteral("5"));
  }

  void returnValuesAreShownInDecimal_data() {
    QTest::addColumn<int>("value");
    QTest::newRow("zero") << 0;
    QTest::newRow("minus one") << -1;
    QTest::newRow("a count") << 32767;
    QTest::newRow("another error") << -3;
  }
  void returnValuesAreShownInDecimal() {
    QFETCH(int, value);
    Harness h;
    QWidget* w = OpenFileWindow(h, "AddF");
    h.calls.Script("AddFiles", {value, {}});
    Harness::Press(w, "command1", 0);
    QCOMPARE(Harness::LabelText(w, "Label1"), QString::number(value));
    // Negative results are shown like any other number, without a message. Scop differs, see
    // scopReportsANonPositiveResult.
    QVERIFY(h.user.boxes.empty());
  }

  void seleShowsTheRecordOnlyWhenOneWasRead() {
    Harness h;
    QWidget* w = OpenFileWindow(h, "Sele");
    // The length is explicit to keep the bytes behind the NUL: 8 bytes of text, the NUL and "old"
    // make 12. Label5 must show the text up to the NUL.
    h.calls.Script("SelectFiles", {8, {QByteArray("\x93\xFA\x96\x7B,abc\0old", 12)}});
    Harness::Press(w, "command1", 0);
    QCOMPARE(Harness::LabelText(w, "Label1"), QStringLiteral("8"));
    QCOMPARE(Harness::LabelText(w, "Label5"), U("日本,abc"));
    // Both values mean that no record was read. The script still supplies an area, "other", to
    // show that it is ignored: Label1 changes while Label5 keeps the last good record.
    for (int value : {-1, 0}) {
      h.calls.Script("SelectFiles", {value, {QByteArray("other")}});
      Harness::Press(w, "command1", 0);
      QCOMPARE(Harness::LabelText(w, "Label1"), QString::number(value));
      QCOMPARE(Harness::LabelText(w, "Label5"), U("日本,abc"));
    }
  }

  void scopRangeCheck_data() {
    QTest::addColumn<QStringList>("range");  // start record, start byte, end record, end byte
    QTest::addColumn<bool>("accepted");
    QTest::newRow("all zero") << QStringList{"0", "0", "0", "0"} << true;
    QTest::newRow("a box") << QStringList{"1", "2", "3", "10"} << true;
    QTest::newRow("one record") << QStringList{"4", "0", "4", "5"} << true;
    QTest::newRow("end record before start") << QStringList{"3", "0", "2", "5"} << false;
    // The range is a box, so records and bytes are compared separately. An end byte of 5 before a
    // start byte of 6 is refused even though the end record, 2, lies after the start record, 0.
    QTest::newRow("end byte before start") << QStringList{"0", "6", "2", "5"} << false;
    QTest::newRow("both before") << QStringList{"3", "6", "2", "5"} << false;
    // The start record reads as 10, which is greater than 9. A comparison of the texts would put "
    // 10x" before "9" and accept it.
    QTest::newRow("numbers read as typed") << QStringList{" 10x", "1", "9", "2"} << false;
    QTest::newRow("letters read as 0") << QStringList{"abc", "0", "0", "0"} << true;
  }
  void scopRangeCheck() {
    QFETCH(QStringList, range);
    QFETCH(bool, accepted);
    Harness h;
    QWidget* w = OpenFileWindow(h, "Scop");
    // The row lists the range as start record, start byte, end record, end byte; these four lines
    // put the values into fields 3, 1, 4 and 5.
    Harness::SetField(w, 3, range[0]);
    Harness::SetField(w, 1, range[1]);
    Harness::SetField(w, 4, range[2]);
    Harness::SetField(w, 5, range[3]);
    Harness::SetField(w, 0, QString());  // the range is checked before the names
    Harness::Press(w, "command1", 0);
    QVERIFY(h.calls.calls().empty());
    // One box appears in either case, because the emptied name stops an accepted range as well.
    // Which message it holds tells the two outcomes apart.
    QCOMPARE(h.user.boxes.size(), size_t(1));
    QCOMPARE(h.user.boxes[0].box.text,
             accepted ? kNoFileName : U("開始終了の関係に矛盾があります"));
    QCOMPARE(h.user.boxes[0].box.title, U("設定エラー"));
  }

  void scopReportsANonPositiveResult_data() {
    QTest::addColumn<int>("value");
    QTest::newRow("zero") << 0;
    QTest::newRow("negative") << -1;
  }
  void scopReportsANonPositiveResult() {
    QFETCH(int, value);
    Harness h;
    QWidget* w = OpenFileWindow(h, "Scop");
    h.calls.Script("ScopeFiles", {value, {}});
    Harness::Press(w, "command1", 0);
    QCOMPARE(h.calls.calls().size(), size_t(1));
    // The viewer opens only on a positive result; with zero or less there is nothing to show.
    QVERIFY(h.user.modals.empty());
    QCOMPARE(h.user.boxes.size(), size_t(1));
    QCOMPARE(h.user.boxes[0].box.text, U("参照できませんでした"));
    // No title and no icon: this box reports the outcome of a call and is not one of the setting
    // errors, which carry both.
    QVERIFY(h.user.boxes[0].box.title.isEmpty());
    QCOMPARE(int(h.user.boxes[0].box.icon), int(BoxIcon::None));
    QCOMPARE(CurrentPointer(), Pointer::Arrow);
  }

  void scopOpensTheViewerModalOnTheOutputFile() {
    QTemporaryDir dir;
    const QString out = dir.filePath("box.txt");
    // The scripted call writes nothing, so the output file is prepared here for the viewer to
    // read. Its name has to be in Text2(2) before the run.
    WriteAll(out, ToShiftJis(U("あいう\r\nabc\r\n")));
    Harness h;
    QWidget* w = OpenFileWindow(h, "Scop");
    Harness::SetField(w, 2, out);
    h.calls.Script("ScopeFiles", {2, {}});
    QStringList seen;
    bool appModal = false;
    // The hook runs while the dialog is open, so whatever is needed from the viewer is copied out
    // here and compared after the press has returned.
    h.user.whileModal = [&](QDialog& dialog) {
      if (auto* viewer = qobject_cast<Viewer*>(&dialog)) seen = viewer->lines();
      // Both halves are needed: the first tests the dialog's own flag, the second that Qt really
      // treats it as the active modal window.
      appModal = dialog.isModal() && QApplication::activeModalWidget() == &dialog;
      SetPointer(Pointer::Hourglass);  // the arrow must come back after the viewer
    };
    Harness::Press(w, "command1", 0);
    QCOMPARE(h.user.modals.size(), size_t(1));
    QCOMPARE(h.user.modals[0].objectName, QStringLiteral("viewer"));
    QCOMPARE(h.user.modals[0].title, U("ＳＣＯＰＥＦＩＬＥ　ＶＩＥＷＥＲ"));
    QVERIFY(h.user.modals[0].modal);
    QVERIFY(appModal);
    QCOMPARE(seen, (QStringList{U("あいう"), "abc"}));
    QVERIFY(h.user.boxes.empty());
    QCOMPARE(CurrentPointer(), Pointer::Arrow);
    QCOMPARE(Harness::LabelText(w, "Label1"), QStringLiteral("2"));
  }

  void viewButtons_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("field");
    const struct {
      const char* window;
      std::initializer_list<int> buttons;
    } views[] = {
        {"Sele", {2}},     {"Quot", {2, 4}},    {"Rnam", {2, 3}}, {"Purg", {2, 4}},
        {"CutC", {2, 4}},  {"Dext", {2, 4}},    {"Unix", {2, 4}}, {"Scop", {2, 4}},
        {"Edits", {2, 4}}, {"AddF", {2, 3, 4}},
    };
    // A view button's index is that of its field plus 2: command1(2) shows Text2(0), command1(3)
    // shows Text2(1) and command1(4) shows Text2(2). Only Rnam and AddF have button 3, since only
    // there is Text2(1) a file name.
    for (const auto& view : views)
      for (int button : view.buttons)
        QTest::addRow("%s command1(%d)", view.window, button)
            << view.window << button << button - 2;
  }
  void viewButtons() {
    QFETCH(QString, window);
    QFETCH(int, button);
    QFETCH(int, field);
    Harness h;
    QWidget* w = OpenFileWindow(h, window);
    QVERIFY(Harness::Find<QPushButton>(w, "command1", button));
    QCOMPARE(Harness::Find<QPushButton>(w, "command1", button)->text(), U("閲覧"));
    // The field's text has to reach the editor unchanged, be it a name with shell characters, an
    // empty text or a blank. The checks for missing names belong to the run button and do not
    // apply here.
    for (const QString& text :
         {QStringLiteral("a.txt; rm -rf ~"), QString(), QStringLiteral(" ")}) {
      Harness::SetField(w, field, text);
      Harness::Press(w, "command1", button);
      QCOMPARE(h.editor.opened.back(), text);
    }
    // One opening for each of the three texts, so a press neither opens twice nor is dropped.
    QCOMPARE(h.editor.opened.size(), size_t(3));
    QVERIFY(h.user.boxes.empty());
    QVERIFY(h.calls.calls().empty());
  }

  void aViewButtonWithoutViewButtonsIsAbsent() {
    Harness h;
    QWidget* sele = OpenFileWindow(h, "Sele");
    // Buttons without a field to show are left out altogether, not just disabled.
    for (int button : {3, 4}) QVERIFY(!Harness::Find<QPushButton>(sele, "command1", button));
    QWidget* purg = OpenFileWindow(h, "Purg");
    QVERIFY(!Harness::Find<QPushButton>(purg, "command1", 3));
  }

  void anEditorThatDoesNotStartIsReported() {
    Harness h;
    // Makes the harness's editor refuse to start. The box is only required to name the file, so
    // its wording may change freely.
    h.editor.starts = false;
    QWidget* w = OpenFileWindow(h, "Sele");
    Harness::Press(w, "command1", 2);
    QCOMPARE(h.user.boxes.size(), size_t(1));
    QVERIFY(h.user.boxes[0].box.text.contains(QStringLiteral("data12.txt")));
  }

  void unixOptionSwitchesTheOutputViewButton() {
    Harness h;
    QWidget* w = OpenFileWindow(h, "Unix");
    auto* view = Harness::Find<QPushButton>(w, "command1", 4);
    QVERIFY(view->isEnabled());
    // OPT(1) is the direction from DOS to Unix. It disables only the view of the output,
    // command1(4); the view of the input stays enabled.
    Harness::Press(w, "OPT", 1);
    QVERIFY(!view->isEnabled());
    QVERIFY(Harness::Find<QPushButton>(w, "command1", 2)->isEnabled());
    Harness::Press(w, "OPT", 0);
    QVERIFY(view->isEnabled());
    // Leaves the window in the state that differs from its presets before closing it; otherwise
    // the checks after reopening would prove nothing.
    Harness::Press(w, "OPT", 1);
    // Reopening starts again with "UNIX -> DOS" and the button enabled.
    Harness::Press(w, "command1", 1);
    QVERIFY(!h.program.windows().Find("Unix"));
    QWidget* again = OpenFileWindow(h, "Unix");
    QVERIFY(again);
    QVERIFY(Harness::Find<QRadioButton>(again, "OPT", 0)->isChecked());
    QVERIFY(Harness::Find<QPushButton>(again, "command1", 4)->isEnabled());
  }

  void closeClosesThisWindowOnly() {
    Harness h;
    QWidget* sele = OpenFileWindow(h, "Sele");
    QWidget* purg = OpenFileWindow(h, "Purg");
    // Typed only so that the reopened window can be told from the old one: it must show its preset
    // and not this name.
    Harness::SetField(sele, 0, QStringLiteral("typed.txt"));
    Harness::Press(sele, "command1", 1);
    // The window is gone from the program's list as soon as the press returns, which is what
    // allows the same name to be opened afresh below.
    QVERIFY(!h.program.windows().Find("Sele"));
    QVERIFY(purg->isVisible());
    QVERIFY(h.program.windows().Find("FileMain"));
    // The next opening starts from the sample values.
    QWidget* again = OpenFileWindow(h, "Sele");
    QCOMPARE(Harness::Find<QLineEdit>(again, "Text2", 0)->text(), QStringLiteral("data12.txt"));
  }

  // The viewer reads its file line by line, Shift-JIS decoded.
  void viewerLines_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    // CR LF and a bare LF both end a line, and the ending of the last line does not start another,
    // so this gives two lines and not three.
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::newRow("LF") << QByteArray("a\nb") << QStringList{"a", "b"};
    QTest::newRow("Shift-JIS") << QByteArray("\x8A\xBF\x8E\x9A\r\n") << QStringList{U("漢字")};
    QTest::newRow("empty lines kept") << QByteArray("\r\n\r\nx\r\n") << QStringList{"", "", "x"};
    // An empty file yields an empty list, which is not the same as the empty optional given for a
    // file that cannot be read.
    QTest::newRow("empty file") << QByteArray() << QStringList{};
  }
  void viewerLines() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QTemporaryDir dir;
    WriteAll(dir.filePath("f.txt"), bytes);
    QCOMPARE(ReadViewerLines(dir.filePath("f.txt"), 100), std::optional<QStringList>(lines));
  }

  void viewerKeepsAtMostItsLimit() {
    QTemporaryDir dir;
    WriteAll(dir.filePath("f.txt"), QByteArray("x\r\n").repeated(50));
    // The file has 50 lines and the limit is 10, so the rest is dropped without an error.
    QCOMPARE(ReadViewerLines(dir.filePath("f.txt"), 10)->size(), 10);
    QVERIFY(!ReadViewerLines(dir.filePath("missing.txt"), 10));
  }

  void viewerPrintsInItsOwnPaintHandler() {
    QTemporaryDir dir;
    WriteAll(dir.filePath("f.txt"), QByteArray("ABCDEFG\r\nHIJKLMN\r\n"));
    Viewer viewer(dir.filePath("f.txt"));
    viewer.show();
    QCOMPARE(viewer.windowTitle(), U("ＳＣＯＰＥＦＩＬＥ　ＶＩＥＷＥＲ"));
    auto* page = viewer.findChild<QWidget*>(QStringLiteral("page"));
    QVERIFY(page);
    // grab() renders the page through its paint handler, so the text must come from there.
    // Anything drawn once from outside would be missing in the second grab.
    const QImage first = page->grab().toImage();
    // Printed text: some pixels differ from the background.
    const QRgb background = first.pixel(first.width() - 1, first.height() - 1);
    // The bottom right pixel is taken as the background, as two short lines do not reach it.
    // Searching the top left quarter is enough and stops at the first pixel that differs.
    bool printed = false;
    for (int y = 0; y < first.height() / 2 && !printed; ++y)
      for (int x = 0; x < first.width() / 2 && !printed; ++x)
        printed = first.pixel(x, y) != background;
    QVERIFY(printed);
    // Painted anew, the text is still there.
    page->update();
    QCOMPARE(page->grab().toImage(), first);
    // "EXIT(&X)" closes the viewer.
    auto* exit = viewer.findChild<QAction*>(QStringLiteral("ee"));
    QVERIFY(exit);
    QCOMPARE(exit->text(), QStringLiteral("EXIT(&X)"));
    // Triggers the menu action itself, so the test does not depend on where the menu is drawn.
    exit->trigger();
    QVERIFY(!viewer.isVisible());
  }

  // ---- The real library through the real table ----

  void realSeleReadsARecord() {
    QTemporaryDir dir;
    const QString file = dir.filePath(U("記録.txt"));
    WriteAll(file, ToShiftJis(U("一行目\r\n日本,abc\r\n")));
    RealHarness h;
    // Opened directly and not through the menu, since neither the caption nor the menu row matters
    // to the real* slots.
    QWidget* w = h.program.windows().Open("Sele");
    Harness::SetField(w, 0, file);
    Harness::SetField(w, 1, QStringLiteral("2"));
    Harness::Press(w, "command1", 0);
    // 8 is the length in CP932 bytes, 4 for the two kanji and 4 for ",abc". In UTF-8 the same text
    // would take 10, so the number also shows the encoding.
    QCOMPARE(Harness::LabelText(w, "Label1"), QStringLiteral("8"));
    QCOMPARE(Harness::LabelText(w, "Label5"), U("日本,abc"));
    // The file has two records, so number 9 lies past its end. The library answers -1, the earlier
    // record stays in Label5, and no box appears.
    Harness::SetField(w, 1, QStringLiteral("9"));
    Harness::Press(w, "command1", 0);
    QCOMPARE(Harness::LabelText(w, "Label1"), QStringLiteral("-1"));
    QCOMPARE(Harness::LabelText(w, "Label5"), U("日本,abc"));
    QVERIFY(h.user.boxes.empty());
  }

  void realEditsReplacesText() {
    QTemporaryDir dir;
    WriteAll(dir.filePath("in.txt"), ToShiftJis(U("価格99円\r\n")));
    RealHarness h;
    QWidget* w = h.program.windows().Open("Edits");
    Harness::SetField(w, 0, dir.filePath("in.txt"));
    Harness::SetField(w, 2, dir.filePath("out.txt"));
    // The search text 99 and the replacement <置換> are not set here; they come from the window's
    // presets, so changing those breaks this test.
    Harness::Press(w, "command1", 0);
    QCOMPARE(Harness::LabelText(w, "Label1"), QStringLiteral("1"));
    QCOMPARE(ReadAll(dir.filePath("out.txt")), ToShiftJis(U("価格<置換>円\r\n")));
  }

  void realPurgDropsARecord() {
    QTemporaryDir dir;
    WriteAll(dir.filePath("in.txt"), QByteArray("r0\r\nr1\r\nr2\r\n"));
    RealHarness h;
    QWidget* w = h.program.windows().Open("Purg");
    Harness::SetField(w, 0, dir.filePath("in.txt"));
    Harness::SetField(w, 2, dir.filePath("out.txt"));
    // Purge counts records from 0, so 1 removes "r1", the second line; SelectFiles counts from 1.
    // The result 2 equals the number of records left.
    Harness::SetField(w, 3, QStringLiteral("1"));
    Harness::Press(w, "command1", 0);
    QCOMPARE(Harness::LabelText(w, "Label1"), QStringLiteral("2"));
    QCOMPARE(ReadAll(dir.filePath("out.txt")), QByteArray("r0\r\nr2\r\n"));
  }

  void realRnamRenames() {
    QTemporaryDir dir;
    WriteAll(dir.filePath("old.txt"), "new content");
    // The target already exists: the rename has to replace its content and remove the old name,
    // and 0 reports success.
    WriteAll(dir.filePath(U("新.txt")), "replaced");
    RealHarness h;
    QWidget* w = h.program.windows().Open("Rnam");
    Harness::SetField(w, 0, dir.filePath("old.txt"));
    Harness::SetField(w, 1, dir.filePath(U("新.txt")));
    Harness::Press(w, "command1", 0);
    QCOMPARE(Harness::LabelText(w, "Label1"), QStringLiteral("0"));
    QCOMPARE(ReadAll(dir.filePath(U("新.txt"))), QByteArray("new content"));
    QVERIFY(!QFile::exists(dir.filePath("old.txt")));
  }

  void realScopShowsTheBoxInTheViewer() {
    QTemporaryDir dir;
    WriteAll(dir.filePath("in.txt"), ToShiftJis(U("0123456789\r\nあいうえお\r\nabcdefghij\r\n")));
    RealHarness h;
    QWidget* w = h.program.windows().Open("Scop");
    Harness::SetField(w, 0, dir.filePath("in.txt"));
    Harness::SetField(w, 2, dir.filePath("box.txt"));
    // Records 0 to 2, bytes 2 to 6, with the end byte left out: offsets 2 to 5 of "0123456789" are
    // "2345", and of "abcdefghij" they are "cdef". In the middle record each kana takes two bytes,
    // so う lies at offsets 4 and 5 and え begins at 6, outside the box. Three records give the
    // result 3.
    Apply(w, {"Text2(3)=0", "Text2(1)=2", "Text2(4)=2", "Text2(5)=6"});
    QStringList seen;
    h.user.whileModal = [&](QDialog& dialog) {
      if (auto* viewer = qobject_cast<Viewer*>(&dialog)) seen = viewer->lines();
    };
    Harness::Press(w, "command1", 0);
    QCOMPARE(Harness::LabelText(w, "Label1"), QStringLiteral("3"));
    // WITHIN leaves out い, which begins exactly at the start byte.
    QCOMPARE(seen, (QStringList{"2345", U("う"), "cdef"}));
    // An empty byte range: nothing written, "参照できませんでした".
    Apply(w, {"Text2(1)=0", "Text2(5)=0"});
    // Start and end are equal, so the window's own check lets the range pass and the library
    // decides. With the end byte left out no byte remains, and it returns 0, which is shown in
    // Label1 and reported in a box.
    Harness::Press(w, "command1", 0);
    QCOMPARE(Harness::LabelText(w, "Label1"), QStringLiteral("0"));
    QCOMPARE(h.user.boxes.size(), size_t(1));
    QCOMPARE(h.user.boxes[0].box.text, U("参照できませんでした"));
  }
};

// The windows are real widgets, so a full QApplication is needed here.
QTEST_MAIN(FileWindowsTest)
#include "filewindows_test.moc"
