// SPDX-License-Identifier: MIT
// Screen measures, message texts and the text editor.
#include "platform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "messagebox.h"

using namespace talvixvf;

namespace {

// Writes a script and marks it executable for its owner. The file is closed before anything runs
// it, as a file still open for writing may be refused for execution. QVERIFY leaves only this
// helper when it fails: the failure is recorded, but the calling test goes on.
void MakeProgram(const QString& path, const QByteArray& script = "#!/bin/sh\n") {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(script);
  file.close();
  QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

}  // namespace

// Covers the path to the user's editor in three stages: ChosenEditor picks a command from an
// environment, EditorArguments builds its argument list, and DesktopEditor starts it. The first
// two are checked on values alone, through rows of a _data slot; only the last slots try to start
// a process.
class PlatformTest : public QObject {
  Q_OBJECT
 private slots:
  void twips_data() {
    QTest::addColumn<int>("twips");
    QTest::addColumn<double>("dpi");
    QTest::addColumn<int>("pixels");
    QTest::newRow("15 twips a pixel") << 15 << 96.0 << 1;
    // An inch is 1440 twips, so at 96 dpi a pixel is 15 twips and 5175 / 15 = 345.
    QTest::newRow("a window width") << 5175 << 96.0 << 345;
    QTest::newRow("rounded") << 22 << 96.0 << 1;
    // 22 / 15 is about 1.47 and gives 1, 23 / 15 is about 1.53 and gives 2: the two rows together
    // rule out both cutting off and always rounding up.
    QTest::newRow("rounded up") << 23 << 96.0 << 2;
    QTest::newRow("scaled with the dpi") << 1440 << 192.0 << 192;
    QTest::newRow("120 dpi") << 1440 << 120.0 << 120;
    // Positions may be negative: -180 / 15 is exactly -12, so the sign must survive the
    // conversion.
    QTest::newRow("negative top") << -180 << 96.0 << -12;
  }
  void twips() {
    QFETCH(int, twips);
    QFETCH(double, dpi);
    QFETCH(int, pixels);
    QCOMPARE(TwipsToPixels(twips, dpi), pixels);
  }

  void messageLinesBreakAtEachCarriageReturn() {
    // A carriage return ends a line even when nothing follows: the doubled one leaves an empty
    // line between a and b, and the last one leaves an empty line at the end.
    QCOMPARE(MessageDialog({QStringLiteral("a\r\rb\r")}).shownLines(),
             (QStringList{"a", "", "b", ""}));
    // A carriage return with a line feed is one break, not two; otherwise an empty line would
    // stand between a and b.
    QCOMPARE(MessageDialog({QStringLiteral("a\r\nb")}).shownLines(), (QStringList{"a", "b"}));
  }

  void programFontFallsBackToAJapaneseFont() {
    const QFont font = ProgramFont(12.75);
    // value(0) gives an empty string for an empty list, so a font without families fails the
    // comparison instead of reading out of range.
    QCOMPARE(font.families().value(0), QString::fromUtf8("ＭＳ ゴシック"));
    QVERIFY(font.families().contains(QStringLiteral("IPAGothic")));
    QCOMPARE(font.pointSizeF(), 12.75);
  }

  // Only an editor the user chose is used: a desktop editor merely
  // installed is not.
  // clang-format off
  void chosenEditor_data() {
    QTest::addColumn<QStringList>("programs");  // on the search path
    QTest::addColumn<QString>("visual");
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("expected");  // program name, or empty for none
    QTest::addColumn<QStringList>("arguments");
    // The value of VISUAL is split into a program and its options: "myedit -n" becomes myedit with
    // the one argument -n.
    QTest::newRow("VISUAL with its options")
        << QStringList{"gedit", "myedit"} << "myedit -n" << "other" << "myedit"
        << QStringList{"-n"};
    QTest::newRow("then EDITOR") << QStringList{"gedit", "other"} << ""
                                 << "other" << "other" << QStringList{};
    QTest::newRow("VISUAL not installed falls to EDITOR")
        << QStringList{"other"} << "missing"
        << "other" << "other" << QStringList{};
    QTest::newRow("a desktop editor is no choice")
        << QStringList{"gedit", "mousepad", "xdg-open"} << "" << "" << "" << QStringList{};
    QTest::newRow("nothing") << QStringList{} << "" << "" << "" << QStringList{};
  }
  // clang-format on
  void chosenEditor() {
    QFETCH(QStringList, programs);
    QFETCH(QString, visual);
    QFETCH(QString, editor);
    QFETCH(QString, expected);
    QFETCH(QStringList, arguments);
    QTemporaryDir bin;
    for (const QString& program : programs) MakeProgram(bin.filePath(program));
    // The environment starts empty, so PATH, VISUAL and EDITOR of the machine running the test
    // cannot change the result.
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), bin.path());
    // An empty column leaves the variable unset rather than setting it to an empty text.
    if (!visual.isEmpty()) env.insert(QStringLiteral("VISUAL"), visual);
    if (!editor.isEmpty()) env.insert(QStringLiteral("EDITOR"), editor);
    const auto found = ChosenEditor(env);
    if (expected.isEmpty()) {
      QVERIFY(!found);
      // Rows that expect no editor must stop here, as the lines below dereference the result.
      return;
    }
    QVERIFY(found);
    // The program is expected with its full path in the search folder, not as the bare name given
    // in the variable.
    QCOMPARE(found->program, bin.filePath(expected));
    QCOMPARE(found->arguments, arguments);
  }

  void editorArguments_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("a name") << "data1.txt" << QStringList{"-n", "data1.txt"};
    // The name stays one element of the list, blanks and semicolon included; it is neither split
    // nor quoted.
    QTest::newRow("shell syntax is one argument")
        << "a.txt; rm -rf ~" << QStringList{"-n", "a.txt; rm -rf ~"};
    QTest::newRow("an empty field opens no file") << "" << QStringList{"-n"};
    QTest::newRow("blanks are a name") << "  " << QStringList{"-n", "  "};
    // A leading dash would make the editor read the name as an option. With "./" in front it still
    // names the same file in the current folder. The next row asks the same for a leading plus
    // sign.
    QTest::newRow("a name like an option") << "-c" << QStringList{"-n", "./-c"};
    QTest::newRow("a name like an editor command")
        << "+!rm -rf ~" << QStringList{"-n", "./+!rm -rf ~"};
    QTest::newRow("a dash inside a name") << "a-b.txt" << QStringList{"-n", "a-b.txt"};
    // Only the start of the whole text matters: this one begins with a slash, so the dash after
    // the last slash needs no prefix.
    QTest::newRow("an absolute name") << "/tmp/-x" << QStringList{"-n", "/tmp/-x"};
  }
  void editorArguments() {
    QFETCH(QString, file);
    QFETCH(QStringList, arguments);
    QCOMPARE(EditorArguments({QStringLiteral("/usr/bin/ed"), {QStringLiteral("-n")}}, file,
                             Encoding::ShiftJis),
             arguments);
  }

  // Editors known to take an encoding get it before the file.
  // clang-format off
  void editorEncodingOptions_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QStringList>("arguments");
    // The encoding travels through the table as an int and is cast back in the test.
    const int sjis = int(Encoding::ShiftJis), euc = int(Encoding::EucJp),
              utf8 = int(Encoding::Utf8);
    QTest::newRow("gedit") << "/usr/bin/gedit" << sjis
                           << QStringList{"--encoding=SHIFT_JIS", "./-a"};
    QTest::newRow("mousepad") << "/usr/bin/mousepad" << euc
                              << QStringList{"--encoding=EUC-JP", "./-a"};
    // Here the option and its value are two arguments, where gedit takes one joined by an equals
    // sign. The program is also given without a folder.
    QTest::newRow("kate") << "kate" << sjis << QStringList{"--encoding", "Shift-JIS", "./-a"};
    QTest::newRow("vim") << "/usr/bin/vim" << euc
                         << QStringList{"--cmd", "set fileencodings=euc-jp", "./-a"};
    QTest::newRow("emacs") << "/usr/bin/emacs" << utf8
                           << QStringList{"--eval", "(setq coding-system-for-read 'utf-8)",
                                          "./-a"};
    QTest::newRow("another editor") << "/usr/bin/nano" << sjis << QStringList{"./-a"};
  }
  // clang-format on
  void editorEncodingOptions() {
    QFETCH(QString, program);
    QFETCH(int, encoding);
    QFETCH(QStringList, arguments);
    // The file is "-a" in each row, so the "./" prefix is checked together with the encoding
    // options.
    QCOMPARE(EditorArguments({program, {}}, QStringLiteral("-a"), Encoding(encoding)), arguments);
  }

  // The editor really started: a stand-in editor writes each argument it
  // received on a line of its own.
  void theEditorReceivesShellSyntaxAsOneArgument() {
    QTemporaryDir dir;
    const QString editor = dir.filePath("editor");
    const QString record = dir.filePath("received");
    // The script writes to a ".part" file and renames it when done. The record therefore appears
    // under its final name only when complete, and the wait below cannot read half of it.
    MakeProgram(editor, "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"" +
                            QFile::encodeName(record) + ".part\"\nmv \"" +
                            QFile::encodeName(record) + ".part\" \"" + QFile::encodeName(record) +
                            "\"\n");
    DesktopEditor launcher(EditorCommand{editor, {}});
    // If a shell took part, this name would be split at the blanks and its substitutions would be
    // run.
    QVERIFY(launcher.Open(QStringLiteral("a.txt; rm -rf ~ $(touch pwned) `id` | cat &")));
    // The editor is a separate process, so its record is polled for, up to 20 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 20000);
    QFile file(record);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The brackets mark where an argument begins and ends: a single bracketed line means a single
    // argument, unchanged.
    QCOMPARE(file.readAll(), QByteArray("[a.txt; rm -rf ~ $(touch pwned) `id` | cat &]\n"));
    QVERIFY(!QFile::exists(QStringLiteral("pwned")));
  }

  void anEditorThatCannotStartIsAFailure() {
    // No such program exists, so the start itself fails and Open must report false.
    DesktopEditor launcher(EditorCommand{QStringLiteral("/nonexistent/editor"), {}});
    QVERIFY(!launcher.Open(QStringLiteral("a.txt")));
  }
};

QTEST_MAIN(PlatformTest)
#include "platform_test.moc"
