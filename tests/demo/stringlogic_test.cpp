// SPDX-License-Identifier: MIT
// The plain logic of the string and numeric windows, without widgets.
#include "stringlogic.h"

#include <QTemporaryDir>
#include <QTest>

using namespace talvixvf;

// Checks the text and file helpers of the string windows directly, mostly table by table: a slot
// ending in _data fills the rows, and Qt Test runs the slot of the same name once per row, where
// QFETCH reads the columns by name and type. A column renamed or retyped in one of the two slots
// must change in the other too. Only the two ReadFirstLine slots touch the file system, inside
// temporary folders that go away with the slot.
class StringLogicTest : public QObject {
  Q_OBJECT

 private slots:
  void caseModeCycle_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("next");
    QTest::addColumn<QString>("nextText");
    QTest::newRow("0 to 1") << 0 << 1 << "大文字変換";
    QTest::newRow("1 to 2") << 1 << 2 << "小文字変換";
    QTest::newRow("2 back to 0") << 2 << 0 << "無指定";
    // A mode outside 0 to 2 falls back to 0 and does not count on to 8.
    QTest::newRow("stray value to 0") << 7 << 0 << "無指定";
  }
  void caseModeCycle() {
    QFETCH(int, mode);
    QFETCH(int, next);
    QFETCH(QString, nextText);
    QCOMPARE(NextCaseMode(mode), next);
    QCOMPARE(CaseModeText(next), nextText);
  }

  void threePressesReturnToStart() {
    int mode = 0;
    for (int press = 0; press < 3; ++press) mode = NextCaseMode(mode);
    QCOMPARE(mode, 0);
    QCOMPARE(CaseModeText(mode), QStringLiteral("無指定"));
  }

  void typesText_data() {
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("text");
    QTest::newRow("text") << 1 << "文字列形式です";
    QTest::newRow("integer") << -1 << "整数文字列です";
    QTest::newRow("decimal") << -2 << "実数値文字列です";
    QTest::newRow("unclassifiable") << -4 << "解析不能です";
    // Values without a text of their own, 0 and -3 here, share the text of -4.
    QTest::newRow("zero") << 0 << "解析不能です";
    QTest::newRow("minus three") << -3 << "解析不能です";
  }
  void typesText() {
    QFETCH(int, result);
    QFETCH(QString, text);
    QCOMPARE(TypesResultText(result), text);
  }

  void existsText_data() {
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("text");
    QTest::newRow("exists") << 0 << "存在します";
    QTest::newRow("missing") << -1 << "存在しません";
    QTest::newRow("one") << 1 << "解析不能です";
    QTest::newRow("minus two") << -2 << "解析不能です";
  }
  void existsText() {
    QFETCH(int, result);
    QFETCH(QString, text);
    QCOMPARE(ExistsResultText(result), text);
  }

  void convertedLine_data() {
    QTest::addColumn<QByteArray>("area");
    QTest::addColumn<QByteArray>("line");
    // The area holds four bytes of text, NULs up to offset 10, then "stale". Only the four bytes
    // before the first NUL may reach the line, followed by CR LF.
    QByteArray stale(256, '\0');
    stale.replace(0, 4, "\xA4\xA2xy");
    stale.replace(10, 5, "stale");
    QTest::newRow("cut at the NUL, stale bytes behind it left out")
        << stale << QByteArray("\xA4\xA2xy\r\n");
    QTest::newRow("empty area") << QByteArray(256, '\0') << QByteArray("\r\n");
    // Without a NUL the whole array is the text, so the three bytes all come out.
    QTest::newRow("no NUL at all") << QByteArray("abc") << QByteArray("abc\r\n");
  }
  void convertedLine() {
    QFETCH(QByteArray, area);
    QFETCH(QByteArray, line);
    QCOMPARE(ConvertedLine(area), line);
  }

  void firstLine_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("cut");
    QTest::newRow("CR LF") << QByteArray("\xA4\xA2\xA4\xA4\r\nsecond\r\n")
                           << QByteArray("\xA4\xA2\xA4\xA4") << false;
    QTest::newRow("LF") << QByteArray("unix\nsecond\n") << QByteArray("unix") << false;
    QTest::newRow("CR") << QByteArray("old\rsecond") << QByteArray("old") << false;
    QTest::newRow("no line end") << QByteArray("only") << QByteArray("only") << false;
    QTest::newRow("empty first line") << QByteArray("\r\nsecond") << QByteArray("") << false;
    QTest::newRow("empty file") << QByteArray() << QByteArray() << false;
    QTest::newRow("EBCDIC bytes kept")
        << QByteArray("\xC1\xC2\x40\xF1\r\n") << QByteArray("\xC1\xC2\x40\xF1") << false;
    // The slot reads with a limit of 10, so 300 bytes give 10 and the cut flag.
    QTest::newRow("long line cut at the limit")
        << QByteArray(300, 'x') << QByteArray(10, 'x') << true;
    // Ten bytes fill the limit exactly and the line end follows, so nothing is lost and cut stays
    // false.
    QTest::newRow("line end just behind the limit") << QByteArray(10, 'y') + "\r\n"
                                                    << QByteArray(10, 'y') << false;
  }
  void firstLine() {
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, line);
    QFETCH(bool, cut);
    QTemporaryDir dir;
    QFile file(dir.filePath("in.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    // Closing flushes the buffered bytes to disk before ReadFirstLine opens the file by name.
    file.close();
    const auto read = ReadFirstLine(file.fileName(), 10);
    QVERIFY(read.has_value());
    QCOMPARE(read->bytes, line);
    QCOMPARE(read->cut, cut);
  }

  // Where a long EUC line may be cut: never inside a character.
  void eucCharacterStart_data() {
    QTest::addColumn<QByteArray>("euc");
    QTest::addColumn<int>("start");
    // One byte for "a", two for the pair and two for the kana led by 8E make 5, the full length,
    // so nothing is held back.
    QTest::newRow("whole characters") << QByteArray("a\xA4\xA2\x8E\xB1") << 5;
    QTest::newRow("a pair cut") << QByteArray("a\xA4\xA2\xA4") << 3;
    QTest::newRow("a half-width kana cut") << QByteArray("\xA4\xA2\x8E") << 2;
    // 8F leads a three-byte character and only two of its bytes are there, so the cut goes back to
    // 1, just behind the "x".
    QTest::newRow("a three-byte character cut") << QByteArray("x\x8F\xB0") << 1;
    QTest::newRow("empty") << QByteArray() << 0;
  }
  void eucCharacterStart() {
    QFETCH(QByteArray, euc);
    QFETCH(int, start);
    QCOMPARE(EucCharacterStart(euc), qsizetype(start));
  }

  // A missing file, a directory and an empty name all give no value, which differs from an empty
  // file: that one gives an empty line.
  void firstLineOfWhatCannotBeRead() {
    QTemporaryDir dir;
    QVERIFY(!ReadFirstLine(dir.filePath("missing.txt"), 10).has_value());
    QVERIFY(!ReadFirstLine(dir.path(), 10).has_value());
    QVERIFY(!ReadFirstLine(QString(), 10).has_value());
  }
};

// No application object is created, so a test that needs widgets cannot be added here.
QTEST_APPLESS_MAIN(StringLogicTest)
#include "stringlogic_test.moc"
