// SPDX-License-Identifier: MIT
// What a person sees: lines broken only at blanks, help boxes as wide as
// their lines, labels that show their whole text or a tooltip, numbers
// never cut, the keyboard order of every window, refused texts, and calls
// that could not be made.
#include <QCheckBox>
#include <QKeyEvent>
#include <QRadioButton>
#include <QScreen>

#include "harness.h"
#include "helptexts.h"
#include "messagebox.h"
#include "shell.h"
#include "textfit.h"

using namespace talvixvf;
using namespace talvixvf::testing;

namespace {

// Every window of the program, the test windows opened from their menus.
std::vector<LayoutWindow*> OpenEveryWindow(Harness& h) {
  std::vector<LayoutWindow*> windows;
  for (const char* name : {"Nubik", "FileMain", "StrMain"})
    windows.push_back(qobject_cast<LayoutWindow*>(h.program.windows().Open(name)));
  const struct {
    const char* menu;
    std::vector<const char*> rows;
  } menus[] = {
      {"FileMain",
       {"AddF", "Rnam", "Purg", "CutC", "Dext", "Unix", "Scop", "Edits", "Sele", "Quot"}},
      {"StrMain", {"Func4", "S2E", "E2S", "E2A", "TYP", "EXIS", "STAT", "Sdev"}},
  };
  for (const auto& menu : menus)
    for (size_t row = 0; row < menu.rows.size(); ++row)
      windows.push_back(
          qobject_cast<LayoutWindow*>(h.OpenFromMenu(menu.menu, int(row), menu.rows[row])));
  return windows;
}

bool IsTestWindow(const LayoutWindow* window) {
  return window->windowName() != "Nubik" && window->windowName() != "FileMain" &&
         window->windowName() != "StrMain";
}

CallResult Returns(std::int32_t value) { return {value, {}}; }

}  // namespace

class DisplayTest : public QObject {
  Q_OBJECT

 private slots:
  // One character is one pixel wide.
  // clang-format off
  void wrapAtBlanks_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("breaks");
    QTest::addColumn<QStringList>("lines");
    const int blanks = int(Breaks::Blanks), japanese = int(Breaks::Japanese);
    QTest::newRow("fits") << "ab cd" << 5 << blanks << QStringList{"ab cd"};
    QTest::newRow("breaks at the last blank that fits")
        << "ab cd ef" << 6 << blanks << QStringList{"ab cd", "ef"};
    QTest::newRow("blanks at the break are not shown")
        << "ab   cd" << 3 << blanks << QStringList{"ab", "cd"};
    QTest::newRow("a word wider than the line stays whole")
        << "8.744,17.488,4.769 x" << 6 << japanese << QStringList{"8.744,17.488,4.769", "x"};
    QTest::newRow("kanji never break at blanks only")
        << U("結合する機能") << 2 << blanks << QStringList{U("結合する機能")};
    QTest::newRow("an ideographic space is a blank")
        << U("結合　機能") << 3 << blanks << QStringList{U("結合"), U("機能")};
    QTest::newRow("leading blanks stay with the first word")
        << U("　　結合") << 2 << blanks << QStringList{U("　　結合")};
    QTest::newRow("a line break always ends a line")
        << "a\r\rb\r\nc\n" << 9 << blanks << QStringList{"a", "", "b", "c", ""};
    QTest::newRow("a Japanese word wider than a label breaks between kana")
        << U("黄色のｴﾘｱ") << 4 << japanese << QStringList{U("黄色のｴ"), U("ﾘｱ")};
    QTest::newRow("but never before a closing mark or inside a number")
        << U("値は1234。です") << 4 << japanese << QStringList{U("値は"), U("1234。"), U("です")};
  }
  // clang-format on
  void wrapAtBlanks() {
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(int, breaks);
    QFETCH(QStringList, lines);
    const Measure oneEach = [](const QString& piece) { return int(piece.size()); };
    QCOMPARE(WrapAtBlanks(text, width, oneEach, Breaks(breaks)), lines);
  }

  // No help box wraps a line that fits on the screen, and none is wider
  // than 90 % of it.
  void helpBoxesKeepTheirLines() {
    std::vector<std::pair<QString, QString>> boxes;
    for (const auto* screens : {&FileHelpScreens(), &StringHelpScreens()})
      for (const HelpScreen& screen : *screens)
        boxes.emplace_back(QString::fromUtf8(screen.window.data(), screen.window.size()) + ' ' +
                               QString::fromUtf8(screen.key.data(), screen.key.size()),
                           QString::fromStdString(JoinHelpLines(screen.lines)));
    boxes.emplace_back("notice", NoticeText(NoticeLines()));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const auto& [name, text] : boxes) {
      MessageDialog box({text});
      box.show();
      const QFontMetrics metrics(HelpFont());
      const QStringList source = text.split(QLatin1Char('\r'));
      int shownAt = 0;
      for (const QString& line : source) {
        if (metrics.horizontalAdvance(line) > box.wrapWidth()) {
          shownAt = -1;  // a line too wide for the screen breaks at blanks
          break;
        }
        QCOMPARE(box.shownLines().value(shownAt++), line);
      }
      if (shownAt >= 0) QCOMPARE(box.shownLines().size(), source.size());
      QVERIFY2(box.width() <= screen.width() * 9 / 10, qPrintable(name));
      QVERIFY2(box.wrapWidth() > 0, qPrintable(name));
    }
  }

  // A line wider than the screen breaks at blanks; a box taller than the
  // screen scrolls instead of growing past it.
  void aHugeBoxBreaksAtBlanksAndScrolls() {
    const QString word = QString(20, QChar(0x5B57));  // 字
    QStringList lines;
    for (int i = 0; i < 300; ++i) lines << word + ' ' + word + ' ' + word + ' ' + word;
    MessageDialog box({lines.join('\r')});
    box.show();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(box.shownLines().size() > 300);
    for (const QString& line : box.shownLines()) QVERIFY(line.isEmpty() || line.startsWith(word));
    QVERIFY(box.height() <= screen.height());
    QVERIFY(box.width() <= screen.width() * 9 / 10);
  }

  // Every label of every window at its preset values shows its whole text
  // or has it in its tooltip.
  void everyLabelShowsItsTextOrATooltip() {
    Harness h;
    for (LayoutWindow* window : OpenEveryWindow(h)) {
      QVERIFY(window);
      for (ClickLabel* label : window->findChildren<ClickLabel*>()) {
        const QString where = window->objectName() + ' ' + label->objectName();
        QVERIFY2(label->TextFits() || label->toolTip() == label->text(), qPrintable(where));
        if (label->TextFits()) QVERIFY2(label->toolTip().isEmpty(), qPrintable(where));
      }
    }
  }

  // The numbers that were shown cut: the result label grows (and the
  // window with it) until the number fits whole.
  // clang-format off
  void numbersShowWhole_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("declared");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("press");  // the run button
    QTest::addColumn<QString>("label");
    QTest::newRow("AddF -32764") << "FileMain" << 0 << "AddF" << "AddFiles" << -32764
                                 << "command1(0)" << "Label1";
    QTest::newRow("Quot 100000") << "FileMain" << 9 << "Quot" << "QuoteFiles" << 100000
                                 << "command1(0)" << "Label1";
    QTest::newRow("Func4 entryname 2000") << "StrMain" << 0 << "Func4" << "entryname" << 2000
                                          << "CMD" << "Label7";
    QTest::newRow("Func4 after 20000") << "StrMain" << 0 << "Func4" << "after" << 20000
                                       << "Command2(0)" << "Label8";
    QTest::newRow("Func4 before -20000") << "StrMain" << 0 << "Func4" << "before" << -20000
                                         << "Command2(1)" << "Label9";
  }
  // clang-format on
  void numbersShowWhole() {
    QFETCH(QString, menu);
    QFETCH(int, row);
    QFETCH(QString, window);
    QFETCH(QString, declared);
    QFETCH(int, value);
    QFETCH(QString, press);
    QFETCH(QString, label);
    Harness h;
    QWidget* w = h.OpenFromMenu(menu.toStdString(), row, window.toStdString());
    QVERIFY(w);
    auto* shown = w->findChild<ClickLabel*>(label);
    const int designWidth = shown->width();
    h.calls.Script(declared.toStdString(), Returns(value));
    w->findChild<QAbstractButton*>(press)->click();
    QCOMPARE(shown->text(), QString::number(value));
    QVERIFY(shown->TextFits());
    QVERIFY(shown->geometry().right() < w->width());
    // A short number puts the label back at its own size.
    h.calls.Script(declared.toStdString(), Returns(1));
    w->findChild<QAbstractButton*>(press)->click();
    QCOMPARE(shown->width(), designWidth);
    QVERIFY(shown->TextFits());
  }

  // STAT's shares with its presets: one token with no blank, never broken
  // inside; the label grows to show it on one line.
  void statSharesShowOnOneLine() {
    Harness h;
    QWidget* stat = h.OpenFromMenu("StrMain", 6, "STAT");
    h.calls.Script("Statistic",
                   {0, {QByteArray("8.744,17.488,4.769,3.180,9.738,26.232,29.809,0.040")}});
    Harness::Press(stat, "CMD");
    auto* shares = Harness::Find<ClickLabel>(stat, "Label3", 5);
    QCOMPARE(shares->ShownLines(),
             QStringList{"8.744,17.488,4.769,3.180,9.738,26.232,29.809,0.040"});
    QVERIFY(shares->TextFits());
  }

  // Func4's result fields show a long result from its start, and the whole
  // of it in the tooltip.
  void aLongResultInAFieldHasATooltip() {
    Harness h;
    QWidget* func4 = h.OpenFromMenu("StrMain", 0, "Func4");
    const QByteArray longText = QByteArray("x").repeated(200);
    h.calls.Script("after", {200, {longText}});
    Harness::Press(func4, "Command2", 0);
    auto* field = Harness::Find<QLineEdit>(func4, "Text6", 0);
    QCOMPARE(field->text(), QString::fromLatin1(longText));
    QCOMPARE(field->toolTip(), field->text());
    QCOMPARE(field->cursorPosition(), 0);
    h.calls.Script("after", {2, {QByteArray("ab")}});
    Harness::Press(func4, "Command2", 0);
    QVERIFY(field->toolTip().isEmpty());
  }

  void quotHasAnEmptyTitle() {
    Harness h;
    QWidget* quot = h.OpenFromMenu("FileMain", 9, "Quot");
    QVERIFY(quot->windowTitle().trimmed().isEmpty());
    QVERIFY(!quot->windowTitle().isEmpty());  // an empty one shows the program's name
  }

  // Tab visits the fields (and options) in reading order, then 実行, then
  // the other buttons in reading order; focus starts in the first field.
  void tabOrderOfEveryWindow() {
    Harness h;
    for (LayoutWindow* window : OpenEveryWindow(h)) {
      if (!IsTestWindow(window)) continue;
      const QString name = window->objectName();
      auto* run = window->Control<QPushButton>("CMD");
      if (!run) run = window->Control<QPushButton>("command1", 0);
      QVERIFY2(run, qPrintable(name));
      QVERIFY2(run->isDefault(), qPrintable(name));
      auto* first = qobject_cast<QLineEdit*>(window->focusWidget());
      QVERIFY2(first, qPrintable(name));
      // Walk the chain once round.
      std::vector<QWidget*> chain;
      QWidget* at = first;
      do {
        if (at->focusPolicy() & Qt::TabFocus && at->window() == window) chain.push_back(at);
        at = at->nextInFocusChain();
      } while (at != first && chain.size() < 200);
      const auto runAt = std::find(chain.begin(), chain.end(), run) - chain.begin();
      QVERIFY2(runAt < qsizetype(chain.size()), qPrintable(name));
      auto top = [window](QWidget* w) { return w->mapTo(window, QPoint(0, 0)); };
      for (qsizetype i = 0; i < qsizetype(chain.size()); ++i) {
        const bool button = qobject_cast<QPushButton*>(chain[i]) != nullptr;
        const QString where = name + ' ' + chain[i]->objectName();
        QVERIFY2(button == (i >= runAt), qPrintable(where));
        if (i > 0 && i != runAt && i != runAt + 1) {
          const QPoint a = top(chain[i - 1]), b = top(chain[i]);
          QVERIFY2(a.y() < b.y() || (a.y() == b.y() && a.x() < b.x()), qPrintable(where));
        }
      }
    }
  }

  void tabOrderOfSele() {
    Harness h;
    QWidget* sele = h.OpenFromMenu("FileMain", 8, "Sele");
    QStringList order;
    QWidget* at = sele->focusWidget();
    for (int i = 0; i < 7; ++i, at = at->nextInFocusChain()) {
      while (!(at->focusPolicy() & Qt::TabFocus)) at = at->nextInFocusChain();
      order << at->objectName();
    }
    QCOMPARE(order, (QStringList{"Text2(0)", "Text2(1)", "command1(0)", "command1(2)",
                                 "command1(5)", "command1(6)", "command1(1)"}));
  }

  // Enter presses 実行 (or the section's button in Func4); Esc closes.
  void enterRunsAndEscapeCloses() {
    Harness h;
    QWidget* sele = h.OpenFromMenu("FileMain", 8, "Sele");
    QTest::keyClick(Harness::Find<QLineEdit>(sele, "Text2", 1), Qt::Key_Return);
    QCOMPARE(h.calls.calls().size(), size_t(1));
    QCOMPARE(h.calls.calls()[0].name, "SelectFiles");
    QWidget* func4 = h.OpenFromMenu("StrMain", 0, "Func4");
    h.calls.Clear();
    QTest::keyClick(Harness::Find<QLineEdit>(func4, "Text4", 1), Qt::Key_Enter);
    QTest::keyClick(Harness::Find<QLineEdit>(func4, "Text3"), Qt::Key_Return);
    QCOMPARE(h.calls.calls().size(), size_t(2));
    QCOMPARE(h.calls.calls()[0].name, "before");
    QCOMPARE(h.calls.calls()[1].name, "entryname");
    QTest::keyClick(Harness::Find<QLineEdit>(sele, "Text2", 0), Qt::Key_Escape);
    QTRY_VERIFY(!h.program.windows().Find("Sele"));
    QVERIFY(h.program.windows().Find("Func4"));
  }

  // A character Shift-JIS lacks is refused before the call, with the field
  // and the character named.
  // clang-format off
  void textsShiftJisCannotHoldAreRefused_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("press");
    QTest::addColumn<QString>("caption");
    QTest::newRow("Quot selection") << "FileMain" << 9 << "Quot" << "Text2(1)" << "command1(0)"
                                    << U("列変換指定");
    QTest::newRow("Edits replacement") << "FileMain" << 7 << "Edits" << "Text2(3)"
                                       << "command1(0)" << "";
    QTest::newRow("Func4 after") << "StrMain" << 0 << "Func4" << "Text4(0)" << "Command2(0)"
                                 << "(3)After";
    QTest::newRow("S2E") << "StrMain" << 1 << "S2E" << "Text1(0)" << "CMD" << "Sjis";
    // Typing into TYP runs it at once, but only "実行" shows the box.
    QTest::newRow("TYP") << "StrMain" << 4 << "TYP" << "Text1(0)" << "CMD" << U("検査文字列");
    QTest::newRow("STAT") << "StrMain" << 6 << "STAT" << "Text1(0)" << "CMD" << "";
  }
  // clang-format on
  void textsShiftJisCannotHoldAreRefused() {
    QFETCH(QString, menu);
    QFETCH(int, row);
    QFETCH(QString, window);
    QFETCH(QString, field);
    QFETCH(QString, press);
    QFETCH(QString, caption);
    Harness h;
    QWidget* w = h.OpenFromMenu(menu.toStdString(), row, window.toStdString());
    h.calls.Clear();
    w->findChild<QLineEdit*>(field)->setText(U("価格€100☃"));
    h.calls.Clear();
    w->findChild<QAbstractButton*>(press)->click();
    QVERIFY(h.calls.calls().empty());
    QCOMPARE(h.user.boxes.size(), size_t(1));
    const QString text = h.user.boxes[0].box.text;
    QVERIFY2(text.contains(U("「€」")), qPrintable(text));
    QVERIFY2(text.contains("U+20AC"), qPrintable(text));
    if (!caption.isEmpty()) QVERIFY2(text.contains(U("「") + caption + U("」")), qPrintable(text));
    QCOMPARE(h.user.boxes[0].box.title, U("設定エラー"));
  }

  // A call that could not be made shows nothing, and is reported once per
  // opening of the window.
  void aFailedCallLeavesTheResultEmpty() {
    Harness h;
    QWidget* quot = h.OpenFromMenu("FileMain", 9, "Quot");
    h.calls.Script("QuoteFiles", Returns(7));
    Harness::Press(quot, "command1", 0);
    QCOMPARE(Harness::LabelText(quot, "Label1"), "7");
    for (int run = 0; run < 3; ++run) {
      CallResult failed;
      failed.failure =
          QStringLiteral("ライブラリ libtalvixf.so.1 にエントリ QUOTEFILES が見つかりません。");
      h.calls.Script("QuoteFiles", failed);
      Harness::Press(quot, "command1", 0);
      QCOMPARE(Harness::LabelText(quot, "Label1"), QString());
    }
    QCOMPARE(h.user.boxes.size(), size_t(1));
    QCOMPARE(h.user.boxes[0].box.text,
             QStringLiteral("ライブラリ libtalvixf.so.1 にエントリ QUOTEFILES が見つかりません。"));
    // Func4 reports its section once, however often its number changes.
    QWidget* func4 = h.OpenFromMenu("StrMain", 0, "Func4");
    for (const char* typed : {"1", "12", "3"}) {
      CallResult failed;
      failed.failure = QStringLiteral("no EXTRACT");
      h.calls.Script("EXtract", failed);
      Harness::Find<QLineEdit>(func4, "Text2")->setText(typed);
      QCOMPARE(Harness::LabelText(func4, "Label3"), QString());
    }
    QCOMPARE(h.user.boxes.size(), size_t(2));
    // A new opening reports again.
    quot->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    quot = h.OpenFromMenu("FileMain", 9, "Quot");
    CallResult failed;
    failed.failure = QStringLiteral("again");
    h.calls.Script("QuoteFiles", failed);
    Harness::Press(quot, "command1", 0);
    QCOMPARE(h.user.boxes.size(), size_t(3));
  }
};

QTEST_MAIN(DisplayTest)
#include "display_test.moc"
