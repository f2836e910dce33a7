// SPDX-License-Identifier: MIT
// Screen measures, message texts and the text editor.
#include "platform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace talvixvf;

namespace {

void MakeProgram(const QString& path, const QByteArray& script = "#!/bin/sh\n") {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(script);
  file.close();
  QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

}  // namespace

class PlatformTest : public QObject {
  Q_OBJECT
 private slots:
  void twips_data() {
    QTest::addColumn<int>("twips");
    QTest::addColumn<double>("dpi");
    QTest::addColumn<int>("pixels");
    QTest::newRow("15 twips a pixel") << 15 << 96.0 << 1;
    QTest::newRow("a window width") << 5175 << 96.0 << 345;
    QTest::newRow("rounded") << 22 << 96.0 << 1;
    QTest::newRow("rounded up") << 23 << 96.0 << 2;
    QTest::newRow("scaled with the dpi") << 1440 << 192.0 << 192;
    QTest::newRow("120 dpi") << 1440 << 120.0 << 120;
    QTest::newRow("negative top") << -180 << 96.0 << -12;
  }
  void twips() {
    QFETCH(int, twips);
    QFETCH(double, dpi);
    QFETCH(int, pixels);
    QCOMPARE(TwipsToPixels(twips, dpi), pixels);
  }

  void messageLinesBreakAtEachCarriageReturn() {
    QCOMPARE(MessageDisplayText(QStringLiteral("a\r\rb\r")), QStringLiteral("a\n\nb\n"));
    QCOMPARE(MessageDisplayText(QStringLiteral("a\r\nb")), QStringLiteral("a\nb"));
  }

  void programFontFallsBackToAJapaneseFont() {
    const QFont font = ProgramFont(12.75);
    QCOMPARE(font.families().value(0), QString::fromUtf8("ＭＳ ゴシック"));
    QVERIFY(font.families().contains(QStringLiteral("IPAGothic")));
    QCOMPARE(font.pointSizeF(), 12.75);
  }

  void editorSearchOrder_data() {
    QTest::addColumn<QStringList>("programs");  // on the search path
    QTest::addColumn<QString>("visual");
    QTest::addColumn<QString>("editor");
    QTest::addColumn<bool>("withFile");
    QTest::addColumn<QString>("expected");  // program name, or empty for none
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("a desktop editor first") << QStringList{"gedit", "mousepad", "xdg-open"} << "vi"
                                            << "" << true << "mousepad" << QStringList{};
    QTest::newRow("then VISUAL with its options")
        << QStringList{"xdg-open", "myedit"} << "myedit -n"
        << "" << true << "myedit" << QStringList{"-n"};
    QTest::newRow("then EDITOR") << QStringList{"xdg-open", "other"} << ""
                                 << "other" << true << "other" << QStringList{};
    QTest::newRow("VISUAL not installed falls to EDITOR")
        << QStringList{"other"} << "missing"
        << "other" << true << "other" << QStringList{};
    QTest::newRow("then xdg-open for a file") << QStringList{"xdg-open"} << ""
                                              << "" << true << "xdg-open" << QStringList{};
    QTest::newRow("xdg-open cannot open no file") << QStringList{"xdg-open"} << ""
                                                  << "" << false << "" << QStringList{};
    QTest::newRow("nothing") << QStringList{} << ""
                             << "" << true << "" << QStringList{};
  }
  void editorSearchOrder() {
    QFETCH(QStringList, programs);
    QFETCH(QString, visual);
    QFETCH(QString, editor);
    QFETCH(bool, withFile);
    QFETCH(QString, expected);
    QFETCH(QStringList, arguments);
    QTemporaryDir bin;
    for (const QString& program : programs) MakeProgram(bin.filePath(program));
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), bin.path());
    if (!visual.isEmpty()) env.insert(QStringLiteral("VISUAL"), visual);
    if (!editor.isEmpty()) env.insert(QStringLiteral("EDITOR"), editor);
    const auto found = FindTextEditor(env, withFile);
    if (expected.isEmpty()) {
      QVERIFY(!found);
      return;
    }
    QVERIFY(found);
    QCOMPARE(found->program, bin.filePath(expected));
    QCOMPARE(found->arguments, arguments);
  }

  void editorArguments_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("a name") << "data1.txt" << QStringList{"-n", "data1.txt"};
    QTest::newRow("shell syntax is one argument")
        << "a.txt; rm -rf ~" << QStringList{"-n", "a.txt; rm -rf ~"};
    QTest::newRow("an empty field opens no file") << "" << QStringList{"-n"};
    QTest::newRow("blanks are a name") << "  " << QStringList{"-n", "  "};
    QTest::newRow("a name like an option") << "-c" << QStringList{"-n", "./-c"};
    QTest::newRow("a name like an editor command")
        << "+!rm -rf ~" << QStringList{"-n", "./+!rm -rf ~"};
    QTest::newRow("a dash inside a name") << "a-b.txt" << QStringList{"-n", "a-b.txt"};
    QTest::newRow("an absolute name") << "/tmp/-x" << QStringList{"-n", "/tmp/-x"};
  }
  void editorArguments() {
    QFETCH(QString, file);
    QFETCH(QStringList, arguments);
    QCOMPARE(EditorArguments({QStringLiteral("/usr/bin/ed"), {QStringLiteral("-n")}}, file),
             arguments);
  }

  // The editor really started: a stand-in editor writes each argument it
  // received on a line of its own.
  void theEditorReceivesShellSyntaxAsOneArgument() {
    QTemporaryDir dir;
    const QString editor = dir.filePath("editor");
    const QString record = dir.filePath("received");
    MakeProgram(editor, "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"" +
                            QFile::encodeName(record) + ".part\"\nmv \"" +
                            QFile::encodeName(record) + ".part\" \"" + QFile::encodeName(record) +
                            "\"\n");
    DesktopEditor launcher(EditorCommand{editor, {}});
    QVERIFY(launcher.Open(QStringLiteral("a.txt; rm -rf ~ $(touch pwned) `id` | cat &")));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 20000);
    QFile file(record);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("[a.txt; rm -rf ~ $(touch pwned) `id` | cat &]\n"));
    QVERIFY(!QFile::exists(QStringLiteral("pwned")));
  }

  void anEditorThatCannotStartIsAFailure() {
    DesktopEditor launcher(EditorCommand{QStringLiteral("/nonexistent/editor"), {}});
    QVERIFY(!launcher.Open(QStringLiteral("a.txt")));
  }
};

QTEST_MAIN(PlatformTest)
#include "platform_test.moc"
