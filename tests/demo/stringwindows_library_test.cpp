// SPDX-License-Identifier: MIT
// The string and numeric windows over the real library through the real
// declaration table.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "codepage.h"
#include "declarations.h"
#include "layout.h"
#include "program.h"
#include "standins.h"

using namespace talvixvf;

namespace {

// Needed where a literal with Japanese text must become a QString explicitly, for instance before
// it is streamed into a column or compared.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// The program over the library file of this build.
struct LibraryProgram {
  RecordingInteraction user;
  RecordingEditor editor;
  // The table gets the library's path from a build definition, so the tests run against the file
  // that definition names.
  LibraryDeclarations calls{{QStringLiteral(TALVIXF_LIBRARY_FILE)}};
  // Declared last because members are built in order of declaration: the three objects it is given
  // must exist first. They are also destroyed after it.
  Program program{calls, user, editor};

  LibraryProgram() { program.RegisterWindows(); }
  // The destructor body runs while the members still exist, so the windows close before the
  // program goes away. The null receiver carries out the deferred deletions waiting for all
  // objects, so a window closed here does not linger into the next row.
  ~LibraryProgram() {
    for (QWidget* window : QApplication::topLevelWidgets()) window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Not copyable: the destructor closes every top-level window of the application, so the end of a
  // copy would close the windows the other object still uses.
  LibraryProgram(const LibraryProgram&) = delete;
  LibraryProgram& operator=(const LibraryProgram&) = delete;

  // Opens a window the way a user does, by pressing its row's CMD button on the StrMain menu, then
  // looks it up by name. Row and name must belong together, such as 1 with S2E; if the button is
  // not found, nothing is pressed and the lookup alone decides the result.
  QWidget* Open(int row, std::string_view window) {
    QWidget* menu = program.windows().Open("StrMain");
    if (auto* button = menu->findChild<QPushButton*>(ControlName("CMD", row))) button->click();
    return program.windows().Find(window);
  }
};

// A fresh folder holding the sample files, made the current directory for
// as long as it lives: the windows' preset names find their files there, and
// what the library writes beside them goes away with it.
struct SampleFolder {
  QTemporaryDir dir;
  // Read before the constructor body changes the directory, so it keeps the folder to go back to.
  QString previous = QDir::currentPath();
  SampleFolder() {
    const QDir samples(QStringLiteral(TALVIXVF_SAMPLES));
    // Only plain files are listed, so a subfolder of the samples would not be copied.
    for (const QString& name : samples.entryList(QDir::Files))
      QFile::copy(samples.filePath(name), dir.filePath(name));
    QDir::setCurrent(dir.path());
  }
  // The body runs before dir is destroyed, so the temporary folder is no longer the current
  // directory when it is removed.
  ~SampleFolder() { QDir::setCurrent(previous); }
  SampleFolder(const SampleFolder&) = delete;
  SampleFolder& operator=(const SampleFolder&) = delete;
};

// Looks a control up by type and by name with its index. A null window and a missing control both
// give null, so callers that use the result at once rely on the control being there.
template <typename T>
T* Find(QWidget* window, std::string_view name, int index = kNoIndex) {
  return window ? window->findChild<T*>(ControlName(name, index)) : nullptr;
}

// A missing label gives a text of its own instead of an empty one. Otherwise a check for an empty
// result, as in sdevOfAMissingFile, would pass on a label that is not there.
QString LabelText(QWidget* window, std::string_view name, int index = kNoIndex) {
  auto* label = Find<QLabel>(window, name, index);
  return label ? label->text() : QStringLiteral("<no label>");
}

}  // namespace

// Runs the windows end to end: a slot opens one from the menu, sets its fields, presses its button
// and compares the labels with what the real library computed. Each slot builds its own
// LibraryProgram, so no window state carries over between rows. Slots that use the preset file
// names, or whose call writes a file, create a SampleFolder first; it outlives the program because
// locals are destroyed in reverse order. An empty p.user.boxes shows that no message box was asked
// for.
class StringWindowsLibraryTest : public QObject {
  Q_OBJECT

 private slots:
  // Func4 (1) on its sample text and on texts of our own.
  void func4Extract_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("blank");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("result");
    const QString sample = "aaa,www,ddd,ffffff,gg,hhhh,jj,kkk";
    QTest::newRow("sample, field 2") << sample << false << "2"
                                     << "www"
                                     << "0";
    QTest::newRow("sample, field 8") << sample << false << "8"
                                     << "kkk"
                                     << "0";
    // An emptied field sends 0, and the library answers with the first field, "aaa", and 0 for
    // success.
    QTest::newRow("emptied: field 0 reads as 1") << sample << false << ""
                                                 << "aaa"
                                                 << "0";
    // The sample has eight fields, so asking for the ninth gives an empty text and the return
    // value 1.
    QTest::newRow("no field 9") << sample << false << "9"
                                << ""
                                << "1";
    // The blanks around the field are dropped, while the full-width space inside it stays.
    QTest::newRow("comma field trimmed") << U("DD, A　A ,CC") << false << "2" << U("A　A") << "0";
    // With the blank as separator, leading blanks and runs of blanks make no empty fields: "three"
    // is the third field although three blanks stand before it.
    QTest::newRow("blank fields") << "  one two   three " << true << "3"
                                  << "three"
                                  << "0";
    QTest::newRow("Shift-JIS field") << U("日本,東京都,大阪") << false << "2" << U("東京都") << "0";
  }
  void func4Extract() {
    QFETCH(QString, text);
    QFETCH(bool, blank);
    QFETCH(QString, number);
    QFETCH(QString, field);
    QFETCH(QString, result);
    LibraryProgram p;
    QWidget* func4 = p.Open(0, "Func4");
    QVERIFY(func4);
    Find<QLineEdit>(func4, "Text1")->setText(text);
    // The separator is chosen before Text2 changes, because choosing it does not run the section;
    // the next change of Text2 picks it up.
    if (blank) Find<QRadioButton>(func4, "OPT", 1)->click();
    // A change of Text2 runs the section; the sample already holds "2".
    auto* numberField = Find<QLineEdit>(func4, "Text2");
    // QLineEdit reports a change only when the text differs. Setting "-" first makes sure that the
    // row with "2" is a change as well.
    numberField->setText("-");
    numberField->setText(number);
    QCOMPARE(LabelText(func4, "Label1"), field);
    QCOMPARE(LabelText(func4, "Label3"), result);
    QVERIFY(p.user.boxes.empty());
  }

  // A field longer than the 256-byte area: the call stays inside its
  // buffer, and the window shows the area's 256 bytes.
  // The area is sized from the text, so a field longer than 256 bytes comes
  // back whole.
  void func4ExtractOfAFieldLongerThan256BytesIsWhole() {
    LibraryProgram p;
    QWidget* func4 = p.Open(0, "Func4");
    Find<QLineEdit>(func4, "Text1")->setText(QString(700, QLatin1Char('x')) + ",y");
    // The preset is "2", so this is a change and runs the section on the long text set above.
    Find<QLineEdit>(func4, "Text2")->setText("1");
    QCOMPARE(LabelText(func4, "Label1"), QString(700, QLatin1Char('x')));
    QCOMPARE(LabelText(func4, "Label3"), "0");
  }

  // Each window run once on the values it opens with, over the sample files.
  void presets_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("shown");  // "control(index)=text"
    // 54 is the length in EUC bytes: the preset text has 20 ASCII characters at one byte and 17
    // others at two, the half-width kana among them.
    QTest::newRow("S2E") << 1 << "S2E" << QStringList{"Label3=54"};
    QTest::newRow("E2S") << 2 << "E2S"
                         << QStringList{U("Label1=ＥＵＣの文字列です。ｶﾀｶﾅとABC123"), "Label3=32"};
    // The 36 characters of the ASCII text, blanks and brackets included, give the 36 in Label3.
    QTest::newRow("E2A") << 3 << "E2A"
                         << QStringList{"Label1=HELLO, EBCDIC WORLD! abc 1995 (TEST)", "Label3=36"};
    QTest::newRow("EXIS") << 5 << "EXIS" << QStringList{"Label3(0)=0", U("Label3(1)=存在します")};
    // TYP opens with -12.34 behind some blanks; they do not stop it from counting as a decimal
    // number.
    QTest::newRow("TYP") << 4 << "TYP"
                         << QStringList{"Label3(0)=-2", U("Label3(1)=実数値文字列です")};
    // The eight preset values add up to 251.60, so the average is 31.45. The last label holds each
    // value's share in percent: 22 / 251.60 gives 8.744.
    QTest::newRow("STAT") << 6 << "STAT"
                          << QStringList{
                                 "Label3(0)=0",
                                 "Label3(1)=75.00",
                                 "Label3(2)=0.10",
                                 "Label3(3)=31.45",
                                 "Label3(4)=251.60",
                                 "Label3(5)=8.744,17.488,4.769,3.180,9.738,26.232,29.809,0.040"};
    QTest::newRow("Sdev") << 7 << "Sdev"
                          << QStringList{"Label3(0)=8", "Label3(1)=14.125", "Label3(2)=3.370"};
  }
  void presets() {
    QFETCH(int, row);
    QFETCH(QString, window);
    QFETCH(QStringList, shown);
    SampleFolder folder;
    LibraryProgram p;
    QWidget* opened = p.Open(row, window.toStdString());
    QVERIFY(opened);
    Find<QPushButton>(opened, "CMD")->click();
    for (const QString& expected : shown) {
      // The text is split at the first "=", so a label text with an "=" of its own would still
      // compare whole. The left part, such as Label3(1), is already the control's full name and
      // needs no ControlName.
      const qsizetype equals = expected.indexOf(QLatin1Char('='));
      const QString control = expected.left(equals);
      auto* label = opened->findChild<QLabel*>(control);
      QVERIFY2(label, qPrintable(control));
      // The control's name is put on both sides so that a failure says which label differs.
      QCOMPARE(control + QLatin1Char('=') + label->text(), expected);
    }
    QVERIFY(p.user.boxes.empty());
  }

  // S2E writes its EUC line; E2S reads it back into the text S2E was given.
  void s2eThenE2S() {
    SampleFolder folder;
    LibraryProgram p;
    QWidget* s2e = p.Open(1, "S2E");
    // Read before the run, because the text is what E2S must give back at the end.
    const QString text = Find<QLineEdit>(s2e, "Text1", 0)->text();
    Find<QPushButton>(s2e, "CMD")->click();
    QFile file(QStringLiteral("EUC2.TXT"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    // Label3 counts the converted bytes alone; the file has two more for CR LF, so 54 in the label
    // means 56 in the file.
    QCOMPARE(written.size(), LabelText(s2e, "Label3").toInt() + 2);
    QVERIFY(written.endsWith("\r\n"));
    // No byte from behind the end of the converted text may get into the file.
    QVERIFY(!written.contains('\0'));
    QVERIFY(written.startsWith("ABCD1234\xA4\xA2\xA4\xA4"));  // "あい" in EUC

    QWidget* e2s = p.Open(2, "E2S");
    // The name is relative, so E2S finds the file S2E has just written to the current directory.
    Find<QLineEdit>(e2s, "Text1")->setText("EUC2.TXT");
    Find<QPushButton>(e2s, "CMD")->click();
    QCOMPARE(LabelText(e2s, "Label1"), text);
    QVERIFY(p.user.boxes.empty());
  }

  // A text of 400 EUC bytes: the file and the label agree, and the way back
  // gives the whole text.
  void s2eOfALongTextWritesItWhole() {
    SampleFolder folder;
    LibraryProgram p;
    QWidget* s2e = p.Open(1, "S2E");
    const QString text = QString(200, QChar(0x3042));  // あ
    // 200 characters at two bytes each give the 400 that both windows must show, more than a
    // 256-byte area could hold.
    Find<QLineEdit>(s2e, "Text1", 0)->setText(text);
    Find<QPushButton>(s2e, "CMD")->click();
    QCOMPARE(LabelText(s2e, "Label3"), "400");
    QFile file(QStringLiteral("EUC2.TXT"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("\xA4\xA2").repeated(200) + "\r\n");
    QWidget* e2s = p.Open(2, "E2S");
    Find<QLineEdit>(e2s, "Text1")->setText("EUC2.TXT");
    Find<QPushButton>(e2s, "CMD")->click();
    QCOMPARE(LabelText(e2s, "Label1"), text);
    QCOMPARE(LabelText(e2s, "Label3"), "400");
    QVERIFY(p.user.boxes.empty());
  }

  // A first line longer than E2S converts is cut between two characters,
  // and the window says so.
  void e2sOfAHugeFirstLineSaysItWasCut() {
    SampleFolder folder;
    {
      QFile file(QStringLiteral("huge.txt"));
      QVERIFY(file.open(QIODevice::WriteOnly));
      // The line has 1 + 2 * 40000 = 80001 bytes. The single "x" in front puts the pairs at odd
      // offsets, so a cut at an even length would split one. The inner block closes the file
      // before E2S reads it.
      file.write("x" + QByteArray("\xA4\xA2").repeated(40000) + "\n");
    }
    LibraryProgram p;
    QWidget* e2s = p.Open(2, "E2S");
    Find<QLineEdit>(e2s, "Text1")->setText("huge.txt");
    Find<QPushButton>(e2s, "CMD")->click();
    // One "x" and 32767 pairs make 1 + 65534 = 65535 bytes, the figure the message must name.
    QCOMPARE(LabelText(e2s, "Label1"), 'x' + QString(32767, QChar(0x3042)));
    QCOMPARE(p.user.boxes.size(), size_t(1));
    QVERIFY(p.user.boxes[0].box.text.contains("65535"));
  }

  // Func4 (2) to (4) on their preset values.
  void func4Sections_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("modePresses");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("value");
    // kNoIndex stands for the entryname section, whose button has no index; 0 and 1 are the two
    // Command2 buttons.
    QTest::newRow("entryname as is") << "CMD" << kNoIndex << 0 << "test.inf"
                                     << "8";
    QTest::newRow("entryname upper") << "CMD" << kNoIndex << 1 << "TEST.INF"
                                     << "8";
    QTest::newRow("entryname lower") << "CMD" << kNoIndex << 2 << "test.inf"
                                     << "8";
    // The 31 is the length of everything behind the first comma of the preset text.
    QTest::newRow("after") << "Command2" << 0 << 0 << "BBBB,CCCCC,FFFFF+dddddd-GGGGGGG"
                           << "31";
    // Two characters but the value 4: the library counts bytes, and each of them takes two in
    // Shift-JIS.
    QTest::newRow("before") << "Command2" << 1 << 0 << U("芦葉") << "4";
  }
  void func4Sections() {
    QFETCH(QString, button);
    QFETCH(int, index);
    QFETCH(int, modePresses);
    QFETCH(QString, result);
    QFETCH(QString, value);
    LibraryProgram p;
    QWidget* func4 = p.Open(0, "Func4");
    // The mode is only stored by these presses; it takes effect when the section's own button is
    // pressed below.
    for (int i = 0; i < modePresses; ++i) Find<QPushButton>(func4, "Command1")->click();
    Find<QPushButton>(func4, button.toStdString(), index)->click();
    // The entryname section shows its result in labels, while the other two show theirs in Text6
    // fields with the section's index.
    if (index == kNoIndex) {
      QCOMPARE(LabelText(func4, "Label5"), result);
      QCOMPARE(LabelText(func4, "Label7"), value);
    } else {
      QCOMPARE(Find<QLineEdit>(func4, "Text6", index)->text(), result);
      QCOMPARE(LabelText(func4, index == 0 ? "Label8" : "Label9"), value);
    }
  }

  // TYP follows every edit of its field.
  void typWhileTyping_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("text") << "abc"
                          << "1" << U("文字列形式です");
    QTest::newRow("integer") << " 12 "
                             << "-1" << U("整数文字列です");
    // A blank between the digits does not turn the number into text.
    QTest::newRow("blank inside an integer") << "12 34"
                                             << "-1" << U("整数文字列です");
    QTest::newRow("decimal") << "1.5"
                             << "-2" << U("実数値文字列です");
    // Full-width digits count as text, not as a number.
    QTest::newRow("full-width digits") << U("１２３４") << "1" << U("文字列形式です");
    QTest::newRow("empty") << ""
                           << "-4" << U("解析不能です");
  }
  void typWhileTyping() {
    QFETCH(QString, typed);
    QFETCH(QString, value);
    QFETCH(QString, text);
    LibraryProgram p;
    QWidget* typ = p.Open(4, "TYP");
    // No button is pressed: setting the field is enough to call the library. Each row differs from
    // the preset, so the change is reported.
    Find<QLineEdit>(typ, "Text1", 0)->setText(typed);
    QCOMPARE(LabelText(typ, "Label3", 0), value);
    QCOMPARE(LabelText(typ, "Label3", 1), text);
  }

  void stat_data() {
    QTest::addColumn<QString>("values");
    QTest::addColumn<int>("option");
    QTest::addColumn<QStringList>("shown");  // Label3(0) to Label3(5)
    // The total is 10, so the average is 2.50 and the shares are 10, 20, 30 and 40 percent.
    QTest::newRow("comma") << "1,2,3,4" << 0
                           << QStringList{"0",    "4.00",  "1.00",
                                          "2.50", "10.00", "10.000,20.000,30.000,40.000"};
    // The shares come back separated by blanks too, since the chosen separator also applies to the
    // output.
    QTest::newRow("blank") << "  1 2   3 4 " << 1
                           << QStringList{"0",    "4.00",  "1.00",
                                          "2.50", "10.00", "10.000 20.000 30.000 40.000"};
    // With a total of 0 no shares can be computed: the call returns -1 and the other five labels
    // stay empty.
    QTest::newRow("total zero") << "0,0" << 0 << QStringList{"-1", "", "", "", "", ""};
  }
  void stat() {
    QFETCH(QString, values);
    QFETCH(int, option);
    QFETCH(QStringList, shown);
    SampleFolder folder;  // Statistic logs into the current directory
    LibraryProgram p;
    QWidget* stat = p.Open(6, "STAT");
    Find<QLineEdit>(stat, "Text1", 0)->setText(values);
    Find<QRadioButton>(stat, "Option1", option)->click();
    Find<QPushButton>(stat, "CMD")->click();
    for (int i = 0; i < 6; ++i) QCOMPARE(LabelText(stat, "Label3", i), shown[i]);
  }

  // A file that does not exist is no error box here: the count label shows 0 and both figures stay
  // empty.
  void sdevOfAMissingFile() {
    SampleFolder folder;
    LibraryProgram p;
    QWidget* sdev = p.Open(7, "Sdev");
    Find<QLineEdit>(sdev, "Text2", 0)->setText("missing.txt");
    Find<QPushButton>(sdev, "CMD")->click();
    QCOMPARE(LabelText(sdev, "Label3", 0), "0");
    QCOMPARE(LabelText(sdev, "Label3", 1), "");
    QCOMPARE(LabelText(sdev, "Label3", 2), "");
    QVERIFY(p.user.boxes.empty());
  }

  void exis_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("text");
    QTest::newRow("file as a file") << "data1.txt" << 0 << "0" << U("存在します");
    // The kind must match as well as the name: an existing file asked for as a directory counts as
    // missing, and the other way round.
    QTest::newRow("file as a directory") << "data1.txt" << 1 << "-1" << U("存在しません");
    QTest::newRow("directory as a directory") << U("資料") << 1 << "0" << U("存在します");
    QTest::newRow("directory as a file") << U("資料") << 0 << "-1" << U("存在しません");
    QTest::newRow("missing") << "missing.txt" << 0 << "-1" << U("存在しません");
  }
  void exis() {
    QFETCH(QString, name);
    QFETCH(int, option);
    QFETCH(QString, result);
    QFETCH(QString, text);
    QTemporaryDir dir;
    QFile file(dir.filePath("data1.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("1\r\n");
    file.close();
    QVERIFY(QDir(dir.path()).mkdir(U("資料")));
    LibraryProgram p;
    QWidget* exis = p.Open(5, "EXIS");
    QVERIFY(exis);
    // The full path is typed, so this slot does not depend on the current directory.
    Find<QLineEdit>(exis, "Text1", 0)->setText(dir.filePath(name));
    Find<QRadioButton>(exis, "Option1", option)->click();
    Find<QPushButton>(exis, "CMD")->click();
    QCOMPARE(LabelText(exis, "Label3", 0), result);
    QCOMPARE(LabelText(exis, "Label3", 1), text);
  }
};

// Creates the QApplication that the widgets need before the slots run.
QTEST_MAIN(StringWindowsLibraryTest)
#include "stringwindows_library_test.moc"
