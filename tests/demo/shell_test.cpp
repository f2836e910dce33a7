// SPDX-License-Identifier: MIT
// The main window: caption, geometry, buttons, the notice, and "終了".
#include "shell.h"

#include <QTest>

#include "harness.h"
#include "platform.h"

using namespace talvixvf;
using namespace talvixvf::testing;

namespace {

// Records the names of the windows in the order they close.
class CloseRecorder : public QObject {
 public:
  // Object names, the first window to receive a close event first.
  QStringList closed;

 protected:
  // Notes the close event before the watched window handles it. Returning false passes the event
  // on; returning true would swallow it and the window would stay open.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Close) closed << watched->objectName();
    return false;
  }
};

}  // namespace

// Drives the main window through its Command1 buttons: 0 and 1 open the menus, 2 ends the program
// and 3 shows the notice. Each test builds a Harness of its own, so open windows and recorded
// message boxes do not carry over from one test to the next.
class ShellTest : public QObject {
  Q_OBJECT
 private slots:
  void captionAndGeometry() {
    Harness h;
    QWidget* nubik = h.program.windows().Open("Nubik");
    QVERIFY(nubik);
    QCOMPARE(nubik->windowTitle(), U("拡張ＶＢヌビラク  　Ver 1.00"));
    QCOMPARE(nubik->pos(), QPoint(Px(2505), Px(1965)));
    // Equal smallest and largest sizes leave the user no way to resize the window.
    QCOMPARE(nubik->minimumSize(), nubik->maximumSize());  // fixed frame
    QCOMPARE(nubik->palette().color(QPalette::Window), QColor(0x404040));
    QVERIFY(!nubik->windowIcon().isNull());
  }

  void buttons_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("twips");
    QTest::newRow("0") << 0 << U("文字列操作関数") << QRect(180, 240, 4755, 1065);
    QTest::newRow("1") << 1 << U("ファイル操作関数") << QRect(180, 1320, 4755, 1065);
    // Index 3 comes before 2 because the rows follow the places on screen: it spans 180 to 180 +
    // 2325 = 2505 twips, and button 2 begins 15 twips further right on the same line.
    QTest::newRow("3") << 3 << U("お知らせ") << QRect(180, 2400, 2325, 1065);
    QTest::newRow("2") << 2 << U("終了") << QRect(2520, 2400, 2415, 1065);
  }
  void buttons() {
    QFETCH(int, index);
    QFETCH(QString, caption);
    QFETCH(QRect, twips);
    Harness h;
    QWidget* nubik = h.program.windows().Open("Nubik");
    auto* button = Harness::Find<QPushButton>(nubik, "Command1", index);
    QVERIFY(button);
    QCOMPARE(button->text(), caption);
    QCOMPARE(button->geometry(),
             QRect(Px(twips.x()), Px(twips.y()), Px(twips.width()), Px(twips.height())));
    QCOMPARE(button->font().pointSizeF(), 19.5);
  }

  void tabOrderFollowsTheIndex() {
    Harness h;
    QWidget* nubik = h.program.windows().Open("Nubik");
    // Focus must go 0, 1, 2, 3, although button 3 stands to the left of button 2. The loop stops
    // at 2 because each step also looks up the button after it.
    for (int i = 0; i < 3; ++i)
      QCOMPARE(Harness::Find<QPushButton>(nubik, "Command1", i)->nextInFocusChain(),
               Harness::Find<QPushButton>(nubik, "Command1", i + 1));
  }

  void theButtonsOpenTheMenus_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("menu");
    QTest::newRow("strings") << 0 << "StrMain";
    QTest::newRow("files") << 1 << "FileMain";
  }
  void theButtonsOpenTheMenus() {
    QFETCH(int, index);
    QFETCH(QString, menu);
    Harness h;
    QWidget* nubik = h.program.windows().Open("Nubik");
    Harness::Press(nubik, "Command1", index);
    QVERIFY(h.program.windows().Find(menu.toStdString()));
    // The second press comes while the menu is already open and must not create another one.
    Harness::Press(nubik, "Command1", index);
    int windows = 0;
    // Counts the real top-level widgets instead of asking Find, which yields a single window and
    // could not reveal a second. Hidden ones are left out.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == menu && w->isVisible()) ++windows;
    QCOMPARE(windows, 1);
  }

  void theNoticeHasElevenLines() {
    const QStringList lines = NoticeLines();
    QCOMPARE(lines.size(), 11);
    QCOMPARE(lines[0], U("　　　　　　拡張ＶＢヌビラク　　Ｖｅｒ１．００　1995"));
    QCOMPARE(lines[1], U("　ヌビラクをダウンロードいただきましてありがとうございました"));
    QCOMPARE(
        lines[2],
        U("　ヌビラクには２１種類の関数をＶＢで利用できるＤＬＬのファイルにまとめてあります。"));
    QCOMPARE(lines[3], U("　ここの関数については各メニュー内の解説またはHELPなどをお読み下さい。随"
                         "所に記述面での"));
    QCOMPARE(lines[4], U("　不手際があるかもしれませんが、お許し下さい。動作や返却値などは、DEMOを"
                         "動かして確認し"));
    // Two blanks and 63 dashes, 65 characters in all.
    QCOMPARE(lines[8], QStringLiteral("  ") + QString(63, QLatin1Char('-')));
    QCOMPARE(lines[9], U("　今後さらに関数の数を増やし、機能を高めたものを公開していく予定です。今"
                         "後ともよろしくお"));
    QVERIFY(lines[10].startsWith(U("　願いします。")));
    QVERIFY(lines[10].size() > U("　願いします。").size());
  }

  void theNoticeIsShownAndBuiltAnewOnEachPress() {
    Harness h;
    auto* nubik = qobject_cast<Nubik*>(h.program.windows().Open("Nubik"));
    QVERIFY(nubik);
    Harness::Press(nubik, "Command1", 3);
    Harness::Press(nubik, "Command1", 3);
    // Still 11 after two presses: lines appended to the earlier ones would give 22.
    QCOMPARE(nubik->notice().size(), 11);
    QCOMPARE(h.user.boxes.size(), size_t(2));
    for (const auto& shown : h.user.boxes) {
      QCOMPARE(shown.box.text, NoticeText(NoticeLines()));
      // Every line ends with a carriage return, the last one too; returns placed only between 11
      // lines would number 10.
      QCOMPARE(shown.box.text.count(QLatin1Char('\r')), 11);
      QVERIFY(shown.box.text.endsWith(QLatin1Char('\r')));
      QVERIFY(shown.box.title.isEmpty());
      QCOMPARE(int(shown.box.icon), int(BoxIcon::None));
    }
    // Showing the notice leaves the main window open.
    QVERIFY(nubik->isVisible());
  }

  void endClosesTheOpenWindowsInOrder() {
    Harness h;
    CloseRecorder recorder;
    // Plain windows stand in for every window that "終了" closes.
    for (const char* name : kCloseOrder)
      h.program.windows().Register(name, [name, &recorder] {
        auto* w = new QWidget;
        w->setObjectName(QString::fromLatin1(name));
        w->installEventFilter(&recorder);
        return w;
      });
    QWidget* nubik = h.program.windows().Open("Nubik");
    // The main window does not come from the factories above, so it needs the filter separately.
    nubik->installEventFilter(&recorder);
    // The opening order differs on purpose from the closing order expected below: Func4 is opened
    // third but closes first, so closing in order of opening, or in reverse, would fail.
    const QStringList opened = {"StrMain", "Sele", "Func4", "FileMain", "Sdev", "AddF", "Quot"};
    for (const QString& name : opened) h.program.windows().Open(name.toStdString());
    Harness::Press(nubik, "Command1", 2);
    // Seven windows were opened, and the main window follows them as the eighth. Names in
    // kCloseOrder that were not open leave no entry.
    QCOMPARE(recorder.closed, (QStringList{"Func4", "AddF", "Sele", "Quot", "Sdev", "FileMain",
                                           "StrMain", "Nubik"}));
    // A closed widget may still be listed until it is deleted, so visibility is checked rather
    // than an empty list.
    for (QWidget* w : QApplication::topLevelWidgets()) QVERIFY(!w->isVisible());
  }

  void endWithNoOtherWindowClosesTheMainWindow() {
    Harness h;
    QWidget* nubik = h.program.windows().Open("Nubik");
    Harness::Press(nubik, "Command1", 2);
    // The main window must be gone from the program's windows, not merely hidden.
    QVERIFY(!h.program.windows().Find("Nubik"));
  }
};

QTEST_MAIN(ShellTest)
#include "shell_test.moc"
