// SPDX-License-Identifier: MIT
// The layouts of the string and numeric function windows: one table per
// window, its rows in the order of the design. The seven single-function
// windows have no design caption; they take theirs from `StrMain`.
#include "layouts_strings.h"

namespace talvixvf::layouts {
namespace {

// Holds the layouts as constant data: looks shared by the rows, one ControlSpec table per window,
// and the WindowLayout objects that LayoutWindow builds from. Each WindowLayout refers to its
// table through a span and copies no rows; both live as long as the program. Within a table the
// pair of name and index must be unique, since controls are found by it, while different windows
// reuse the same names for different roles. Rows with a green look are the results that
// ClearResults empties.
constexpr Look kSmall = {.points = 9.75};
constexpr Look kNote = {.points = 10.5};
// Used with kOptionSelected for the two options of a pair.
constexpr Look kOption = {.points = 13.5};
// Repeats the size of kOption; change both together, or the options of one pair differ in size.
constexpr Look kOptionSelected = {.points = 13.5, .selected = true};
// The green keeps Make from colouring the field yellow and lets ClearResults empty it. There is no
// border as in kResult, because Make reads that only for labels.
constexpr Look kResultField = {.back = kGreen};
constexpr Look kTitleHint = {.points = 15, .fore = kBlue};

// clang-format off
constexpr ControlSpec kFunc4Controls[] = {
    {Kind::Button, "CMD", kNoIndex, "実行", 1500, 2580, 1095, 495},
    {Kind::Button, "Command1", kNoIndex, "変換ﾓｰﾄﾞ", 5250, 2580, 1095, 465},
    {Kind::Button, "Command2", 0, "実行", 2340, 4110, 975, 375},
    {Kind::Button, "Command2", 1, "実行", 2340, 5550, 975, 375},
    {Kind::Button, "QQQ", 0, "Quit", 10980, 6210, 1545, 375},
    {Kind::Button, "QQQ", 1, "Help", 9300, 6210, 1545, 375},
    {Kind::Label, "Label1", kNoIndex, "", 1500, 1230, 7095, 555, kResult},
    {Kind::Label, "Label10", kNoIndex, "無指定", 6390, 2670, 2145, 315},
    {Kind::Label, "Label11", kNoIndex, "↑タイトルをクリックすると指定方法が表示されます。", 120, 6210, 8085, 345, kTitleHint},
    {Kind::Label, "Label2", 0, "番目を取り出す", 1980, 810, 1785, 315},
    {Kind::Label, "Label2", 1, "返却値  0:正常 n:以外", 9330, 1350, 4185, 345},
    {Kind::Label, "Label2", 2, "返却値  0:エラー n:返却ﾊﾞｲﾄ数", 9270, 2670, 4185, 345},
    {Kind::Label, "Label2", 3, "返却値  0:エラー n:返却ﾊﾞｲﾄ数", 9330, 3960, 4185, 345},
    {Kind::Label, "Label2", 4, "返却値  0:エラー n:返却ﾊﾞｲﾄ数", 9300, 5340, 4185, 345},
    {Kind::Label, "Label3", kNoIndex, "", 8730, 1290, 495, 465, kResult},
    {Kind::Label, "Label4", 0, "(1)EXtract", 20, 90, 1875, 345},
    {Kind::Label, "Label4", 1, "(2)Entryname", 20, 2100, 1875, 345},
    {Kind::Label, "Label4", 2, "(3)After", 20, 3270, 1875, 345},
    {Kind::Label, "Label4", 3, "(4)Before", 20, 4650, 1185, 345},
    {Kind::Label, "Label5", kNoIndex, "", 2730, 2610, 2025, 435, kResult},
    {Kind::Label, "Label6", 0, "区切り文字", 1500, 3810, 1395, 345, kNote},
    {Kind::Label, "Label6", 1, "区切り文字", 1500, 5220, 1455, 225, kNote},
    {Kind::Label, "Label7", kNoIndex, "", 8730, 2610, 495, 465, kResult},
    {Kind::Label, "Label8", kNoIndex, "", 8730, 3900, 495, 465, kResult},
    {Kind::Label, "Label9", kNoIndex, "", 8730, 5250, 495, 465, kResult},
    {Kind::Line, "Line1", 0, "", 0, 1890, 12750, 1890},
    {Kind::Line, "Line1", 1, "", 0, 3150, 12750, 3150},
    {Kind::Line, "Line1", 2, "", 0, 6060, 12750, 6060},
    {Kind::Line, "Line1", 3, "", 0, 4560, 12750, 4560},
    {Kind::Line, "Line2", kNoIndex, "", 1410, -180, 1410, 6090},
    {Kind::Option, "OPT", 0, "カンマ区切り", 4020, 720, 2715, 345, kSelected},
    {Kind::Option, "OPT", 1, "ブランク区切り", 6330, 720, 2715, 375},
    {Kind::Field, "Text1", kNoIndex, "aaa,www,ddd,ffffff,gg,hhhh,jj,kkk", 1500, 120, 7065, 495},
    {Kind::Field, "Text2", kNoIndex, "2", 1500, 720, 375, 435},
    {Kind::Field, "Text3", kNoIndex, "c:\\dat\\cov\\rank\\test.inf", 1500, 2010, 7095, 495},
    {Kind::Field, "Text4", 0, "AAAA,BBBB,CCCCC,FFFFF+dddddd-GGGGGGG", 1500, 3240, 7095, 525},
    {Kind::Field, "Text4", 1, "芦葉A山川XXXX,DDDDDD", 1500, 4620, 7095, 525},
    {Kind::Field, "Text5", 0, ",", 1500, 4050, 435, 465},
    {Kind::Field, "Text5", 1, "A", 1500, 5460, 525, 465},
    {Kind::Field, "Text6", 0, "", 3660, 3840, 4935, 555, kResultField},
    {Kind::Field, "Text6", 1, "", 3660, 5220, 4935, 555, kResultField},
};

// "Label1" is fixed text here and "Label3" the only result, unlike kE2SControls, where "Label1" is
// a result too. "Label2" has the indices 0 and 2 only, so walk it with Indices, not by counting.
// "Text1(0)" holds the text and "Text1(1)" the file name.
constexpr ControlSpec kS2EControls[] = {
    {Kind::Button, "CMD", kNoIndex, "実行", 2490, 2430, 1095, 495},
    {Kind::Button, "QQQ", 0, "Quit", 5400, 2550, 1545, 375},
    {Kind::Button, "QQQ", 1, "Help", 3720, 2550, 1545, 375},
    {Kind::Label, "Label1", kNoIndex, "返却値　0:ｴﾗｰ　n:変換結果ｻｲｽﾞ", 840, 1830, 3855, 345},
    {Kind::Label, "Label2", 0, "Sjis", 210, 120, 6015, 255, kSmall},
    {Kind::Label, "Label2", 2, "EUC変換結果のﾌｧｲﾙ名", 210, 930, 2205, 255, kSmall},
    {Kind::Label, "Label3", kNoIndex, "", 210, 1770, 495, 465, kResult},
    {Kind::Field, "Text1", 0, "ABCD1234あいうえおx　yzｱｼﾊﾞ ﾕｳﾘ芦葉悠里09876543", 180, 330, 7065, 495},
    {Kind::Field, "Text1", 1, "EUC2.TXT", 180, 1140, 7065, 495},
};

// "Text1" stands outside any array here, so it is found without an index; asking for "Text1" with
// index 0, as in kS2EControls, gives nullptr. Both results are labels: "Label1" the converted
// text, "Label3" the return value.
constexpr ControlSpec kE2SControls[] = {
    {Kind::Button, "CMD", kNoIndex, "実行", 2580, 2400, 1095, 495},
    {Kind::Button, "QQQ", 0, "Quit", 5370, 2520, 1545, 375},
    {Kind::Button, "QQQ", 1, "Help", 3750, 2520, 1545, 375},
    {Kind::Label, "Label1", kNoIndex, "", 180, 1140, 7095, 555, kResult},
    {Kind::Label, "Label2", 0, "１行目にEUC文字列を持ったﾌｧｲﾙ名（先頭行しか読み込みません)", 210, 120, 6015, 255, kSmall},
    {Kind::Label, "Label2", 2, "Sjis", 210, 930, 525, 255, kSmall},
    {Kind::Label, "Label3", kNoIndex, "", 210, 1770, 495, 465, kResult},
    {Kind::Label, "Label4", kNoIndex, "返却値　0:ｴﾗｰ　n:変換結果ｻｲｽﾞ", 810, 1830, 3855, 345},
    {Kind::Field, "Text1", kNoIndex, "EUC1.TXT", 180, 330, 7065, 495},
};

// Same names and positions as kE2SControls. Apart from the texts, only "Label2(2)" differs, 705
// wide instead of 525 for its longer word.
constexpr ControlSpec kE2AControls[] = {
    {Kind::Button, "CMD", kNoIndex, "実行", 2580, 2400, 1095, 495},
    {Kind::Button, "QQQ", 0, "Quit", 5370, 2520, 1545, 375},
    {Kind::Button, "QQQ", 1, "Help", 3750, 2520, 1545, 375},
    {Kind::Label, "Label1", kNoIndex, "", 180, 1140, 7095, 555, kResult},
    {Kind::Label, "Label2", 0, "１行目にEBCDIC文字列を持ったﾌｧｲﾙ名（先頭行しか読み込みません)", 210, 120, 6015, 255, kSmall},
    {Kind::Label, "Label2", 2, "ASCII", 210, 930, 705, 255, kSmall},
    {Kind::Label, "Label3", kNoIndex, "", 210, 1770, 495, 465, kResult},
    {Kind::Label, "Label4", kNoIndex, "返却値　0:ｴﾗｰ　n:変換結果ｻｲｽﾞ", 810, 1830, 3855, 345},
    {Kind::Field, "Text1", kNoIndex, "EBC1.TXT", 180, 330, 7065, 495},
};

// "Label3(0)" shows the return value and "Label3(1)" the finding in words. The blanks at the start
// of the sample belong to the string to be examined, so keep them. The field carries index 0
// although it is the only one, so its object name is "Text1(0)".
constexpr ControlSpec kTYPControls[] = {
    {Kind::Button, "CMD", kNoIndex, "実行", 2490, 2430, 1095, 495},
    {Kind::Button, "QQQ", 0, "Quit", 5400, 2550, 1545, 375},
    {Kind::Button, "QQQ", 1, "Help", 3720, 2550, 1545, 375},
    {Kind::Label, "Label1", kNoIndex, "返却値　n:解析結果", 840, 1080, 3855, 345},
    {Kind::Label, "Label2", 0, "検査文字列", 210, 120, 1275, 255, kSmall},
    {Kind::Label, "Label3", 0, "", 210, 1020, 495, 465, kResult},
    {Kind::Label, "Label3", 1, "", 2310, 1620, 4875, 465, kResult},
    {Kind::Label, "Label4", kNoIndex, "検査結果", 1110, 1680, 1155, 345, kRight},
    {Kind::Field, "Text1", 0, "     -12.34", 210, 330, 7065, 495},
};

// The two options share a name and so form one exclusive group. Index 0, the file, is selected at
// the start, so SelectedOption gives 0 until the user picks the directory, index 1. An option
// under another name would form a group of its own.
constexpr ControlSpec kEXISControls[] = {
    {Kind::Button, "CMD", kNoIndex, "実行", 2520, 3180, 1095, 495},
    {Kind::Button, "QQQ", 0, "Quit", 5400, 3300, 1545, 375},
    {Kind::Button, "QQQ", 1, "Help", 3720, 3300, 1545, 375},
    {Kind::Label, "Label1", kNoIndex, "返却値　0:存在  -1:存在しない", 2970, 1800, 3855, 345},
    {Kind::Label, "Label2", 0, "ファイルまたはディレクトリ名称", 210, 120, 3045, 255, kSmall},
    {Kind::Label, "Label3", 0, "", 2340, 1740, 495, 465, kResult},
    {Kind::Label, "Label3", 1, "", 2310, 2370, 4875, 465, kResult},
    {Kind::Label, "Label4", kNoIndex, "検査結果", 1110, 2430, 1155, 345, kRight},
    {Kind::Option, "Option1", 0, "ファイル", 210, 900, 1395, 375, kOptionSelected},
    {Kind::Option, "Option1", 1, "ディレクトリ", 210, 1260, 2025, 375, kOption},
    {Kind::Field, "Text1", 0, "data1.txt", 180, 330, 7065, 495},
};

// Captions and results do not run in step: "Label4(1)", the standard deviation, stands beside
// "Label3(2)", and "Label4(2)", the mean, beside "Label3(1)". "Label3(0)" is the return value.
// Names are compared with their case, so "command1" here is not the "Command1" of Func4.
constexpr ControlSpec kSdevControls[] = {
    {Kind::Button, "CMD", kNoIndex, "実行", 1740, 2580, 1095, 495},
    {Kind::Button, "QQQ", 0, "Quit", 4590, 2700, 1545, 375},
    {Kind::Button, "QQQ", 1, "Help", 2910, 2700, 1545, 375},
    {Kind::Button, "command1", kNoIndex, "閲覧", 5490, 210, 855, 465},
    {Kind::Label, "Label1", kNoIndex, "返却値　0:エラー  n>0:ｻﾝﾌﾟﾙ数", 2400, 2010, 3855, 345},
    {Kind::Label, "Label2", 1, "ファイル１", 30, 270, 1635, 375, kRight},
    {Kind::Label, "Label3", 0, "", 1740, 1920, 495, 465, kResult},
    {Kind::Label, "Label3", 1, "", 1710, 720, 1545, 465, kResult},
    {Kind::Label, "Label3", 2, "", 1710, 1230, 1545, 465, kResult},
    {Kind::Label, "Label4", 1, "標準偏差", 510, 1260, 1155, 345, kRight},
    {Kind::Label, "Label4", 2, "平均値", 510, 780, 1155, 345, kRight},
    {Kind::Field, "Text2", 0, "data14.txt", 1710, 210, 3705, 435},
};

// A caption "Label4(n)" belongs to the result "Label3(n + 1)", because "Label3(0)" is the return
// value: the total, "Label4(3)", has its number in "Label3(4)". The options state how the sample
// is separated; commas are selected to match it.
constexpr ControlSpec kSTATControls[] = {
    {Kind::Button, "CMD", kNoIndex, "実行", 2490, 4200, 1095, 495},
    {Kind::Button, "QQQ", 0, "Quit", 5340, 4320, 1545, 375},
    {Kind::Button, "QQQ", 1, "Help", 3660, 4320, 1545, 375},
    {Kind::Label, "Label1", kNoIndex, "返却値　0:正常  -1:算術不能", 2040, 3630, 3855, 345},
    {Kind::Label, "Label2", 0, "ｶﾝﾏまたはﾌﾞﾗﾝｸで区切られたﾃﾞｰﾀ列", 210, 120, 3645, 255, kSmall},
    {Kind::Label, "Label3", 0, "", 1380, 3540, 495, 465, kResult},
    {Kind::Label, "Label3", 1, "", 1380, 1890, 1545, 465, kResult},
    {Kind::Label, "Label3", 2, "", 1380, 2400, 1545, 465, kResult},
    {Kind::Label, "Label3", 3, "", 4800, 1890, 1545, 465, kResult},
    {Kind::Label, "Label3", 4, "", 4800, 2400, 1545, 465, kResult},
    {Kind::Label, "Label3", 5, "", 1380, 2910, 5835, 465, kResult},
    {Kind::Label, "Label4", 0, "最大値", 180, 1950, 1155, 345, kRight},
    {Kind::Label, "Label4", 1, "最小値", 180, 2460, 1155, 345, kRight},
    {Kind::Label, "Label4", 2, "平均値", 3570, 1950, 1155, 345, kRight},
    {Kind::Label, "Label4", 3, "総計", 3570, 2460, 1155, 345, kRight},
    {Kind::Label, "Label4", 4, "対総計比", 180, 2970, 1155, 345, kRight},
    {Kind::Option, "Option1", 0, "カンマ区切り", 210, 900, 2025, 375, kOptionSelected},
    {Kind::Option, "Option1", 1, "ﾌﾞﾗﾝｸ区切り", 210, 1260, 2025, 375, kOption},
    {Kind::Field, "Text1", 0, "22, 44,12, 8, 24.5 , 66, 75 , 0.1", 180, 330, 7065, 495},
};

}  // namespace

// The sections after and before share arrays: index 0 of "Command2", "Text4", "Text5" and "Text6"
// serves the third section, index 1 the fourth. Their return values are separate labels, "Label8"
// and "Label9". The buttons end at 6210 + 375 = 6585, so the client height is 6585 + 60 = 6645
// twips and not 6735 - 480 = 6255.
const WindowLayout Func4 = {"Func4", "文字列操作　４関数", 1095, 2040, 12750, 6735, kGrey, 12.75, Frame::Sizable, kFunc4Controls};
// With an empty caption Build sets a single blank as title until another is set. The width comes
// from the outer size, 7530 - 120 = 7410, and the height from the controls, 2925 + 60 = 2985.
const WindowLayout S2E = {"S2E", "", 990, 1695, 7530, 3060, kGrey, 12.75, Frame::Sizable, kS2EControls};
// Same outer size as S2E, but the buttons end 30 twips higher, at 2895, so the client area is 2955
// high.
const WindowLayout E2S = {"E2S", "", 2550, 3480, 7530, 3060, kGrey, 12.75, Frame::Sizable, kE2SControls};
const WindowLayout E2A = {"E2A", "", 1410, 1950, 7530, 3060, kGrey, 12.75, Frame::Sizable, kE2AControls};
// Opens at the same place as EXIS, so the two cover each other when both are open.
const WindowLayout TYP = {"TYP", "", 1605, 2145, 7530, 3060, kGrey, 12.75, Frame::Sizable, kTYPControls};
// Here both rules for the height agree: 4215 - 480 = 3735 from the outer size and 3675 + 60 = 3735
// from the buttons. A control placed lower makes the window higher.
const WindowLayout EXIS = {"EXIS", "", 1605, 2145, 7515, 4215, kGrey, 12.75, Frame::Sizable, kEXISControls};
// Shares its opening place with STAT. The buttons end at 3075, so the client height is 3135 rather
// than 3360 - 480 = 2880.
const WindowLayout Sdev = {"Sdev", "", 1485, 1470, 7530, 3360, kGrey, 12.75, Frame::Sizable, kSdevControls};
// The buttons end at 4200 + 495 = 4695, which gives a client height of 4755. The widest result
// ends at 1380 + 5835 = 7215 and still fits into 7515 - 120 = 7395; a longer text makes FitLabel
// widen the window.
const WindowLayout STAT = {"STAT", "", 1485, 1470, 7515, 4995, kGrey, 12.75, Frame::Sizable, kSTATControls};
// clang-format on

}  // namespace talvixvf::layouts
