// SPDX-License-Identifier: MIT
// The menus: rows, the selection, captions built from the pressed row, one
// window per name, and "Quit".
#include "menus.h"

#include <QTest>

#include "formlogic.h"
#include "harness.h"
#include "pictures.h"

using namespace talvixvf;
using namespace talvixvf::testing;

// Drives the two menus through the Harness: it opens a menu, presses a row and looks at what that
// leaves behind, namely the stored selection, the opened window and its caption. The caption is
// built from the label and button text of the row pressed last, so the row tables, the selection
// and the captions have to agree. Windows opened from a menu are independent of it and stay usable
// after "Quit". The pictures are checked as images, without opening a window.
class MenusTest : public QObject {
  Q_OBJECT
 private slots:
  void menuWindows_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QPoint>("place");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("quitTop");
    // The caption ends in a full-width blank, which belongs to it. The Quit button lies 60 units
    // below the place of the next row: 780 + 540 * 10 + 60 = 6240 here, and 780 + 540 * 8 + 60 =
    // 5160 for StrMain.
    QTest::newRow("FileMain") << "FileMain" << U("ファイル操作　") << QPoint(1080, 1515)
                              << QColor(0x0000FF) << 10 << 6240;
    QTest::newRow("StrMain") << "StrMain" << U("文字列操作") << QPoint(1095, 1500)
                             << QColor(0xFF0000) << 8 << 5160;
  }
  void menuWindows() {
    QFETCH(QString, menu);
    QFETCH(QString, caption);
    QFETCH(QPoint, place);
    QFETCH(QColor, background);
    QFETCH(int, rows);
    QFETCH(int, quitTop);
    Harness h;
    // The cast gives null for a window of another class, so the check below covers the type as
    // well as the opening.
    auto* w = qobject_cast<MenuWindow*>(h.program.windows().Open(menu.toStdString()));
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), caption);
    QCOMPARE(w->pos(), QPoint(Px(place.x()), Px(place.y())));
    QCOMPARE(w->palette().color(QPalette::Window), background);
    QCOMPARE(w->minimumSize(), w->maximumSize());
    QCOMPARE(w->rowCount(), rows);
    // A menu starts without a selection; an empty optional is different from row 0.
    QVERIFY(!w->selection());
    QCOMPARE(Harness::LabelText(w, "Label2"), U("関数名　　　　　　動作実験プログラム"));
    QCOMPARE(Harness::Find<QLabel>(w, "Label2")->palette().color(QPalette::WindowText),
             QColor(0xFFFF00));
    for (int i = 0; i < rows; ++i) {
      auto* label = Harness::Find<QLabel>(w, "Label1", i);
      auto* button = Harness::Find<QPushButton>(w, "CMD", i);
      QVERIFY(label && button);
      // Rows are 540 units apart and start at 780, so the tenth row, i = 9, lies at 5640.
      QCOMPARE(label->geometry(), QRect(Px(660), Px(780 + 540 * i), Px(1905), Px(405)));
      QCOMPARE(button->geometry(), QRect(Px(2610), Px(780 + 540 * i), Px(5685), Px(435)));
      QCOMPARE(label->palette().color(QPalette::Window), QColor(0x00FFFF));
    }
    // Rows count from 0, so the index equal to the row count must not exist.
    QVERIFY(!Harness::Find<QLabel>(w, "Label1", rows));
    auto* quit = Harness::Find<QPushButton>(w, "Command1");
    QCOMPARE(quit->text(), QStringLiteral("Quit"));
    QCOMPARE(quit->geometry(), QRect(Px(6780), Px(quitTop), Px(1485), Px(375)));
  }

  void rows_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("button");
    // The order counts: an entry's place among those of its menu is its row number.
    const struct {
      const char* menu;
      const char* label;
      const char* button;
    } rows[] = {
        {"FileMain", "AddFiles", "ファイルの縦方向の結合"},
        {"FileMain", "RenameFiles", "ファイル名の変更（上書き）"},
        {"FileMain", "Purge", "可変長ﾃｷｽﾄﾌｧｲﾙの指定ﾚｺｰﾄﾞ削除"},
        {"FileMain", "CutColFiles", "ﾃｷｽﾄﾌｧｲﾙから指定列ﾃﾞｰﾀを削除"},
        {"FileMain", "Dextracts", "ﾃｷｽﾄﾌｧｲﾙから列のﾃﾞｰﾀをｸﾘｯﾌﾟ"},
        {"FileMain", "Unixdos", "EUCを含んだunixﾌｧｲﾙ<->dosﾌｧｲﾙ変換"},
        {"FileMain", "ScopeFiles", "ﾃｷｽﾄﾌｧｲﾙをBOX範囲でｸﾘｯﾌﾟ"},
        {"FileMain", "EditFiles", "ﾃｷｽﾄﾌｧｲﾙ内の指定文字列の置換等"},
        {"FileMain", "SelectFiles", "可変長ﾃｷｽﾄﾌｧｲﾙから指定ﾚｺｰﾄﾞの読込"},
        {"FileMain", "QuoteFiles", "ﾃｷｽﾄﾌｧｲﾙの任意列にｸｫｰﾃｼｮﾝを付与"},
        {"StrMain", "４関数", "Extract/After/Before/EntryName"},
        {"StrMain", "Sj2euc", "ｼﾌﾄJIS文字列をEUCに変換"},
        {"StrMain", "Euc2sj", "EUC文字列をｼﾌﾄJISに変換"},
        {"StrMain", "EBC2asc", "EBCDIC文字列をASCIIに変換"},
        {"StrMain", "Types", "文字列が数値文字列かを検査"},
        {"StrMain", "Exists", "ファイルやディレクトリの存在ﾁｪｯｸ"},
        {"StrMain", "Statistic", "最大/最小/平均/総計/対総計比率の算出"},
        {"StrMain", "StandardDev", "標準偏差を求める"},
    };
    int row = 0;
    const char* last = "";
    for (const auto& r : rows) {
      // The row number starts again at 0 when the menu name changes, so the entries of one menu
      // must stay together. After row 9 of FileMain comes row 0 of StrMain.
      if (qstrcmp(last, r.menu) != 0) row = 0;
      last = r.menu;
      QTest::addRow("%s %d", r.menu, row) << r.menu << row << U(r.label) << U(r.button);
      ++row;
    }
  }
  void rows() {
    QFETCH(QString, menu);
    QFETCH(int, row);
    QFETCH(QString, label);
    QFETCH(QString, button);
    Harness h;
    auto* w = qobject_cast<MenuWindow*>(h.program.windows().Open(menu.toStdString()));
    QCOMPARE(w->RowLabel(row), label);
    QCOMPARE(w->RowButton(row), button);
  }

  void theRowStoresTheSelectionAndOpensItsWindow_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("opens");
    // The place in this array is the row in FileMain that has to open the window.
    const char* windows[] = {"AddF", "Rnam", "Purg",  "CutC", "Dext",
                             "Unix", "Scop", "Edits", "Sele", "Quot"};
    for (int i = 0; i < 10; ++i) QTest::addRow("%d", i) << i << windows[i];
  }
  void theRowStoresTheSelectionAndOpensItsWindow() {
    QFETCH(int, row);
    QFETCH(QString, opens);
    Harness h;
    QWidget* opened = h.OpenFromMenu("FileMain", row, opens.toStdString());
    QVERIFY(opened);
    QCOMPARE(opened->objectName(), opens);
    // Compared as an optional, so a menu that stored nothing fails even for row 0.
    QCOMPARE(h.program.windows().Find<MenuWindow>("FileMain")->selection(),
             std::optional<int>(row));
  }

  void seleTakesItsCaptionFromRow8() {
    Harness h;
    QWidget* sele = h.OpenFromMenu("FileMain", 8, "Sele");
    // The caption is the button text of the row, then its label in ASCII brackets.
    QCOMPARE(sele->windowTitle(),
             U("可変長ﾃｷｽﾄﾌｧｲﾙから指定ﾚｺｰﾄﾞの読込") + QStringLiteral(" (SelectFiles)"));
  }

  // The second press brings the open window to the front: it keeps its
  // caption and contents, and stays one window.
  void aWindowOpenedTwiceStaysOneWindow() {
    Harness h;
    QWidget* sele = h.OpenFromMenu("FileMain", 8, "Sele");
    // The typed text is the evidence that the window survives; a window built anew would show its
    // initial content.
    Harness::SetField(sele, 0, QStringLiteral("typed.txt"));
    const QString caption = sele->windowTitle();
    QWidget* edits = h.OpenFromMenu("FileMain", 7, "Edits");
    QCOMPARE(edits->windowTitle(), U("ﾃｷｽﾄﾌｧｲﾙ内の指定文字列の置換等 (EditFiles)"));
    // Row 7 was pressed in between, so the selection went from 8 to 7 and back, and the same
    // window must still be returned.
    QCOMPARE(h.OpenFromMenu("FileMain", 8, "Sele"), sele);
    QCOMPARE(sele->windowTitle(), caption);
    QCOMPARE(Harness::Find<QLineEdit>(sele, "Text2", 0)->text(), QStringLiteral("typed.txt"));
    int seles = 0;
    // The registry could return the old window while a second one stands on the screen, so the
    // visible windows themselves are counted.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QLatin1String("Sele") && w->isVisible()) ++seles;
    QCOMPARE(seles, 1);
  }

  void quitLeavesTheTestWindowsOpen() {
    Harness h;
    QWidget* sele = h.OpenFromMenu("FileMain", 8, "Sele");
    QWidget* purg = h.OpenFromMenu("FileMain", 2, "Purg");
    // Names are case-sensitive here: "Command1" is the Quit button of a menu, "command1" the
    // button array of a test window.
    Harness::Press(h.program.windows().Find("FileMain"), "Command1");
    QVERIFY(!h.program.windows().Find("FileMain"));
    QVERIFY(sele->isVisible() && purg->isVisible());
    // and usable
    h.calls.Script("SelectFiles", {3, {QByteArray("abc")}});
    // Button 0 runs the call scripted above, which returns the length 3 and the record "abc"; the
    // record must end up in Label5.
    Harness::Press(sele, "command1", 0);
    QCOMPARE(Harness::LabelText(sele, "Label5"), QStringLiteral("abc"));
  }

  // A string window's row stores the selection and opens the window when
  // it is registered.
  void stringRowsOpenTheirWindows() {
    Harness h;
    QWidget* menu = h.program.windows().Open("StrMain");
    for (int row = 0; row < 8; ++row) {
      Harness::Press(menu, "CMD", row);
      QCOMPARE(h.program.windows().Find<MenuWindow>("StrMain")->selection(),
               std::optional<int>(row));
    }
    // The factory gives the widget its object name itself.
    h.program.windows().Register("Sdev", [] {
      auto* w = new QWidget;
      w->setObjectName(QStringLiteral("Sdev"));
      return w;
    });
    // Row 7 was already pressed in the loop; after the registration above, the second press must
    // leave a window under this name.
    Harness::Press(menu, "CMD", 7);
    QVERIFY(h.program.windows().Find("Sdev"));
    // String windows use another pattern than file windows: button text, label in full-width
    // brackets, then a fixed ending.
    QCOMPARE(*CaptionFromMenu(h.program, "StrMain", &StringWindowCaption),
             U("標準偏差を求める  （StandardDev）  　動作試験"));
  }

  void noCaptionFromAMenuWithoutSelection() {
    Harness h;
    // Two cases give no caption: here the menu is not open, and below it is open but no row has
    // been pressed.
    QVERIFY(!CaptionFromMenu(h.program, "FileMain", &FileWindowCaption));
    h.program.windows().Open("FileMain");
    QVERIFY(!CaptionFromMenu(h.program, "FileMain", &FileWindowCaption));
  }

  void menusCarryTheirPictures_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QSize>("size");
    QTest::newRow("FileMain") << "FileMain" << QSize(640, 477);
    QTest::newRow("StrMain") << "StrMain" << QSize(634, 508);
  }
  void menusCarryTheirPictures() {
    QFETCH(QString, menu);
    QFETCH(QSize, size);
    const QImage picture = MenuPictureImage(menu.toStdString());
    QCOMPARE(picture.size(), size);
    // Each pixel is one byte that points into a colour table, which is why the table can have at
    // most 256 entries.
    QCOMPARE(picture.format(), QImage::Format_Indexed8);
    QVERIFY(picture.colorCount() <= 256);
  }
};

// The menus are widgets, so the tests need the application object that this macro provides.
QTEST_MAIN(MenusTest)
#include "menus_test.moc"
