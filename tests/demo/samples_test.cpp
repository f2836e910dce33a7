// SPDX-License-Identifier: MIT
// The sample files: their encodings, and the windows run with their preset
// values on them through the real library, in a working folder of copies.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "codepage.h"
#include "filewindows.h"
#include "harness.h"

using namespace talvixvf;
using namespace talvixvf::testing;

namespace {

// A fresh working folder with copies of the samples, made current while it
// lives.
struct WorkingFolder {
  QTemporaryDir dir;
  QString previous = QDir::currentPath();
  WorkingFolder() {
    const QDir samples(QStringLiteral(TALVIXVF_SAMPLES));
    for (const QString& name : samples.entryList(QDir::Files))
      QFile::copy(samples.filePath(name), dir.filePath(name));
    QDir::setCurrent(dir.path());
  }
  ~WorkingFolder() { QDir::setCurrent(previous); }
};

}  // namespace

class SamplesTest : public QObject {
  Q_OBJECT
 private slots:
  void encodings_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("form");  // dos, unix or ebcdic
    for (int i = 1; i <= 14; ++i)
      QTest::addRow("data%d.txt", i)
          << QStringLiteral("data%1.txt").arg(i) << (i == 9 ? "unix" : "dos");
    QTest::newRow("EUC1.TXT") << "EUC1.TXT"
                              << "unix";
    QTest::newRow("EBC1.TXT") << "EBC1.TXT"
                              << "ebcdic";
  }
  void encodings() {
    QFETCH(QString, name);
    QFETCH(QString, form);
    const QByteArray bytes = ReadAll(QDir(QStringLiteral(TALVIXVF_SAMPLES)).filePath(name));
    QVERIFY2(!bytes.isEmpty(), qPrintable(name));
    if (form == QLatin1String("ebcdic")) {
      QVERIFY(bytes.endsWith("\r\n"));
      // Every byte before the line end is a printable EBCDIC code.
      for (char c : bytes.chopped(2)) QVERIFY(static_cast<unsigned char>(c) >= 0x40);
      return;
    }
    QVERIFY(bytes.endsWith('\n'));
    const int lf = int(bytes.count('\n'));
    const int crlf = int(bytes.count("\r\n"));
    if (form == QLatin1String("dos")) {
      QCOMPARE(crlf, lf);
      // Shift-JIS: decoding and encoding again gives the same bytes.
      QCOMPARE(ToShiftJis(FromShiftJis(bytes)), bytes);
      QVERIFY(!FromShiftJis(bytes).contains(QChar(0xFFFD)));
    } else {
      QCOMPARE(crlf, 0);
      // EUC: every byte of a double-byte character lies in 0xA1-0xFE, half-width
      // katakana follow 0x8E.
      for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) continue;
        QVERIFY(i + 1 < bytes.size());
        const auto next = static_cast<unsigned char>(bytes[i + 1]);
        if (b == 0x8E)
          QVERIFY(next >= 0xA1 && next <= 0xDF);
        else
          QVERIFY(b >= 0xA1 && b <= 0xFE && next >= 0xA1 && next <= 0xFE);
        ++i;
      }
    }
  }

  // Each window with its preset values, on the samples.
  void presetsOnTheSamples_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("label1");
    QTest::newRow("Sele reads record 1") << "Sele"
                                         << "48";
    QTest::newRow("Edits replaces every 99") << "Edits"
                                             << "4";
    QTest::newRow("Purg leaves out record 0") << "Purg"
                                              << "3";
    QTest::newRow("Rnam renames data3.txt") << "Rnam"
                                            << "0";
    QTest::newRow("Scop refuses the empty preset box") << "Scop"
                                                       << "0";
  }
  void presetsOnTheSamples() {
    QFETCH(QString, window);
    QFETCH(QString, label1);
    WorkingFolder folder;
    RealHarness h;
    QWidget* w = h.program.windows().Open(window.toStdString());
    Harness::Press(w, "command1", 0);
    QCOMPARE(Harness::LabelText(w, "Label1"), label1);
  }

  void seleShowsTheFirstRecord() {
    WorkingFolder folder;
    RealHarness h;
    QWidget* w = h.program.windows().Open("Sele");
    Harness::Press(w, "command1", 0);
    QCOMPARE(Harness::LabelText(w, "Label5"),
             U("１件目：可変長テキストファイルの先頭レコードです"));
  }

  void scopShowsABoxOfTheSample() {
    WorkingFolder folder;
    RealHarness h;
    QWidget* w = h.program.windows().Open("Scop");
    Harness::SetField(w, 4, QStringLiteral("4"));
    Harness::SetField(w, 5, QStringLiteral("10"));
    QStringList seen;
    h.user.whileModal = [&](QDialog& dialog) {
      if (auto* viewer = qobject_cast<Viewer*>(&dialog)) seen = viewer->lines();
    };
    Harness::Press(w, "command1", 0);
    QCOMPARE(Harness::LabelText(w, "Label1"), QStringLiteral("5"));
    QCOMPARE(seen.size(), 5);
    QCOMPARE(seen[0], QStringLiteral("0123456789"));
    // WITHIN leaves out あ, which begins exactly at the start byte.
    QCOMPARE(seen[1], U("いうえお"));
  }
};

QTEST_MAIN(SamplesTest)
#include "samples_test.moc"
