// SPDX-License-Identifier: MIT
// Every window rendered at twice the scale (QT_SCALE_FACTOR=2 unless the
// run sets a scale of its own, as QT_FONT_DPI=144): the same layout in
// device-independent pixels, drawn at the full resolution of the screen.
#include <QGroupBox>
#include <QScreen>

#include "harness.h"

using namespace talvixvf;
using namespace talvixvf::testing;

class ScaleTest : public QObject {
  Q_OBJECT

 private slots:
  void everyWindowKeepsItsLayoutAndRendersSharp() {
    Harness h;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double scale = screen->devicePixelRatio() * screen->logicalDotsPerInch() / 96.0;
    QVERIFY2(scale >= 1.5, qPrintable(QString::number(scale)));
    std::vector<LayoutWindow*> windows;
    for (const char* name : {"Nubik", "FileMain", "StrMain"})
      windows.push_back(qobject_cast<LayoutWindow*>(h.program.windows().Open(name)));
    const char* const rows[] = {"AddF", "Rnam", "Purg",  "CutC", "Dext",
                                "Unix", "Scop", "Edits", "Sele", "Quot"};
    for (int row = 0; row < 10; ++row)
      windows.push_back(qobject_cast<LayoutWindow*>(h.OpenFromMenu("FileMain", row, rows[row])));
    const char* const strings[] = {"Func4", "S2E", "E2S", "E2A", "TYP", "EXIS", "STAT", "Sdev"};
    for (int row = 0; row < 8; ++row)
      windows.push_back(qobject_cast<LayoutWindow*>(h.OpenFromMenu("StrMain", row, strings[row])));
    for (LayoutWindow* window : windows) {
      QVERIFY(window);
      const QString name = window->objectName();
      // Every control where its row puts it, in twips at this screen.
      for (const ControlSpec& row : window->layout().controls) {
        if (row.kind == Kind::Line) continue;
        auto* control = window->Control<QWidget>(row.name, row.index);
        QVERIFY2(control, qPrintable(name + ' ' + ControlName(row.name, row.index)));
        QCOMPARE(control->geometry(),
                 QRect(Px(row.left), Px(row.top), Px(row.width), Px(row.height)));
      }
      // The picture has a pixel of the screen for each device pixel: text is
      // drawn at that resolution, not enlarged afterwards.
      const QPixmap shot = window->grab();
      QCOMPARE(shot.devicePixelRatio(), screen->devicePixelRatio());
      QCOMPARE(shot.size(), window->size() * screen->devicePixelRatio());
      // Twice (or one and a half times) the size of the window at 96 dpi.
      QVERIFY2(window->width() * screen->devicePixelRatio() >=
                   TwipsToPixels(window->layout().width - 120, 96) * scale - 2,
               qPrintable(name));
    }
  }
};

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR") && qEnvironmentVariableIsEmpty("QT_FONT_DPI"))
    qputenv("QT_SCALE_FACTOR", "2");
  QApplication app(argc, argv);
  ScaleTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "scale_test.moc"
