// SPDX-License-Identifier: MIT
// Texts crossing into the library as CP932, and areas read back.
#include "codepage.h"

#include <QTest>

using namespace talvixvf;

// Pins the conversions between QString and CP932 bytes in both directions, and how text is read
// out of a fixed-size area. The table-driven slots take their rows from the matching _data slot,
// which Qt Test runs first. A character without a code becomes a question mark, and bytes that
// cannot be decoded become U+FFFD.
class CodepageTest : public QObject {
  Q_OBJECT
 private slots:
  void toShiftJis_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ascii") << "abc,123" << QByteArray("abc,123");
    QTest::newRow("hiragana") << QString::fromUtf8("あい") << QByteArray("\x82\xA0\x82\xA2");
    QTest::newRow("half-width katakana") << QString::fromUtf8("ｱｲ") << QByteArray("\xB1\xB2");
    QTest::newRow("full-width blank") << QString::fromUtf8("　") << QByteArray("\x81\x40");
    QTest::newRow("kanji") << QString::fromUtf8("置換") << QByteArray("\x92\x75\x8A\xB7");
    QTest::newRow("yen sign of the keyboard stays a backslash")
        << "c:\\dat" << QByteArray("c:\\dat");
    QTest::newRow("hangul lacks a code") << QString::fromUtf8("a한b") << QByteArray("a?b");
    // The emoji is a surrogate pair, two QChars, yet one question mark is expected: replacement
    // counts characters, not UTF-16 units.
    QTest::newRow("emoji lacks a code") << QString::fromUtf8("😀x") << QByteArray("?x");
    QTest::newRow("empty") << "" << QByteArray();
  }
  void toShiftJis() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(ToShiftJis(text), bytes);
  }

  void fromShiftJis_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("kana and kanji")
        << QByteArray("\x82\xA0\xB1\x8A\xBF") << QString::fromUtf8("あｱ漢");
    QTest::newRow("lead byte at the end")
        << QByteArray("a\x82") << QString::fromUtf8("a\xEF\xBF\xBD");
    // 0x20 cannot be a trail byte, so only 0x82 is replaced; the blank is then decoded as itself.
    QTest::newRow("not a trail byte")
        << QByteArray("\x82\x20z") << QString::fromUtf8("\xEF\xBF\xBD z");
  }
  void fromShiftJis() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(FromShiftJis(bytes), text);
  }

  void areaStopsAtTheFirstNul() {
    QByteArray area(256, '\0');
    area.replace(0, 5, QByteArray("\x82\xA0xy\0", 5));
    // Leftovers behind the NUL at offset 4 must not reach the text.
    area.replace(10, 3, "old");
    QCOMPARE(AreaText(area), QString::fromUtf8("あxy"));
    QCOMPARE(AreaText(QByteArray(1024, '\0')), QString());
  }

  void fileNamesKeepTheFileSystemsSpelling() {
    QCOMPARE(ToFileName(QString::fromUtf8("日本.txt")), QByteArray("\xE6\x97\xA5\xE6\x9C\xAC.txt"));
  }
};

QTEST_GUILESS_MAIN(CodepageTest)
#include "codepage_test.moc"
