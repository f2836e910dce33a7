// SPDX-License-Identifier: MIT
#include "menus.h"

#include <array>

#include "pictures.h"
#include "program.h"

namespace talvixvf {
namespace {

// clang-format off
constexpr MenuRow kFileRows[] = {
    {"AddFiles", "ファイルの縦方向の結合", "AddF"},
    {"RenameFiles", "ファイル名の変更（上書き）", "Rnam"},
    {"Purge", "可変長ﾃｷｽﾄﾌｧｲﾙの指定ﾚｺｰﾄﾞ削除", "Purg"},
    {"CutColFiles", "ﾃｷｽﾄﾌｧｲﾙから指定列ﾃﾞｰﾀを削除", "CutC"},
    {"Dextracts", "ﾃｷｽﾄﾌｧｲﾙから列のﾃﾞｰﾀをｸﾘｯﾌﾟ", "Dext"},
    {"Unixdos", "EUCを含んだunixﾌｧｲﾙ<->dosﾌｧｲﾙ変換", "Unix"},
    {"ScopeFiles", "ﾃｷｽﾄﾌｧｲﾙをBOX範囲でｸﾘｯﾌﾟ", "Scop"},
    {"EditFiles", "ﾃｷｽﾄﾌｧｲﾙ内の指定文字列の置換等", "Edits"},
    {"SelectFiles", "可変長ﾃｷｽﾄﾌｧｲﾙから指定ﾚｺｰﾄﾞの読込", "Sele"},
    {"QuoteFiles", "ﾃｷｽﾄﾌｧｲﾙの任意列にｸｫｰﾃｼｮﾝを付与", "Quot"},
};

// The position of an entry is its row number: `OnRow` uses the pressed button's index to look up
// `opens` here, so pressing `CMD`(0) opens "Func4". Reordering entries moves label, button and
// target together.
constexpr MenuRow kStringRows[] = {
    {"４関数", "Extract/After/Before/EntryName", "Func4"},
    {"Sj2euc", "ｼﾌﾄJIS文字列をEUCに変換", "S2E"},
    {"Euc2sj", "EUC文字列をｼﾌﾄJISに変換", "E2S"},
    {"EBC2asc", "EBCDIC文字列をASCIIに変換", "E2A"},
    {"Types", "文字列が数値文字列かを検査", "TYP"},
    {"Exists", "ファイルやディレクトリの存在ﾁｪｯｸ", "EXIS"},
    {"Statistic", "最大/最小/平均/総計/対総計比率の算出", "STAT"},
    {"StandardDev", "標準偏差を求める", "Sdev"},
};

// The controls of a menu: the heading, then for row i at top 780 + 540 i the
// function label `Label1`(i) and the button `CMD`(i), then "Quit".
template <size_t N>
constexpr std::array<ControlSpec, 2 * N + 2> MenuControls(const MenuRow (&rows)[N], int quitTop) {
  // Two controls per row plus the heading and "Quit" make 2N + 2. The eight string rows give 18
  // entries: row 7 fills places 15 and 16, and "Quit" takes 17.
  std::array<ControlSpec, 2 * N + 2> controls{};
  controls[0] = {Kind::Label, "Label2", kNoIndex, "関数名　　　　　　動作実験プログラム", 720, 510, 4215, 255, {.points = 10.5, .fore = kYellow}};
  for (size_t i = 0; i < N; ++i) {
    const int index = static_cast<int>(i);
    const int top = 780 + 540 * index;
    controls[1 + 2 * i] = {Kind::Label, "Label1", index, rows[i].label, 660, top, 1905, 405, {.points = 15, .back = kCyan, .border = true, .align = Align::Centre}};
    controls[2 + 2 * i] = {Kind::Button, "CMD", index, rows[i].button, 2610, top, 5685, 435, {.points = 12.75}};
  }
  controls[2 * N + 1] = {Kind::Button, "Command1", kNoIndex, "Quit", 6780, quitTop, 1485, 375};
  return controls;
}

// The top of "Quit" is not derived from the row count. Ten rows put the last button at 780 + 540 *
// 9 = 5640, ending at 6075, so 6240 leaves a gap of 165; another row needs a larger value.
constexpr auto kFileMainControls = MenuControls(kFileRows, 6240);
// Eight rows end at 4560 + 435 = 4995, which leaves the same gap of 165.
constexpr auto kStrMainControls = MenuControls(kStringRows, 5160);

constexpr WindowLayout kFileMain = {"FileMain", "ファイル操作　", 1080, 1515, 9030, 7080, kBlue, 12, Frame::Fixed, kFileMainControls};
constexpr WindowLayout kStrMain = {"StrMain", "文字列操作", 1095, 1500, 8925, 5790, kRed, 12, Frame::Fixed, kStrMainControls};
// clang-format on

}  // namespace

// `rows_` is a view of the caller's table, not a copy, so the table must outlive the window.
// `layout` must be built from the same table, because its `CMD` indexes are used to index `rows_`.
MenuWindow::MenuWindow(Program& program, const WindowLayout& layout, std::span<const MenuRow> rows)
    : LayoutWindow(layout), program_(program), rows_(rows) {
  setWindowIcon(WindowIcon(windowName()));
  SetBackgroundPicture(MenuPicture(windowName()));
  ConnectButtons("CMD", &MenuWindow::OnRow);
  if (auto* quit = Control<QPushButton>("Command1"))
    connect(quit, &QPushButton::clicked, this, &QWidget::close);
}

QString MenuWindow::RowButton(int row) const {
  auto* button = Control<QPushButton>("CMD", row);
  return button ? button->text() : QString();
}

QString MenuWindow::RowLabel(int row) const {
  auto* label = Control<QLabel>("Label1", row);
  return label ? label->text() : QString();
}

void MenuWindow::OnRow(int row) {
  // The selection is stored first: the window that opens reads it.
  selection_ = row;
  // The lookup has no range check: `row` must lie between 0 and `rowCount()` - 1.
  const std::string_view opens = rows_[static_cast<size_t>(row)].opens;
  program_.windows().Open(opens);
}

std::optional<QString> CaptionFromMenu(Program& program, std::string_view menu,
                                       QString (*join)(const QString&, const QString&)) {
  auto* window = program.windows().Find<MenuWindow>(menu);
  // This tests whether a row is stored, not its value, so row 0 counts as a selection.
  if (!window || !window->selection()) return std::nullopt;
  const int row = *window->selection();
  // The button text goes first: after row 0 of `StrMain`, `join` receives
  // "Extract/After/Before/EntryName" and then "４関数".
  return join(window->RowButton(row), window->RowLabel(row));
}

// The factories capture `program` by reference, so it must still exist whenever one of them runs.
void RegisterMenus(Program& program) {
  program.windows().Register("FileMain",
                             [&program] { return new MenuWindow(program, kFileMain, kFileRows); });
  program.windows().Register("StrMain",
                             [&program] { return new MenuWindow(program, kStrMain, kStringRows); });
}

}  // namespace talvixvf
