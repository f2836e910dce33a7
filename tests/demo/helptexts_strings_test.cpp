// SPDX-License-Identifier: MIT
// The help screens of the string and numeric windows, byte for byte.
#include <QCryptographicHash>
#include <QTest>

#include "helptexts.h"

using talvixvf::FindHelpScreen;
using talvixvf::HelpLines;
using talvixvf::JoinHelpLines;

namespace {

// n full-width blanks (U+3000), the character most easily lost in an edit.
QByteArray FullWidthBlanks(int n) {
  QByteArray blanks;
  // U+3000 takes three bytes in UTF-8, so FullWidthBlanks(8) is 24 bytes long. A zero or negative
  // n gives an empty array.
  for (int i = 0; i < n; ++i) blanks += "\xE3\x80\x80";
  return blanks;
}

// Looks a screen up for the tests that need one to exist. It returns a reference and so has
// nothing to hand back for an unknown screen; qFatal() ends the whole test program there and names
// the window and key.
const HelpLines& Screen(const char* window, const char* key) {
  const HelpLines* lines = FindHelpScreen(window, key);
  if (lines == nullptr) qFatal("no help screen %s/%s", window, key);
  return *lines;
}

}  // namespace

// Checks the string screens at two levels. The digests in screens() notice a change of any byte
// but cannot tell where it is, while lines() pins single lines, so that a failure there points at
// the text that changed. After an intended change of wording both tables may need new values: the
// line count and digest of the screen, and the rows whose line or index moved.
class StringHelpTextsTest : public QObject {
  Q_OBJECT

 private slots:
  // Each screen whole: its number of lines and the SHA-256 of the joined text
  // (lines separated by CR), taken from the screens as they are to be shown.
  void screens_data() {
    QTest::addColumn<QByteArray>("window");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QByteArray>("sha256");
    const struct {
      const char *window, *key;
      int lines;
      const char* sha256;
    } rows[] = {
        {"Func4", "EXtract", 17,
         "40c95be56e9c9ee4b05bb640862ebf80fa4d2c24af31ae67e678f8a3839dc6f4"},
        {"Func4", "entryname", 16,
         "867452a97389a6e92157405eef31f805088beab4e752c81e199e0833165b8dae"},
        {"Func4", "after", 15, "877bfcc36265be6e64578c92ffa6157dc65d97c20b5988d56834c36cff705959"},
        {"Func4", "before", 15, "dadc74a984ca63b80d5399ab7ec7dd061deef2b8a712e8c0b7c7526ccabc09e6"},
        {"Func4", "Help", 4, "616a58f826b204f1be6c146f3037258dfe7a8c3e201df358566eb0b834698273"},
        {"S2E", "Help", 18, "77322addb1743cc675ee122d9691efd76e3a88bd6e94731ca25fa08f0b0274d9"},
        {"E2S", "Help", 18, "295e235ffc234b439d0827669b4055428765b62cd23c0c7935bfa05ef4d979a8"},
        {"E2A", "Help", 23, "d32b99b5f2345c1c0e8c4433de30f4b90a57009abb43774ef3337fbf74a3df60"},
        {"TYP", "Help", 17, "ea9347ad23d97c6a2880b2c6230a33f0038668431b7f4ef228b60016ae9ca05b"},
        {"EXIS", "Help", 15, "c49e3ea17a1ad384cdd08bba905ad6f2f27a2782e1e819f08ce0b8a2b5ce444c"},
        {"STAT", "Help", 28, "2b10ab62ae3de5abcf494bdc79a29737c6dfc3e0f53a07d3ac61e02b236490a1"},
        {"Sdev", "Help", 19, "5e42baefbc537a498432be9a23093fb8b75b5c78f3297bca237c1aa7eb706c0e"},
    };
    // The tag joins window and key, as in "Func4/EXtract", so one screen can be run alone by its
    // tag.
    for (const auto& row : rows)
      QTest::addRow("%s/%s", row.window, row.key)
          << QByteArray(row.window) << QByteArray(row.key) << row.lines << QByteArray(row.sha256);
  }
  void screens() {
    QFETCH(QByteArray, window);
    QFETCH(QByteArray, key);
    QFETCH(int, lines);
    QFETCH(QByteArray, sha256);
    const HelpLines& screen = Screen(window.constData(), key.constData());
    // The count is compared before the digest, so a lost or added line is reported as such and not
    // only as a different hash.
    QCOMPARE(int(screen.size()), lines);
    const std::string joined = JoinHelpLines(screen);
    // toHex() yields 64 lower-case digits, so the digests in the table must be in lower case too.
    QCOMPARE(QCryptographicHash::hash(QByteArray::fromStdString(joined), QCryptographicHash::Sha256)
                 .toHex(),
             sha256);
  }

  // The lines whose bytes are easiest to lose: trailing ASCII blanks, lines of
  // full-width blanks only, trailing empty lines, backslashes, ASCII blanks
  // among full-width ones, and the lines written in our own words.
  void lines_data() {
    QTest::addColumn<QByteArray>("window");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("expected");
    // Eight blanks, 24 bytes, form the indent of many lines and are also the whole content of the
    // lines that look empty.
    const QByteArray indent = FullWidthBlanks(8);
    // The index counts from 0: index 13 of Func4/EXtract is the fourteenth of its 17 lines.
    auto row = [](const char* name, const char* window, const char* key, int index,
                  const QByteArray& expected) {
      QTest::newRow(name) << QByteArray(window) << QByteArray(key) << index << expected;
    };
    row("EXtract two ASCII blanks before the quote", "Func4", "EXtract", 13,
        indent + "抽出文字列はRTrim LTrim 処理後の状態  'A A' を返却します。");
    // An empty line is still an element of the screen and takes up an index.
    row("EXtract empty argument section", "Func4", "EXtract", 5, "");
    row("entryname trailing blank", "Func4", "entryname", 13,
        FullWidthBlanks(6) + "DIM InBuffer As String ");
    row("entryname mode column", "Func4", "entryname", 6,
        FullWidthBlanks(29) + "1:大文字に変換する");
    row("after key declaration", "Func4", "after", 12,
        FullWidthBlanks(6) + "DIM KeyStr   As String ");
    row("before in buffer", "Func4", "before", 11, FullWidthBlanks(6) + "DIM InBuffer As String ");
    row("Func4 Help empty line", "Func4", "Help", 2, "");
    row("Func4 Help first line", "Func4", "Help", 0, "黄色のフィールドにデータを入力して下さい。");
    // Both screens have 18 lines, so indices 15 to 17 are their last three. They hold blanks, not
    // empty strings.
    for (int i = 15; i < 18; ++i) {
      row(qPrintable(QString("S2E blank line %1").arg(i)), "S2E", "Help", i, indent);
      row(qPrintable(QString("E2S blank line %1").arg(i)), "E2S", "Help", i, indent);
    }
    row("E2A note heading", "E2A", "Help", 15,
        "　＜お断り＞　この関数は手元にある限られたデータでしか動作を確かめていません。");
    row("E2A note last", "E2A", "Help", 20,
        FullWidthBlanks(7) + "いただいたデータは動作の確認にだけ使わせていただきます。");
    row("E2A empty after note", "E2A", "Help", 21, "");
    // Index 22 is the last of the 23 lines of E2A.
    row("E2A contact line", "E2A", "Help", 22,
        "　サンプルデータやご意見は、配布元の窓口までお寄せ下さい。");
    row("TYP last line", "TYP", "Help", 16, indent);
    row("TYP ASCII blank before colon", "TYP", "Help", 7, "　＜返却値＞　　1 :文字列");
    row("TYP minus sign", "TYP", "Help", 8, indent + "-1:整数の文字列");
    // Indices 12 to 14 are the last three of the 15 lines of EXIS.
    for (int i = 12; i < 15; ++i)
      row(qPrintable(QString("EXIS blank line %1").arg(i)), "EXIS", "Help", i, indent);
    // Each doubled backslash in the source is one backslash in the expected bytes.
    row("EXIS backslashes", "EXIS", "Help", 11,
        indent + "A:　の指定では-1を返します。　A:\\　\\ﾏｰｸを末尾に指定して下さい。");
    row("EXIS ASCII blank between arguments", "EXIS", "Help", 5,
        FullWidthBlanks(5) + "＜検査対象文字列＞ ＜タイプ　1:ファイル検査　4:ディレクトリ検査＞");
    // This line and the next one look alike but differ in the blank at the end: 1025 is followed
    // by one for buf1 and by none for buf2. Trimming the lines, or padding them alike, breaks one
    // of the two rows.
    row("STAT trailing ASCII blank", "STAT", "Help", 12, indent + "Dim buf1 As String * 1025 ");
    row("STAT no trailing blank", "STAT", "Help", 13, indent + "Dim buf2 As String * 1025");
    row("STAT trailing full-width blanks", "STAT", "Help", 20,
        "　＜返却例＞　　第３引数に戻されるデータは区切り指定した記号を使って" +
            FullWidthBlanks(5));
    row("STAT last line", "STAT", "Help", 27, "　　不要な場合は消して下さい。");
    row("Sdev example line", "Sdev", "Help", 7,
        FullWidthBlanks(7) + "12.3,44.5      平均値＋'､'＋標準偏差 ");
    row("Sdev second last empty", "Sdev", "Help", 17, "");
    row("Sdev last empty", "Sdev", "Help", 18, "");
  }
  void lines() {
    QFETCH(QByteArray, window);
    QFETCH(QByteArray, key);
    QFETCH(int, index);
    QFETCH(QByteArray, expected);
    const HelpLines& screen = Screen(window.constData(), key.constData());
    // The index is checked before it is used, so a screen that has become shorter fails here and
    // is not read past its end.
    QVERIFY(index < int(screen.size()));
    const std::string_view line = screen[size_t(index)];
    // The view carries its own length and need not end in a zero byte, so the size is passed along
    // with the pointer.
    QCOMPARE(QByteArray(line.data(), qsizetype(line.size())), expected);
  }

  // Joining puts one CR between neighbours and none after the last line, so
  // the trailing empty lines of a screen survive as CRs at its end.
  void joining() {
    const std::string sdev = JoinHelpLines(Screen("Sdev", "Help"));
    QVERIFY(sdev.ends_with("作成されていること。\r\r"));
    const std::string exis = JoinHelpLines(Screen("EXIS", "Help"));
    // The last line of EXIS consists of blanks, so the text ends in one CR and 24 bytes of U+3000.
    QVERIFY(exis.ends_with("\r" + FullWidthBlanks(8).toStdString()));
    // A screen of n lines must give n - 1 CRs, for example 18 for the 19 lines of Sdev. A CR
    // inside a line would raise the count, so the check also keeps the lines themselves free of
    // CRs.
    for (const auto& screen : talvixvf::StringHelpScreens()) {
      const std::string text = JoinHelpLines(screen.lines);
      QCOMPARE(std::count(text.begin(), text.end(), '\r'), qsizetype(screen.lines.size()) - 1);
      QVERIFY(text.find('\n') == std::string::npos);
    }
  }

  void unknownScreen() {
    // The screen is stored as "entryname"; the capital E must not match, so keys are
    // case-sensitive.
    QVERIFY(FindHelpScreen("Func4", "Entryname") == nullptr);
    // S2E has a screen under "Help", but a known window alone is not enough: the key has to match
    // as well.
    QVERIFY(FindHelpScreen("S2E", "解説") == nullptr);
  }
};

// These tests create no widgets, so they run without an application object.
QTEST_APPLESS_MAIN(StringHelpTextsTest)
#include "helptexts_strings_test.moc"
