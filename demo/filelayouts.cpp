// SPDX-License-Identifier: MIT
#include "filelayouts.h"

namespace talvixvf {
namespace {

// Holds the windows of the file functions as constant data: one array of controls for each window,
// and below them the layouts that join each array to a caption, a place, a size and a colour.
// Nothing is computed here. A control is known by its name and index, and the same pair mostly has
// the same role from window to window: command1 runs (0), quits (1), views files (2 to 4), shows
// limits (5) and explanations (6). Missing numbers are deliberate gaps, so closing them would
// shift the roles. This caption is shared by nine of the layouts.
constexpr char kDesignCaption[] = "ファイル列で結合 動作試験 Ver 1.00 ";
// Asks the user to fill in all the yellow areas. It is the text of Label4 in each control array,
// so a change here shows in all those windows.
constexpr char kHintText[] = "黄色のエリアにはﾌｧｲﾙ名などをもれなく設定して下さい";
// For the short remarks beside a field, such as "０～" or "(ｶﾗﾑ位置)". They are the Label5 of kPurg,
// kCutC and kDext; in kSele the name Label5 belongs to a result area instead.
constexpr Look kNote = {.points = 9.75, .align = Align::Right};

// clang-format off
constexpr ControlSpec kSele[] = {
    {Kind::Button, "command1", 0, "実行", 4440, 2220, 1035, 525},
    {Kind::Button, "command1", 1, "終了", 5460, 2220, 975, 525},
    {Kind::Button, "command1", 2, "閲覧", 5700, 150, 855, 465},
    {Kind::Button, "command1", 5, "制限", 2430, 2220, 1005, 525},
    {Kind::Button, "command1", 6, "解説", 3420, 2220, 1035, 525},
    {Kind::Label, "Label1", kNoIndex, "", 4890, 720, 705, 495, kResult},
    {Kind::Label, "Label2", 0, "ファイル１", 240, 240, 1635, 375, kRight},
    {Kind::Label, "Label2", 1, "読込ﾚｺｰﾄﾞ番号", 60, 780, 1815, 375, kRight},
    {Kind::Label, "Label2", 2, "読込内容", 60, 1350, 1815, 375, kRight},
    {Kind::Label, "Label3", kNoIndex, "返却値", 3960, 810, 855, 345, kReturnCaption},
    {Kind::Label, "Label4", kNoIndex, kHintText, 330, 1980, 1995, 735, kHint},
    {Kind::Label, "Label5", kNoIndex, "", 1920, 1290, 4635, 495, kResult},
    {Kind::Field, "Text2", 0, "data12.txt", 1920, 180, 3705, 435},
    {Kind::Field, "Text2", 1, "1", 1920, 720, 645, 435},
};

// Two files, one text and three choices (quotation mark, delimiter, overwrite), the same mix of
// inputs as the QuoteFiles line. There are two option groups, Option1 and OPT, each in its own
// frame and each with one option selected at the start. Controls inside a frame name it through
// `.in`, so renaming a frame means changing those entries too. Their positions count from the
// frame: Option1 0 at 240, 360 lies within Frame1's 2955 by 795, while counted from the window it
// would cover the first file's caption.
constexpr ControlSpec kQuot[] = {
    {Kind::Check, "CHK", kNoIndex, "上書きﾓｰﾄﾞ", 4050, 2580, 2205, 435},
    {Kind::Button, "command1", 0, "実行", 4590, 4590, 1035, 525},
    {Kind::Button, "command1", 1, "終了", 5610, 4590, 975, 525},
    {Kind::Button, "command1", 2, "閲覧", 5700, 150, 855, 465},
    {Kind::Button, "command1", 4, "閲覧", 5700, 720, 855, 465},
    {Kind::Button, "command1", 5, "制限", 2580, 4590, 1005, 525},
    {Kind::Button, "command1", 6, "解説", 3570, 4590, 1035, 525},
    {Kind::Frame, "Frame1", kNoIndex, "ｸｫﾃｰｼｮﾝ", 450, 3390, 2955, 795},
    {Kind::Option, "Option1", 0, "'　'", 240, 360, 1275, 285, {.selected = true, .in = "Frame1"}},
    {Kind::Option, "Option1", 1, "\"  \"", 1680, 360, 1005, 285, {.in = "Frame1"}},
    {Kind::Frame, "Frame2", kNoIndex, "データ区切り", 450, 1920, 2985, 1365},
    {Kind::Label, "Label2", 4, "ﾃﾞﾘﾐﾀ", 120, 570, 825, 375, {.align = Align::Right, .in = "Frame2"}},
    {Kind::Option, "OPT", 1, "カンマ", 1110, 480, 1455, 375, {.selected = true, .in = "Frame2"}},
    {Kind::Option, "OPT", 2, "ブランク", 1110, 810, 1455, 375, {.in = "Frame2"}},
    {Kind::Label, "Label1", kNoIndex, "", 4890, 3150, 705, 495, kResult},
    {Kind::Label, "Label2", 0, "ファイル１", 240, 240, 1635, 375, kRight},
    {Kind::Label, "Label2", 1, "列変換指定", 300, 1320, 1575, 375, kRight},
    {Kind::Label, "Label2", 2, "出力ファイル", 300, 750, 1575, 375, kRight},
    {Kind::Label, "Label2", 3, "0:エラー n:書込ﾚｺｰﾄﾞ数", 3600, 3690, 3225, 375, kRight},
    {Kind::Label, "Label3", kNoIndex, "返却値", 3990, 3240, 855, 345, kReturnCaption},
    {Kind::Label, "Label4", kNoIndex, kHintText, 450, 4350, 1995, 735, kHint},
    {Kind::Field, "Text2", 0, "data13.txt", 1920, 150, 3705, 435},
    {Kind::Field, "Text2", 1, "##C#", 1920, 1290, 3705, 435},
    {Kind::Field, "Text2", 2, "out.txt", 1920, 720, 3705, 435},
};

// Two file names and nothing else, as the RenameFiles line takes them. The second file is field 1
// with view button 3, as in kAddF; there is no output file, so field 2 and button 4 are absent.
constexpr ControlSpec kRnam[] = {
    {Kind::Button, "command1", 0, "実行", 4410, 2070, 1035, 525},
    {Kind::Button, "command1", 1, "終了", 5430, 2070, 975, 525},
    {Kind::Button, "command1", 2, "閲覧", 5700, 150, 855, 465},
    {Kind::Button, "command1", 3, "閲覧", 5700, 690, 855, 465},
    {Kind::Button, "command1", 5, "制限", 2400, 2070, 1005, 525},
    {Kind::Button, "command1", 6, "解説", 3390, 2070, 1035, 525},
    {Kind::Label, "Label1", kNoIndex, "", 4890, 1320, 705, 495, kResult},
    {Kind::Label, "Label2", 0, "ファイル１", 240, 240, 1635, 375, kRight},
    {Kind::Label, "Label2", 1, "ファイル２", 300, 780, 1575, 375, kRight},
    {Kind::Label, "Label3", kNoIndex, "返却値", 3990, 1410, 855, 345, kReturnCaption},
    {Kind::Label, "Label4", kNoIndex, kHintText, 270, 1830, 1995, 735, kHint},
    {Kind::Field, "Text2", 0, "data3.txt", 1920, 180, 3705, 435},
    {Kind::Field, "Text2", 1, "data4.txt", 1920, 720, 3705, 435},
};

// An input file, an output file and a record number, matching the Purge line. Field 2 is the
// output file and button 4 views it, a pairing that holds wherever a window has an output file.
// The record number is field 3 with caption 3; its remark "０～" says that counting starts at 0, and
// the field starts with "0", whereas kSele starts with record "1".
constexpr ControlSpec kPurg[] = {
    {Kind::Button, "command1", 0, "実行", 4470, 2580, 1035, 525},
    {Kind::Button, "command1", 1, "終了", 5490, 2580, 975, 525},
    {Kind::Button, "command1", 2, "閲覧", 5700, 180, 855, 465},
    {Kind::Button, "command1", 4, "閲覧", 5700, 1260, 855, 465},
    {Kind::Button, "command1", 5, "制限", 2460, 2580, 1005, 525},
    {Kind::Button, "command1", 6, "解説", 3450, 2580, 1035, 525},
    {Kind::Label, "Label1", kNoIndex, "", 4920, 1860, 705, 495, kResult},
    {Kind::Label, "Label2", 0, "ファイル１", 240, 240, 1635, 375, kRight},
    {Kind::Label, "Label2", 2, "出力ファイル", 300, 1290, 1575, 375, kRight},
    {Kind::Label, "Label2", 3, "ﾚｺｰﾄﾞ番号", 270, 750, 1575, 375, kRight},
    {Kind::Label, "Label3", kNoIndex, "返却値", 4020, 1950, 855, 345, kReturnCaption},
    {Kind::Label, "Label4", kNoIndex, kHintText, 330, 2340, 1995, 735, kHint},
    {Kind::Label, "Label5", kNoIndex, "０～", 1260, 1020, 465, 255, kNote},
    {Kind::Field, "Text2", 0, "data5.txt", 1920, 180, 3705, 435},
    {Kind::Field, "Text2", 2, "out.txt", 1920, 1260, 3705, 435},
    {Kind::Field, "Text2", 3, "0", 1920, 690, 855, 435},
};

// Input, output, a column position and a delimiter, matching the two files and two Shorts of the
// CutColFiles line. The OPT indexes stand for the same delimiters in the other windows that offer
// them: 1 comma, 2 blank, 3 tab. There is no OPT 0 here, because "none" is offered only by kAddF.
// Label2 4 is the caption of the OPT group.
constexpr ControlSpec kCutC[] = {
    {Kind::Button, "command1", 0, "実行", 4380, 3450, 1035, 525},
    {Kind::Button, "command1", 1, "終了", 5400, 3450, 975, 525},
    {Kind::Button, "command1", 2, "閲覧", 5700, 150, 855, 465},
    {Kind::Button, "command1", 4, "閲覧", 5700, 690, 855, 465},
    {Kind::Button, "command1", 5, "制限", 2370, 3450, 1005, 525},
    {Kind::Button, "command1", 6, "解説", 3360, 3450, 1035, 525},
    {Kind::Label, "Label1", kNoIndex, "", 4950, 1590, 705, 495, kResult},
    {Kind::Label, "Label2", 0, "ファイル１", 240, 240, 1635, 375, kRight},
    {Kind::Label, "Label2", 2, "出力ファイル", 300, 720, 1575, 375, kRight},
    {Kind::Label, "Label2", 3, "削除指定位置", 270, 1290, 1575, 375, kRight},
    {Kind::Label, "Label2", 4, "ﾃﾞﾘﾐﾀ", 930, 2190, 825, 375, kRight},
    {Kind::Label, "Label3", kNoIndex, "返却値", 4050, 1680, 855, 345, kReturnCaption},
    {Kind::Label, "Label4", kNoIndex, kHintText, 240, 3210, 1995, 735, kHint},
    {Kind::Label, "Label5", kNoIndex, "(ｶﾗﾑ位置)", 690, 1530, 1095, 255, kNote},
    {Kind::Option, "OPT", 1, "カンマ", 1920, 2100, 1455, 375, kSelected},
    {Kind::Option, "OPT", 2, "ブランク", 1920, 2430, 1455, 375},
    {Kind::Option, "OPT", 3, "タブ", 1920, 2760, 1455, 375},
    {Kind::Field, "Text2", 0, "data7.txt", 1920, 180, 3705, 435},
    {Kind::Field, "Text2", 2, "out.txt", 1920, 690, 3705, 435},
    {Kind::Field, "Text2", 3, "1", 1920, 1230, 855, 435},
};

// Has the same controls, names and indexes as kCutC, and the Dextract line takes the same kinds as
// CutColFiles. What differs is the caption of the position (CUT instead of deletion), the sample
// file and the placement, so a change to one window's roles usually concerns the other.
constexpr ControlSpec kDext[] = {
    {Kind::Button, "command1", 0, "実行", 4380, 3120, 1035, 525},
    {Kind::Button, "command1", 1, "終了", 5400, 3120, 975, 525},
    {Kind::Button, "command1", 2, "閲覧", 5700, 150, 855, 465},
    {Kind::Button, "command1", 4, "閲覧", 5700, 690, 855, 465},
    {Kind::Button, "command1", 5, "制限", 2370, 3120, 1005, 525},
    {Kind::Button, "command1", 6, "解説", 3360, 3120, 1035, 525},
    {Kind::Label, "Label1", kNoIndex, "", 4890, 1350, 705, 495, kResult},
    {Kind::Label, "Label2", 0, "ファイル１", 240, 240, 1635, 375, kRight},
    {Kind::Label, "Label2", 2, "出力ファイル", 300, 720, 1575, 375, kRight},
    {Kind::Label, "Label2", 3, "CUT指定位置", 270, 1260, 1575, 375, kRight},
    {Kind::Label, "Label2", 4, "ﾃﾞﾘﾐﾀ", 900, 1860, 825, 375, kRight},
    {Kind::Label, "Label3", kNoIndex, "返却値", 3990, 1440, 855, 345, kReturnCaption},
    {Kind::Label, "Label4", kNoIndex, kHintText, 240, 2880, 1995, 735, kHint},
    {Kind::Label, "Label5", kNoIndex, "(ｶﾗﾑ位置)", 690, 1500, 1095, 255, kNote},
    {Kind::Option, "OPT", 1, "カンマ", 1890, 1770, 1455, 375, kSelected},
    {Kind::Option, "OPT", 2, "ブランク", 1890, 2100, 1455, 375},
    {Kind::Option, "OPT", 3, "タブ", 1890, 2430, 1455, 375},
    {Kind::Field, "Text2", 0, "data8.txt", 1920, 180, 3705, 435},
    {Kind::Field, "Text2", 2, "out.txt", 1920, 690, 3705, 435},
    {Kind::Field, "Text2", 3, "1", 1950, 1200, 855, 435},
};

// The only input besides the two files is the direction, the single Short of the UnixDos line. OPT
// 0 and 1 mean UNIX to DOS and DOS to UNIX here, not delimiters, so the meaning of an OPT index
// depends on the window.
constexpr ControlSpec kUnix[] = {
    {Kind::Button, "command1", 0, "実行", 4290, 2310, 1035, 525},
    {Kind::Button, "command1", 1, "終了", 5310, 2310, 975, 525},
    {Kind::Button, "command1", 2, "閲覧", 5700, 150, 855, 465},
    {Kind::Button, "command1", 4, "閲覧", 5700, 690, 855, 465},
    {Kind::Button, "command1", 5, "制限", 2280, 2310, 1005, 525},
    {Kind::Button, "command1", 6, "解説", 3270, 2310, 1035, 525},
    {Kind::Label, "Label1", kNoIndex, "", 4920, 1260, 705, 495, kResult},
    {Kind::Label, "Label2", 0, "ファイル１", 240, 240, 1635, 375, kRight},
    {Kind::Label, "Label2", 2, "出力ファイル", 300, 720, 1575, 375, kRight},
    {Kind::Label, "Label2", 4, "ｵﾌﾟｼｮﾝ", 600, 1410, 1125, 375, kRight},
    {Kind::Label, "Label3", kNoIndex, "返却値", 4020, 1350, 855, 345, kReturnCaption},
    {Kind::Label, "Label4", kNoIndex, kHintText, 150, 2070, 1995, 735, kHint},
    {Kind::Option, "OPT", 0, "UNIX -> DOS", 1890, 1230, 1935, 375, kSelected},
    {Kind::Option, "OPT", 1, "DOS -> UNIX", 1890, 1620, 2085, 315},
    {Kind::Field, "Text2", 0, "data9.txt", 1920, 180, 3705, 435},
    {Kind::Field, "Text2", 2, "out.txt", 1920, 690, 3705, 435},
};

// Two files, four numbers and one option, the two files and five Shorts of the ScopeFiles line.
// Captions and fields do not share indexes throughout: Label2 4 belongs to the options, so the end
// record is caption 5 with field 4, and the end byte is caption 6 with field 5. The fields are not
// numbered in reading order either: the start byte is field 1 and the start record field 3. Go by
// the positions when matching them.
constexpr ControlSpec kScop[] = {
    {Kind::Button, "command1", 0, "実行", 4350, 3450, 1035, 525},
    {Kind::Button, "command1", 1, "終了", 5370, 3450, 975, 525},
    {Kind::Button, "command1", 2, "閲覧", 5700, 150, 855, 465},
    {Kind::Button, "command1", 4, "閲覧", 5700, 720, 855, 465},
    {Kind::Button, "command1", 5, "制限", 2340, 3450, 1005, 525},
    {Kind::Button, "command1", 6, "解説", 3330, 3450, 1035, 525},
    {Kind::Label, "Label1", kNoIndex, "", 4890, 2460, 705, 495, kResult},
    {Kind::Label, "Label2", 0, "ファイル１", 240, 240, 1635, 375, kRight},
    {Kind::Label, "Label2", 1, "開始ﾊﾞｲﾄ位置", 3090, 1290, 1575, 375, kRight},
    {Kind::Label, "Label2", 2, "出力ファイル", 300, 780, 1575, 375, kRight},
    {Kind::Label, "Label2", 3, "開始ﾚｺｰﾄﾞ", 270, 1290, 1575, 375, kRight},
    {Kind::Label, "Label2", 4, "ｵﾌﾟｼｮﾝ", 630, 2490, 1125, 375, kRight},
    {Kind::Label, "Label2", 5, "終了ﾚｺｰﾄﾞ", 270, 1800, 1575, 375, kRight},
    {Kind::Label, "Label2", 6, "終了ﾊﾞｲﾄ位置", 3090, 1800, 1575, 375, kRight},
    {Kind::Label, "Label3", kNoIndex, "返却値", 3990, 2550, 855, 345, kReturnCaption},
    {Kind::Label, "Label4", kNoIndex, kHintText, 210, 3210, 1995, 735, kHint},
    {Kind::Option, "OPT", 0, "WITHIN", 1920, 2340, 1455, 375, kSelected},
    {Kind::Option, "OPT", 1, "PASSTHRU", 1920, 2670, 1455, 375},
    {Kind::Field, "Text2", 0, "data10.txt", 1920, 180, 3705, 435},
    {Kind::Field, "Text2", 1, "0", 4740, 1230, 855, 435},
    {Kind::Field, "Text2", 2, "out.txt", 1920, 720, 3705, 435},
    {Kind::Field, "Text2", 3, "0", 1920, 1230, 855, 435},
    {Kind::Field, "Text2", 4, "0", 1920, 1740, 855, 435},
    {Kind::Field, "Text2", 5, "0", 4740, 1740, 855, 435},
};

// Two files and two texts, as the EditFiles line takes them. The search text is field 1 and the
// replacement field 3, with the output file between them as field 2, which keeps its usual index.
// Both texts have samples, "99" and "<置換>", so the window can be tried without typing.
constexpr ControlSpec kEdits[] = {
    {Kind::Button, "command1", 0, "実行", 4440, 3030, 1035, 525},
    {Kind::Button, "command1", 1, "終了", 5460, 3030, 975, 525},
    {Kind::Button, "command1", 2, "閲覧", 5700, 150, 855, 465},
    {Kind::Button, "command1", 4, "閲覧", 5700, 660, 855, 465},
    {Kind::Button, "command1", 5, "制限", 2430, 3030, 1005, 525},
    {Kind::Button, "command1", 6, "解説", 3420, 3030, 1035, 525},
    {Kind::Label, "Label1", kNoIndex, "", 4920, 2310, 705, 495, kResult},
    {Kind::Label, "Label2", 0, "ファイル１", 240, 240, 1635, 375, kRight},
    {Kind::Label, "Label2", 1, "検索文字列", 300, 1320, 1575, 375, kRight},
    {Kind::Label, "Label2", 2, "出力ファイル", 300, 690, 1575, 375, kRight},
    {Kind::Label, "Label2", 3, "置換文字列", 300, 1800, 1575, 375, kRight},
    {Kind::Label, "Label3", kNoIndex, "返却値", 4020, 2400, 855, 345, kReturnCaption},
    {Kind::Label, "Label4", kNoIndex, kHintText, 300, 2790, 1995, 735, kHint},
    {Kind::Field, "Text2", 0, "data11.txt", 1920, 180, 3705, 435},
    {Kind::Field, "Text2", 1, "99", 1920, 1260, 3705, 435},
    {Kind::Field, "Text2", 2, "out.txt", 1920, 660, 3705, 435},
    {Kind::Field, "Text2", 3, "<置換>", 1920, 1740, 3705, 435},
};

// The fullest set of files: two inputs and an output, with all three view buttons 2, 3 and 4 in
// use. With the offset in field 3 and the delimiter choice they make up the three files and two
// Shorts of the AddFiles line. OPT 0, no delimiter, is offered only here and selected at the
// start; 1 to 3 keep the numbering of kCutC.
constexpr ControlSpec kAddF[] = {
    {Kind::Button, "command1", 0, "実行", 4380, 4380, 1035, 525},
    {Kind::Button, "command1", 1, "終了", 5400, 4380, 975, 525},
    {Kind::Button, "command1", 2, "閲覧", 5700, 150, 855, 465},
    {Kind::Button, "command1", 3, "閲覧", 5700, 690, 855, 465},
    {Kind::Button, "command1", 4, "閲覧", 5700, 1260, 855, 465},
    {Kind::Button, "command1", 5, "制限", 2370, 4380, 1005, 525},
    {Kind::Button, "command1", 6, "解説", 3360, 4380, 1035, 525},
    {Kind::Label, "Label1", kNoIndex, "", 4950, 2160, 705, 495, kResult},
    {Kind::Label, "Label2", 0, "ファイル１", 240, 240, 1635, 375, kRight},
    {Kind::Label, "Label2", 1, "ファイル２", 300, 780, 1575, 375, kRight},
    {Kind::Label, "Label2", 2, "出力ファイル", 300, 1290, 1575, 375, kRight},
    {Kind::Label, "Label2", 3, "OFFSET値", 270, 1860, 1575, 375, kRight},
    {Kind::Label, "Label2", 4, "ﾃﾞﾘﾐﾀ", 930, 2760, 825, 375, kRight},
    {Kind::Label, "Label3", kNoIndex, "返却値", 4050, 2250, 855, 345, kReturnCaption},
    {Kind::Label, "Label4", kNoIndex, kHintText, 240, 4140, 1995, 735, kHint},
    {Kind::Option, "OPT", 0, "なし", 1920, 2340, 1455, 375, kSelected},
    {Kind::Option, "OPT", 1, "カンマ", 1920, 2670, 1455, 375},
    {Kind::Option, "OPT", 2, "ブランク", 1920, 3000, 1455, 375},
    {Kind::Option, "OPT", 3, "タブ", 1920, 3330, 1455, 375},
    {Kind::Field, "Text2", 0, "data1.txt", 1920, 180, 3705, 435},
    {Kind::Field, "Text2", 1, "data2.txt", 1920, 720, 3705, 435},
    {Kind::Field, "Text2", 2, "out.txt", 1920, 1260, 3705, 435},
    {Kind::Field, "Text2", 3, "0", 1920, 1800, 855, 435},
};

}  // namespace

// The four numbers after the caption are the window's place and size, in the same unit as the
// controls. The size has to leave room for them: here the rightmost control ends at 5700 + 855 =
// 6555 of 7005, and the lowest at 2220 + 525 = 2745 of 3045. Moving a control down or right may
// mean enlarging the window as well.
const WindowLayout kSeleLayout = {"Sele", kDesignCaption, 1200, 1710, 7005, 3045, kGrey, 12.75, Frame::Sizable, kSele};
// The one layout here with an empty caption. Its width is bound by the explanation of the returned
// value, which ends at 3600 + 3225 = 6825 of 7065, further right than the view buttons.
const WindowLayout kQuotLayout = {"Quot", "", 1410, 495, 7065, 5355, kGrey, 12.75, Frame::Sizable, kQuot};
const WindowLayout kRnamLayout = {"Rnam", kDesignCaption, 360, 3285, 7035, 2970, kGrey, 12.75, Frame::Sizable, kRnam};
const WindowLayout kPurgLayout = {"Purg", kDesignCaption, 2610, 7245, 6945, 3360, kGrey, 12.75, Frame::Sizable, kPurg};
// The layout keeps only a view of its control array, so the arrays above must have static storage,
// as these namespace constants do.
const WindowLayout kCutCLayout = {"CutC", kDesignCaption, 7830, 1875, 7035, 4200, kGrey, 12.75, Frame::Sizable, kCutC};
const WindowLayout kDextLayout = {"Dext", kDesignCaption, 1155, 1560, 6990, 3885, kGrey, 12.75, Frame::Sizable, kDext};
const WindowLayout kUnixLayout = {"Unix", kDesignCaption, 5670, 2175, 6975, 3060, kGrey, 12.75, Frame::Sizable, kUnix};
const WindowLayout kScopLayout = {"Scop", kDesignCaption, 4755, 7665, 7020, 4200, kGrey, 12.75, Frame::Sizable, kScop};
const WindowLayout kEditsLayout = {"Edits", kDesignCaption, 2160, 6585, 6855, 3855, kGrey, 12.75, Frame::Sizable, kEdits};
// The tallest window: its buttons at 4380 end at 4905 of 5265, below the four delimiter options.
const WindowLayout kAddFLayout = {"AddF", kDesignCaption, 1155, 1920, 7020, 5265, kGrey, 12.75, Frame::Sizable, kAddF};

// Has an empty control list, no colour of its own and its own caption, so what it shows is not
// described by this table.
const WindowLayout kViewerLayout = {"viewer", "ＳＣＯＰＥＦＩＬＥ　ＶＩＥＷＥＲ", 500, 500, 6735, 4590, kNoColour, 9.75, Frame::Sizable, {}};
// clang-format on

}  // namespace talvixvf
