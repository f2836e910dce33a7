// SPDX-License-Identifier: MIT
#include "shell.h"

#include "pictures.h"
#include "program.h"

namespace talvixvf {
namespace {

// clang-format off
constexpr ControlSpec kNubikControls[] = {
    {Kind::Button, "Command1", 0, "文字列操作関数", 180, 240, 4755, 1065, {.points = 19.5}},
    {Kind::Button, "Command1", 1, "ファイル操作関数", 180, 1320, 4755, 1065, {.points = 19.5}},
    {Kind::Button, "Command1", 3, "お知らせ", 180, 2400, 2325, 1065, {.points = 19.5}},
    {Kind::Button, "Command1", 2, "終了", 2520, 2400, 2415, 1065, {.points = 19.5}},
};

constexpr WindowLayout kNubik = {"Nubik", "拡張ＶＢヌビラク  　Ver 1.00", 2505, 1965, 5175, 3675, 0x404040, 12.75, Frame::Fixed, kNubikControls};
// clang-format on

}  // namespace

// clang-format off
QStringList NoticeLines() {
  QStringList lines;
  lines << QStringLiteral("　　　　　　拡張ＶＢヌビラク　　Ｖｅｒ１．００　1995")
        << QStringLiteral("　ヌビラクをダウンロードいただきましてありがとうございました")
        << QStringLiteral("　ヌビラクには２１種類の関数をＶＢで利用できるＤＬＬのファイルにまとめてあります。")
        << QStringLiteral("　ここの関数については各メニュー内の解説またはHELPなどをお読み下さい。随所に記述面での")
        << QStringLiteral("　不手際があるかもしれませんが、お許し下さい。動作や返却値などは、DEMOを動かして確認し")
        << QStringLiteral("　て下さい。不具合を見つけられた場合や、ご感想・ご意見などがありましたら、")
        << QStringLiteral("　作者までお気軽にお寄せ下さい。いただいたお便りは今後の改良の")
        << QStringLiteral("　参考にさせていただきます。")
        << QStringLiteral("  ---------------------------------------------------------------")
        << QStringLiteral("　今後さらに関数の数を増やし、機能を高めたものを公開していく予定です。今後ともよろしくお")
        << QStringLiteral("　願いします。　　　　　　　　　　　　　ヌビラク開発室");
  return lines;
}
// clang-format on

QString NoticeText(const QStringList& lines) {
  // The lines "a" and "b" give "a\rb\r"; an empty list gives an empty text.
  QString text;
  for (const QString& line : lines) text += line + QLatin1Char('\r');
  return text;
}

Nubik::Nubik(Program& program) : LayoutWindow(kNubik), program_(program) {
  setWindowIcon(ProgramIcon());
  // The base class has received the layout by now, so the Command1 buttons can be looked up by
  // name and index.
  ConnectButtons("Command1", &Nubik::OnCommand1);
  // The tab order follows the index.
  for (int i = 0; i < 3; ++i)
    setTabOrder(Control<QPushButton>("Command1", i), Control<QPushButton>("Command1", i + 1));
}

void Nubik::OnCommand1(int index) {
  // The index is the one in the layout table, not the place on the screen: in the bottom row the
  // notice button, at x 180, has index 3 and the end button, at x 2520, has index 2.
  switch (index) {
    case 0:
      program_.windows().Open("StrMain");
      break;
    case 1:
      program_.windows().Open("FileMain");
      break;
    case 3:
      // Stored before the box is shown, so that notice() gives the lines of the latest showing.
      notice_ = NoticeLines();
      program_.Message(this, NoticeText(notice_));
      break;
    case 2:
      EndProgram();
      break;
  }
}

void Nubik::EndProgram() {
  // Names that are not open are passed over by Close. The two menus stand last in the list, so the
  // function windows close before them. This window is not in the list and closes itself
  // afterwards.
  for (const char* name : kCloseOrder) program_.windows().Close(name);
  close();
}

void RegisterShell(Program& program) {
  // The factory holds a reference to the program, which is sound because the registry that stores
  // it is a member of that same program.
  program.windows().Register("Nubik", [&program] { return new Nubik(program); });
}

}  // namespace talvixvf
