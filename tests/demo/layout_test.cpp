// SPDX-License-Identifier: MIT
// The builder: any layout table becomes widgets found by name and index;
// and the registry keeps each window at most once.
#include "layout.h"

#include <QApplication>
#include <QTest>

#include "platform.h"
#include "registry.h"

using namespace talvixvf;

namespace {

// Builds windows from small tables made for the purpose and compares the resulting widgets with
// the numbers and texts in those tables. Controls are fetched through LayoutWindow by name and
// index, and positions go through Px() on both sides, so the expected values can stay in the units
// of the tables. The last test leaves layouts aside and follows one name through the registry:
// opened, opened again, closed and opened anew.
constexpr ControlSpec kControls[] = {
    {Kind::Button, "command1", 0, "実行", 100, 200, 1035, 525},
    {Kind::Button, "command1", 5, "制限", 1200, 200, 1005, 525},
    {Kind::Label, "Label1", kNoIndex, "", 300, 900, 705, 495, kResult},
    {Kind::Label, "Label2", 3, "右", 300, 1500, 1575, 375, kRight},
    {Kind::Label, "Label4", kNoIndex, "ヒント", 0, 0, 1995, 735, kHint},
    {Kind::Field, "Text2", 0, "data1.txt", 1920, 180, 3705, 435},
    {Kind::Field, "Text6", 1, "", 1920, 780, 3705, 435, {.back = kGreen}},
    {Kind::Option, "OPT", 1, "カンマ", 1920, 2100, 1455, 375, kSelected},
    {Kind::Option, "OPT", 2, "ブランク", 1920, 2430, 1455, 375},
    {Kind::Frame, "Frame1", kNoIndex, "枠", 450, 3390, 2955, 795},
    {Kind::Option, "Option1", 0, "a", 240, 360, 1275, 285, {.in = "Frame1"}},
    {Kind::Option, "Option1", 1, "b", 1680, 360, 1005, 285, {.selected = true, .in = "Frame1"}},
    {Kind::Check, "CHK", kNoIndex, "上書き", 4050, 2580, 2205, 435},
    {Kind::Line, "Line1", 0, "", 0, 4500, 6000, 4500},
};

// The values that looks() checks are the title, the position 1200, 1710, the grey background and
// the font size 12.75, which the controls take over unless their style says otherwise.
constexpr WindowLayout kTest = {"Test", "試験", 1200,  1710,           7005,
                                3045,   kGrey,  12.75, Frame::Sizable, kControls};

// Only the frame kind matters here, so this window has no controls, title or colour.
constexpr WindowLayout kFixed = {"Fixed", "", 0, 0, 3000, 2000, kNoColour, 12, Frame::Fixed, {}};

// Converts each of the four numbers by itself, so width and height are converted lengths and not
// differences of converted edges.
QRect Pixels(int left, int top, int width, int height) {
  return {Px(left), Px(top), Px(width), Px(height)};
}

}  // namespace

class LayoutTest : public QObject {
  Q_OBJECT
 private slots:
  void controlNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("objectName");
    QTest::newRow("array") << "command1" << 4 << "command1(4)";
    // 0 is a real index and gets its brackets; only kNoIndex leaves the name bare.
    QTest::newRow("index 0") << "Text2" << 0 << "Text2(0)";
    QTest::newRow("single") << "Label1" << int(kNoIndex) << "Label1";
  }
  void controlNames() {
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(QString, objectName);
    QCOMPARE(ControlName(name.toStdString(), index), objectName);
  }

  void everyRowBecomesAWidget_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("parent");
    QTest::newRow("button") << "command1" << 0 << "QPushButton" << Pixels(100, 200, 1035, 525)
                            << "Test";
    // Labels are built as a subclass of QLabel, and the test asks for the exact class, so a plain
    // QLabel would fail.
    QTest::newRow("label") << "Label1" << int(kNoIndex) << "talvixvf::ClickLabel"
                           << Pixels(300, 900, 705, 495) << "Test";
    QTest::newRow("field") << "Text2" << 0 << "QLineEdit" << Pixels(1920, 180, 3705, 435) << "Test";
    QTest::newRow("option") << "OPT" << 2 << "QRadioButton" << Pixels(1920, 2430, 1455, 375)
                            << "Test";
    QTest::newRow("frame") << "Frame1" << int(kNoIndex) << "QGroupBox"
                           << Pixels(450, 3390, 2955, 795) << "Test";
    // Geometry is relative to the parent: 240, 360 counts from the corner of Frame1, and the 450,
    // 3390 of the frame is not added.
    QTest::newRow("inside a frame")
        << "Option1" << 0 << "QRadioButton" << Pixels(240, 360, 1275, 285) << "Frame1";
    QTest::newRow("check box") << "CHK" << int(kNoIndex) << "QCheckBox"
                               << Pixels(4050, 2580, 2205, 435) << "Test";
  }
  void everyRowBecomesAWidget() {
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(QString, className);
    QFETCH(QRect, geometry);
    QFETCH(QString, parent);
    LayoutWindow window(kTest);
    auto* widget = window.Control<QWidget>(name.toStdString(), index);
    QVERIFY(widget);
    QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), className);
    QCOMPARE(widget->geometry(), geometry);
    QCOMPARE(widget->parentWidget()->objectName(), parent);
    // value(0) gives an empty string when the font lists no family, so that case fails the
    // comparison and does not index past the end.
    QCOMPARE(widget->font().families().value(0), QString::fromUtf8("ＭＳ ゴシック"));
  }

  void looks() {
    LayoutWindow window(kTest);
    QCOMPARE(window.windowTitle(), QString::fromUtf8("試験"));
    QCOMPARE(window.palette().color(QPalette::Window), QColor(0xC0C0C0));
    QCOMPARE(window.pos(), QPoint(Px(1200), Px(1710)));
    auto* result = window.Control<QLabel>("Label1");
    QCOMPARE(result->palette().color(QPalette::Window), QColor(0x00FF00));
    // Without this flag a label does not paint its own background, and the green set in the
    // palette would not show.
    QVERIFY(result->autoFillBackground());
    QCOMPARE(result->frameShape(), QFrame::Box);
    auto* caption = window.Control<QLabel>("Label2", 3);
    QVERIFY(!caption->autoFillBackground());  // transparent
    QVERIFY(caption->alignment() & Qt::AlignRight);
    auto* hint = window.Control<QLabel>("Label4");
    // A hint has its own size and colour, in contrast to the 12.75 points of the button checked
    // below.
    QCOMPARE(hint->font().pointSizeF(), 10.5);
    QCOMPARE(hint->palette().color(QPalette::WindowText), QColor(0xFF0000));
    QCOMPARE(window.Control<QPushButton>("command1", 0)->font().pointSizeF(), 12.75);
    // Text2 names no colour in its row, so yellow is what a field gets by default; Text6 overrides
    // it with green.
    QCOMPARE(window.Control<QLineEdit>("Text2", 0)->palette().color(QPalette::Base),
             QColor(0xFFFF00));
    QCOMPARE(window.Control<QLineEdit>("Text2", 0)->text(), QStringLiteral("data1.txt"));
    QCOMPARE(window.Control<QLineEdit>("Text6", 1)->palette().color(QPalette::Base),
             QColor(0x00FF00));
    // The client area holds every control.
    for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      QVERIFY2(window.rect().contains(child->geometry()), qPrintable(child->objectName()));
  }

  void indicesAndOptionGroups() {
    LayoutWindow window(kTest);
    // The indices are those of the table in ascending order, gaps included. A control without an
    // index contributes none, hence the empty list for Label1.
    QCOMPARE(window.Indices("command1"), (std::vector<int>{0, 5}));
    QCOMPARE(window.Indices("Label1"), std::vector<int>{});
    // OPT(1) is chosen through kSelected and Option1(1) through the .selected field; both ways
    // must work.
    QCOMPARE(window.SelectedOption("OPT"), 1);
    QCOMPARE(window.SelectedOption("Option1"), 1);
    window.show();
    // OPT lies on the window and Option1 inside Frame1. Clicking OPT(2) has to release OPT(1) and
    // leave the group in the frame alone.
    window.Control<QRadioButton>("OPT", 2)->click();
    QCOMPARE(window.SelectedOption("OPT"), 2);
    // Another group is not touched.
    QCOMPARE(window.SelectedOption("Option1"), 1);
    QVERIFY(!window.Control<QWidget>("Line1", 0));  // lines are painted
  }

  void frames() {
    LayoutWindow sizable(kTest);
    // A fixed window is one whose smallest and largest sizes are equal.
    QVERIFY(sizable.minimumSize() != sizable.maximumSize());
    LayoutWindow fixed(kFixed);
    QCOMPARE(fixed.minimumSize(), fixed.maximumSize());
  }

  void theRegistryKeepsOneWindowPerName() {
    WindowRegistry registry;
    // Counts the runs of the factory, which is how the test tells a new window from one brought
    // back.
    int made = 0;
    registry.Register("A", [&made] {
      ++made;
      return new QWidget;
    });
    QVERIFY(registry.Known("A"));
    QVERIFY(!registry.Known("B"));
    // Opening an unknown name gives a null pointer and no window.
    QVERIFY(!registry.Open("B"));
    QWidget* first = registry.Open("A");
    QCOMPARE(registry.Open("A"), first);
    QCOMPARE(made, 1);
    QCOMPARE(registry.Find("A"), first);
    registry.Close("A");
    // The name must be free as soon as Close() returns, even though the closed widget may still be
    // waiting for its deletion.
    QVERIFY(!registry.Find("A"));
    QWidget* second = registry.Open("A");
    QCOMPARE(made, 2);
    // The factory returns a bare QWidget, so it is the registry that shows the window and sets it
    // to be deleted on closing.
    QVERIFY(second->isVisible());
    QVERIFY(second->testAttribute(Qt::WA_DeleteOnClose));
    registry.Close("A");
    // No event loop runs here, so the pending deletions are sent by hand before the registry goes
    // out of scope.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

QTEST_MAIN(LayoutTest)
#include "layout_test.moc"
