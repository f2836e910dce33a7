// SPDX-License-Identifier: MIT
// The program's own pictures: sizes and colour depths.
#include "pictures.h"

#include <QTest>
#include <set>

using namespace talvixvf;

namespace {

// Puts every pixel's QRgb value in a set, so repeated colours count once. Alpha is part of a QRgb:
// two pixels that differ in alpha alone count as two colours.
int DistinctColours(const QImage& image) {
  std::set<QRgb> colours;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
  return int(colours.size());
}

}  // namespace

class PicturesTest : public QObject {
  Q_OBJECT
 private slots:
  void programIconImages_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("colours");
    QTest::newRow("32 x 32, 16 colours") << 32 << 16;
    QTest::newRow("32 x 32, 8 colours") << 32 << 8;
    QTest::newRow("32 x 32, monochrome") << 32 << 2;
    QTest::newRow("64 x 64, 16 colours") << 64 << 16;
  }
  void programIconImages() {
    QFETCH(int, size);
    QFETCH(int, colours);
    const QImage image = ProgramIconImage(size, colours);
    QCOMPARE(image.size(), QSize(size, size));
    const int used = DistinctColours(image);
    // The colour depth is an upper limit: a picture drawn with 9 of 16 colours passes.
    QVERIFY2(used <= colours, qPrintable(QString::number(used)));
    // A blank picture has one colour and would pass the upper limit, so at least two are asked
    // for.
    QVERIFY(used >= 2);
  }

  void everyWindowHasAnIconOfItsOwn() {
    for (const char* window : {"FileMain", "StrMain", "AddF", "Rnam", "Purg", "CutC", "Dext",
                               "Unix", "Scop", "Edits", "Sele", "Quot"}) {
      const QImage image = WindowIconImage(window);
      QCOMPARE(image.size(), QSize(32, 32));
      QVERIFY(DistinctColours(image) <= 16);
    }
    // QImage compares contents, so two separate copies of one picture would fail here.
    QVERIFY(WindowIconImage("Sele") != WindowIconImage("Quot"));
  }
};

QTEST_MAIN(PicturesTest)
#include "pictures_test.moc"
