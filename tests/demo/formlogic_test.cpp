// SPDX-License-Identifier: MIT
// Reading numbers from fields, blank fields and captions.
#include "formlogic.h"

#include <QTest>
#include <cstdint>

using namespace talvixvf;

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// its namesake, which then runs once per row. QFETCH looks columns up by name at run time, so
// rename a column and its QFETCH variable together.
class FormLogicTest : public QObject {
  Q_OBJECT
 private slots:
  // The longest numeric prefix counts and the rest is ignored; with no digits in that prefix the
  // result is 0, not an error.
  void leadingNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("digits") << "12" << 12.0;
    QTest::newRow("blanks before") << "   7" << 7.0;
    QTest::newRow("digits then letters") << "12abc" << 12.0;
    QTest::newRow("letters only") << "abc" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("blanks only") << "   " << 0.0;
    QTest::newRow("minus") << "-3" << -3.0;
    QTest::newRow("plus") << "+4" << 4.0;
    QTest::newRow("sign alone") << "-" << 0.0;
    QTest::newRow("fraction") << "2.5x" << 2.5;
    QTest::newRow("fraction without integer part") << ".5" << 0.5;
    QTest::newRow("point alone") << "." << 0.0;
    QTest::newRow("exponent") << "1e3" << 1000.0;
    // The e has no digits after it, so the number ends before it and 1 remains.
    QTest::newRow("dangling exponent") << "1e" << 1.0;
    QTest::newRow("blank inside ends the number") << "1 2" << 1.0;
    QTest::newRow("tab is not a leading blank") << "\t5" << 0.0;
    QTest::newRow("full-width digits are not digits") << QString::fromUtf8("１２") << 0.0;
  }
  void leadingNumber() {
    QFETCH(QString, text);
    QFETCH(double, expected);
    // QCOMPARE on doubles allows a tiny relative error, but an expected 0.0 matches only zero.
    QCOMPARE(LeadingNumber(text), expected);
  }

  // Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4; values outside 16 bits stop at
  // the nearest limit instead of wrapping.
  void toShort_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("integer") << 12.0 << 12;
    QTest::newRow("half to even, down") << 2.5 << 2;
    QTest::newRow("half to even, up") << 3.5 << 4;
    QTest::newRow("negative half") << -2.5 << -2;
    QTest::newRow("below half") << 2.4 << 2;
    QTest::newRow("largest") << 32767.0 << 32767;
    QTest::newRow("beyond largest") << 32768.0 << 32767;
    QTest::newRow("far beyond") << 1e12 << 32767;
    QTest::newRow("smallest") << -32768.0 << -32768;
    QTest::newRow("beyond smallest") << -40000.0 << -32768;
    // 9e999 exceeds the range of a double, so this row chains both functions: the parsed result
    // must still end at the upper limit.
    QTest::newRow("overflowing text") << LeadingNumber("9e999") << 32767;
  }
  void toShort() {
    QFETCH(double, value);
    QFETCH(int, expected);
    // QCOMPARE needs both sides to have the same type, hence the cast to the column's int.
    QCOMPARE(int(ToShort(value)), expected);
  }

  void toLong_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("beyond 16 bits") << 70000.0 << qint64(70000);
    QTest::newRow("largest") << 2147483647.0 << qint64(2147483647);
    QTest::newRow("beyond largest") << 3e9 << qint64(2147483647);
    // Written as a subtraction because 2147483648 does not fit a 32-bit int and the minus is not
    // part of the literal.
    QTest::newRow("beyond smallest") << -3e9 << qint64(-2147483647 - 1);
  }
  void toLong() {
    QFETCH(double, value);
    QFETCH(qint64, expected);
    QCOMPARE(qint64(ToLong(value)), expected);
  }

  void isBlank_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("blank");
    QTest::newRow("empty") << "" << true;
    QTest::newRow("ascii blanks") << "   " << true;
    QTest::newRow("a name") << "a.txt" << false;
    QTest::newRow("blank around a name") << " a " << false;
    // QString::trimmed() also strips the full-width blank, so a check built on it would fail here.
    QTest::newRow("full-width blank is text") << QString::fromUtf8("　") << false;
  }
  void isBlank() {
    QFETCH(QString, text);
    QFETCH(bool, blank);
    QCOMPARE(IsBlank(text), blank);
  }

  void captions() {
    QCOMPARE(FileWindowCaption(QString::fromUtf8("可変長ﾃｷｽﾄﾌｧｲﾙから指定ﾚｺｰﾄﾞの読込"),
                               QStringLiteral("SelectFiles")),
             QString::fromUtf8("可変長ﾃｷｽﾄﾌｧｲﾙから指定ﾚｺｰﾄﾞの読込 (SelectFiles)"));
    // Unlike the file caption, this one uses two blanks, full-width brackets and a fixed suffix;
    // the comparison is exact, so spacing matters.
    QCOMPARE(
        StringWindowCaption(QString::fromUtf8("標準偏差を求める"), QStringLiteral("StandardDev")),
        QString::fromUtf8("標準偏差を求める  （StandardDev）  　動作試験"));
  }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc include below is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(FormLogicTest)
#include "formlogic_test.moc"
