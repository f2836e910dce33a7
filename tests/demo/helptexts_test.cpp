// SPDX-License-Identifier: MIT
// The twenty help screens of the file windows, byte for byte, and how a
// window shows them.
#include "helptexts.h"

#include <QTest>

#include "filewindows.h"
#include "harness.h"

using namespace talvixvf;
using namespace talvixvf::testing;

// Compares the help screens of the file windows with their full expected text, then opens the
// windows and checks that the help buttons show that same text. The expected texts are single
// strings with CR between the lines; screens() splits both sides at the CRs and compares line by
// line, which lets a "*" stand for a line whose wording is free. The button tests take their
// expected text from the help tables themselves, so it is screens() that ties the wording down.
// Each button case builds its own Harness and so starts with no recorded boxes.
class HelpTextsTest : public QObject {
  Q_OBJECT
 private slots:
  // Each screen as its lines joined by CR; a line "*" is one whose wording
  // is ours (contact and closing lines), which must say something.
  void screens_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    // Adjacent literals are joined by the compiler, so the places where the quoted pieces break
    // mean nothing; only \r starts a new line. The end "n:正常\r\r\r*\r*" therefore stands for the
    // return value line, two empty lines and two free lines.
    QTest::newRow("AddF 解説")
        << "AddF"
        << "解説"
        << U("＜機能概要＞  "
             "ＡｄｄＦｉｌｅｓ\r\r　ファイルの結合といえば一般的にはファイルの最終部分からﾚｺｰﾄﾞとし"
             "て\rアペンドしていくことが一般的ですが本関数は、レコード毎の末尾に結合\rするという、"
             "ちょっと変わった機能を持っています。　さらには、ファイル\r１に対してその先頭レコード"
             "を０番とすると、手前か、後から等と追加して\rいく位置を任意に指定できることが特色とな"
             "っています。\r\r＜ＶＢでの呼び出し方法＞\r\r　①定義方法はＶＢプログラムソースのTALVIX"
             "Fを参照して下さい。\r　②引数について\r　　　P1:"
             "結合の基準となるファイル名称\r　　　P2:結合するファイル名称\r　　　P3:"
             "結合結果のファイル名称（新規に作成されます。）\r　　　P4:"
             "どこから書き込み始めるかをレコード番号値で指定します。\r　　　　　0 "
             "を指定するとＰ１の先頭レコードから結合します。\r　　　　　ｰnを指定するとＰ１の先頭を0"
             "として-nレコードから結合します。\r　　　　　n "
             "を指定するとＰ１の先頭レコードを0としてnレコード目から結合します。\r　　　P5:1,"
             "ｶﾝﾏ　2,ﾌﾞﾗﾝｸ　3,タブ　0,区切りなしを指定します。\r\r＜返却値＞ 0:エラー "
             "n:正常\r\r\r*\r*");
    // The end "\r\r*\r\r*\r*" stands for an empty line, a free line, another empty line and two
    // free lines. The free lines may change their wording but not their number or place.
    QTest::newRow("AddF 制限")
        << "AddF"
        << "制限"
        << U("＜制限事項＞\r\r　（１）ファイル１ファイル２ともに１レコード以上のﾃﾞｰﾀを持つこと\r　"
             "（２）ファイル１とファイル２の結合結果のレコード長が最大1024を越えないこと\r　（３）"
             "結合結果のレコード数が32767を越えないこと\r　（４）ファイル１ファイル２は何れもテキス"
             "ト形式であり１ﾚｺｰﾄﾞの区切りが改行であること\r　（５）ファイル１,ファイル２,"
             "出力ファイル名は異なっていること\r\r*\r\r*\r*");
    // A free line can also stand in the middle: the fourth line here is "*". The fifth is a single
    // full-width blank, not an empty line, and has to match exactly.
    QTest::newRow("Rnam 解説")
        << "Rnam"
        << "解説"
        << U("＜機能概要＞   "
             "ＲｅｎａｍｅＦｉｌｅｓ\r\r　ファイル名の名称を変更します。\r*"
             "\r　\r＜ＶＢでの呼び出し方法＞\r\r　①定義方法はＶＢプログラムソースのTALVIXFを参照し"
             "て下さい。\r　②引数について\r    RenameFiles%( P1 , P2 "
             ")\r　　　P1:変更前のファイル名称\r　　　P2:"
             "変更後のファイル名称\r\r＜返却値＞\r\r　　　　　0:正常  "
             "n:"
             "エラー\r\r＜補足＞　\r\r　　　　変更名称が既に存在している場合はUNLINKしてからRENAME"
             "をかけているので\r　　　　たとえ、旧名称の指定が誤っていて、エラーを返してきた場合で"
             "も、変更先\r　　　　の名称のファイルは消えてしまいますので注意して下さい。\r\r*\r*");
    // With eight lines a short screen to count by: heading, empty, the one limit, empty, free,
    // empty, free, free.
    QTest::newRow("Rnam 制限")
        << "Rnam"
        << "制限"
        << U("＜制限事項＞\r\r　（１）ロングファイル名称はサポートしていません。\r\r*\r\r*\r*");
    // The call line starts with four ASCII blanks, while the lines around it are indented with
    // full-width ones. The two look similar in an editor but do not compare equal.
    QTest::newRow("Purg 解説")
        << "Purg"
        << "解説"
        << U("＜機能概要＞  "
             "Ｐｕｒｇｅ\r\r　可変長テキストファイルにおいて、指定のレコードを削除し、\r　削除後の"
             "ファイルを作成します。\r　\r＜ＶＢでの呼び出し方法＞\r\r　①定義方法はＶＢプログラムソ"
             "ースのTALVIXFを参照して下さい。\r　②引数について\r    Purge%( P1 , P2 , P3 "
             ")\r　　　P1:参照ファイル名称\r　　　P2:"
             "削除結果ファイル名称（１ﾚｺｰﾄﾞの内容を１カラムとします。）\r　　　P3:削除ﾚｺｰﾄﾞ番号("
             "０オリジン)\r\r＜返却値＞　\r\r　　　　0:エラー n:削除成功\r\r*\r*");
    QTest::newRow("Purg 制限")
        << "Purg"
        << "制限"
        << U("＜制限事項＞\r\r　（１）ファイル１は１レコード以上のﾃﾞｰﾀを持つこと\r　（２）参照ファ"
             "イルのレコード数と指定ﾚｺｰﾄﾞ番号が32767を越えないこと\r　（４）ファイル１は何れもテキ"
             "スト形式であり１ﾚｺｰﾄﾞの区切りが改行であること\r　（５）ファイル１、ファイル２及び出力"
             "ファイルの名称は異なっていること\r\r*\r\r*\r*");
    // The two lines that continue P3 are indented with four full-width blanks and then one ASCII
    // blank.
    QTest::newRow("CutC 解説")
        << "CutC"
        << "解説"
        << U("＜機能概要＞  "
             "ＣｕｔＣｏｌＦｉｌｅｓ\r\r　列データを削除します。（列はｶﾝﾏかﾌﾞﾗﾝｸで区切られているこ"
             "と）\r　\r＜ＶＢでの呼び出し方法＞\r\r　①定義方法はＶＢプログラムソースのTALVIXFを参"
             "照して下さい。\r　②引数について\r\r    CutColFiles%( P1 , P2 , P3 , P4 "
             ")\r　　　P1:ファイル名称\r　　　P2:"
             "削除後の出力ファイル名称（新規に作成されます。）\r　　　P3:"
             "どのカラム列を削除するかを指定します。（１以上を指定）\r　　　　 "
             "ﾃﾞｰﾀのみを削除しますのでﾃﾞﾘﾐﾀは残ります。\r　　　　 "
             "指定値が列数を越えている場合は後ろにﾃﾞﾘﾐﾀが追加される場合があります。\r　　　P4:1,"
             "ｶﾝﾏ　2,ﾌﾞﾗﾝｸ　3,タブ　を指定します。\r\r＜返却値＞ 0:エラー n:正常\r\r\r*\r*");
    QTest::newRow("CutC 制限")
        << "CutC"
        << "制限"
        << U("＜制限事項＞\r\r　（１）ファイル１は１レコード以上のﾃﾞｰﾀを持つこと\r　（２）扱うﾌｧｲﾙ"
             "のレコード数が32767を越えないこと\r　（３）ファイル１はテキスト形式であり１ﾚｺｰﾄﾞの区"
             "切りが改行であること\r　（４）ファイル１,出力ファイル名は異なっていること\r\r*\r\r*"
             "\r*");
    // Dext and CutC both remove a column, but their texts differ in where the result goes. Here P2
    // receives the clipped data and the source file P1 itself is changed; for CutC P2 receives the
    // file without the column.
    QTest::newRow("Dext 解説")
        << "Dext"
        << "解説"
        << U("＜機能概要＞  "
             "Ｄｅｘｔｒａｃｔ\r\r　ﾃｷｽﾄﾌｧｲﾙの指定列のデータを削除し、その削除（ｸﾘｯﾌﾟ）されたデータ"
             "を\r　ファイルに出力します。\r　元ファイルの内容は削除後の状態に修正されてしまいます"
             "。\r　指定列が列数を越えている場合はｸﾘｯﾌﾟデータがない状態で作成されます。\r\r＜ＶＢで"
             "の呼び出し方法＞\r\r　①定義方法はＶＢプログラムソースのTALVIXFを参照して下さい。\r　②"
             "引数について\r\r    Dextract%( P1 , P2 , P3 , P4 "
             ")\r　　　P1:対象ファイル名称\r　　　P2:"
             "cutﾃﾞｰﾀの収納のファイル名称（新規に作成されます。）\r　　　P3:"
             "cutするカラム位置を指定します。（ｶﾗﾑ番号は１オリジン）\r　　　P4:1,ｶﾝﾏ　2,ﾌﾞﾗﾝｸ　3,"
             "タブ　を指定します。\r\r＜返却値＞ 0:エラー n:正常\r\r\r*\r*");
    QTest::newRow("Dext 制限")
        << "Dext"
        << "制限"
        << U("＜制限事項＞\r\r　（１）ファイル１には１レコード以上のﾃﾞｰﾀを持つこと\r　（２）ファイ"
             "ル１のレコード長は最大1024を越えないこと\r　（３）cut結果のレコード数が32767を越えな"
             "いこと\r　（４）ファイル１はテキスト形式であり１ﾚｺｰﾄﾞの区切りが改行であること\r　（５"
             "）ファイル１及び出力ファイル名は異なっていること\r\r*\r\r*\r*");
    // There are two ASCII blanks between P3 and the closing bracket of the call line. For P3 the
    // text gives 1 for UNIX to DOS and 0 for DOS to UNIX.
    QTest::newRow("Unix 解説")
        << "Unix"
        << "解説"
        << U("＜機能概要＞  "
             "ＵｎｉｘＤｏｓ\r\r　ファイル単位で、ＵＮＩＸ<->"
             "ＤＯＳの変換を行います\r　\r＜ＶＢでの呼び出し方法＞\r\r　①定義方法はＶＢプログラムソ"
             "ースのTALVIXFを参照して下さい。\r　②引数について\r    UnixDos%( P1 , P2 , P3  "
             ")\r　　　P1:変換元ファイル名称\r　　　P2:変換後ファイル名称\r　　　P3:"
             "変換オプション\r　　　　　1 "
             "を変換元ファイルをＵＮＩＸ形式としてＤＯＳファイルを生成します。\r　　　　　0 "
             "を変換元ファイルをＤＯＳ形式としてＵＮＩＸファイルを生成します。\r\r＜返却値＞ "
             "0:エラー n:正常\r\r\r*\r*");
    QTest::newRow("Unix 制限")
        << "Unix"
        << "制限"
        << U("＜制限事項＞\r\r　（１）変換元ファイルには少なくとも１レコード以上のﾃﾞｰﾀがあること。"
             "\r　（２）テキストファイルを入力形式とします。\r　（３）レコード長は1024を越えないこ"
             "と\r　（４）ファイル１、出力ファイル名は異なっていること\r\r*\r\r*\r*");
    // Four CRs follow the return value line, which makes three empty lines before the first free
    // line. AddF, CutC and others have two there, so the ending cannot be copied from one screen
    // to another.
    QTest::newRow("Scop 解説")
        << "Scop"
        << "解説"
        << U("＜機能概要＞  "
             "ＳｃｏｐｅＦｉｌｅｓ\r\r　テキストファイルの任意の部分をＢＯＸ範囲で指定して\r　取り"
             "出した部分をファイルに出力します。\r　\r＜ＶＢでの呼び出し方法＞\r\r　①定義方法はＶＢ"
             "プログラムソースのTALVIXFを参照して下さい。\r　②引数について\r\r　　　P1:"
             "参照元ファイル名称\r　　　P2:"
             "参照結果のファイル名称（新規に作成されます。）\r　　　P3:"
             "開始ﾚｺｰﾄﾞ番号（0ｵﾘｼﾞﾝ）\r　　　P4:開始ﾊﾞｲﾄ位置(0ｵﾘｼﾞﾝ)\r　　　P5:"
             "終了ﾚｺｰﾄﾞ番号（0ｵﾘｼﾞﾝ）\r　　　P6:終了ﾊﾞｲﾄ位置(0ｵﾘｼﾞﾝ)\r　　　P7:0,"
             "ＰＡＳＳＴＨＲＵ　1,"
             "ＷＩＴＨＩＮ\r　　　　２バイト文字の２バイト目がちょうど開始バイト位置になっている場"
             "合\r　　　　または第１バイト目が終了バイトになっている場合、その文字を含めるか\r　　"
             "　　否かを指定するｵﾌﾟｼｮﾝです。\r　　　　PASSTHRUの場合は含まれます。\r\r＜返却値＞ "
             "0:エラー n:正常\r\r\r\r*\r*");
    // The first free line follows the last limit directly, with no empty line between them; Sele
    // has the same form.
    QTest::newRow("Scop 制限")
        << "Scop"
        << "制限"
        << U("＜制限事項＞\r\r　（１）ファイル１には１レコード以上のﾃﾞｰﾀを持つこと\r　（２）結果フ"
             "ァイルのレコード長が最大1024を越えないこと\r　（３）結果ファイルのレコード数が32767を"
             "越えないこと\r　（４）ファイル１はテキスト形式であり１ﾚｺｰﾄﾞの区切りが改行であること\r"
             "　（５）ファイル１と出力ﾌｧｲﾙ名は異なっていなければなりません。\r*\r\r*\r*");
    // The return values differ from those of the other file screens: -1 is the error and n the
    // number of replacements, so 0 means that nothing was replaced. The heading is followed by
    // text at once, without an empty line.
    QTest::newRow("Edits 解説")
        << "Edits"
        << "解説"
        << U("＜機能概要＞  "
             "ＥｄｉｔＦｉｌｅｓ\r　テキストファイルを検索して検索文字列を置換文字列で置き換えます"
             "。\r　結果はファイルに出力されます。\r　\r　\r＜ＶＢでの呼び出し方法＞\r\r　①定義方法"
             "はＶＢプログラムソースのTALVIXFを参照して下さい。\r　②引数について\r　　　P1:"
             "編集ファイル名称\r　　　P2:編集結果のファイル名称（新規に作成されます。）\r　　　P3:"
             "検索文字列\r　　　P4:置換文字列\r\r＜返却値＞ -1:エラー n:置換数\r\r\r*\r*");
    QTest::newRow("Edits 制限")
        << "Edits"
        << "制限"
        << U("＜制限事項＞\r\r　（１）ファイル１は１レコード以上のﾃﾞｰﾀを持つこと\r　（２）ファイル"
             "１と編集結果のレコード長が最大1024を越えないこと\r　（３）編集結果のレコード数が32767"
             "を越えないこと\r　（４）ファイル１はテキスト形式であり１ﾚｺｰﾄﾞの区切りが改行であること"
             "\r　（５）ファイル１、出力ファイル名は異なっていること\r\r*\r\r*\r*");
    // Record numbers count from 1 here. The length of the record is the return value, and 0 or
    // less means that nothing was read.
    QTest::newRow("Sele 解説")
        << "Sele"
        << "解説"
        << U("＜機能概要＞  "
             "ＳｅｌｅｃｔＦｉｌｅｓ\r\r　可変長レコードのテキストファイルから指定のレコードを取り"
             "出します。\r　大きなファイルになるとパフォーマンスが悪くなりますが、ちょっとした読込"
             "には\r　便利な関数です。\r　読込バッファは必ず1024以上を固定でとって下さい。\r　　　"
             "（例）Dim　buffer　As　String　*"
             "　1024\r\r＜ＶＢでの呼び出し方法＞\r\r　①定義方法はＶＢプログラムソースのTALVIXFを参"
             "照して下さい。\r　②引数について\r    SelectFiles%( P1 , P2 , P3 "
             ")\r　　　P1:読込ファイル名称\r　　　P2:読込レコード番号（1ｵﾘｼﾞﾝ）\r　　　P3:"
             "読込領域\r　③返却値\r　　　ret<=0　：読み込めなっかたかエラーの場合\r　　　ret> "
             "0　：正常の場合はレコードサイズ\r\r*\r*");
    QTest::newRow("Sele 制限")
        << "Sele"
        << "制限"
        << U("＜制限事項＞\r\r　（１）ファイル１は１レコード以上のﾃﾞｰﾀを持つこと\r　（２）ファイル"
             "１のレコード長が最大1024を越えないこと\r　（３）レコード数が32767を越えないこと\r　（"
             "４）ファイル１ファイル２は何れもテキスト形式であり１ﾚｺｰﾄﾞの区切りが改行であること\r*"
             "\r\r*\r*");
    // The drawing depends on its blanks: "##C#" has one sign for each of the four columns, and the
    // C in third place turns 111,222,333,444 into 111,222,'333',444.
    QTest::newRow("Quot 解説")
        << "Quot"
        << "解説"
        << U("＜機能概要＞  "
             "ＱｕｏｔｅＦｉｌｅｓ\r\r　ｶﾝﾏまたはﾌﾞﾗﾝｸで区切られたﾃｷｽﾄﾌｧｲﾙを対象として\r　任意の指"
             "定列のデータにクォートを振り付けます。\r   "
             "（例）\r　　　111,222,333,444\r　　　111,222,333,444\r　　　111,222,333,444\r　　　  "
             "                 ##C#     <- "
             "３列目を指定する\r　　　　↓　　　　　　　　　　　　このような文字列を第３引数に設定し"
             "ます\r　　　111,222,'333',444\r　　　111,222,'333',444\r　　　111,222,'333',"
             "444\r\r＜ＶＢでの呼び出し方法＞\r\r　①定義方法はＶＢプログラムソースのTALVIXFを参照し"
             "て下さい。\r　②引数について\r　　　P1:対象ファイル名称\r　　　P2:"
             "出力ファイル名称（上書きﾓｰﾄﾞで指定する場合でもﾀﾞﾐｰﾌｧｲﾙを指定して下さい）\r　　　P3:"
             "変換する列の指定\r　　　　　# を指定すると該当する列の変換はしない。\r　　　　　C "
             "を指定すると該当する列を変換します。\r\r　　　　　指定は必ず列数分指定されていなけれ"
             "ばなりません。\r　　　P4:入力データのﾃﾞﾘﾐﾀ指定　1,ｶﾝﾏ　2,ﾌﾞﾗﾝｸ\r　　　P5:"
             "クォートの種類　1,シングル　2,ダブル\r　　　P6:対象ファイルを書き換えるかの指定　1:"
             "上書き　0,しない\r\r＜返却値＞ 0:エラー n:正常\r\r\r*\r*");
    // The record limit is 256 here, where AddF, Dext and Scop among others state 1024.
    QTest::newRow("Quot 制限")
        << "Quot"
        << "制限"
        << U("＜制限事項＞\r\r　（１）ファイル１はレコード以上のﾃﾞｰﾀを持つこと\r　（２）結果のレコ"
             "ード長が最大256を越えないこと\r　（３）入力、結果のレコード数が32767を越えないこと\r"
             "　（４）ファイル１はテキスト形式であり１ﾚｺｰﾄﾞの区切りが改行であること\r　（５）ファイ"
             "ル１,出力ファイル名は異なっていること\r\r*\r\r*\r*");
  }
  void screens() {
    QFETCH(QString, window);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    // toStdString() gives UTF-8, which is the form in which a key such as 解説 has to be stored for
    // the lookup to find it.
    const HelpLines* lines = FindHelpScreen(window.toStdString(), key.toStdString());
    QVERIFY(lines);
    const QString joined = QString::fromStdString(JoinHelpLines(*lines));
    // A CR at the end would mean an empty last line, and each of these screens has to end in a
    // line with text.
    QVERIFY(!joined.endsWith(QLatin1Char('\r')));
    const QStringList got = joined.split(QLatin1Char('\r'));
    const QStringList want = expected.split(QLatin1Char('\r'));
    // The loop below runs over want and indexes got with the same i, so the sizes must agree
    // first.
    QCOMPARE(got.size(), want.size());
    for (qsizetype i = 0; i < want.size(); ++i) {
      // A free line still has to say something. trimmed() removes full-width blanks as well as
      // ASCII ones, so a line made of blanks fails. The message counts lines from 1.
      if (want[i] == QLatin1String("*"))
        QVERIFY2(!got[i].trimmed().isEmpty(), qPrintable(QStringLiteral("line %1").arg(i + 1)));
      else
        QCOMPARE(got[i], want[i]);
    }
  }

  void twentyScreensOfTheTenWindows() {
    // Ten windows with two screens each make 20. The count notices an extra or doubled screen, the
    // loop below a missing or misnamed one.
    QCOMPARE(FileHelpScreens().size(), size_t(20));
    for (const char* window :
         {"AddF", "Rnam", "Purg", "CutC", "Dext", "Unix", "Scop", "Edits", "Sele", "Quot"})
      for (const char* key : {"解説", "制限"}) QVERIFY2(FindHelpScreen(window, key), window);
  }

  // "解説" is command1(6), "制限" command1(5); pressing twice shows the same
  // text both times, with the information icon.
  void theButtonsShowTheScreens_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("key");
    // Two rows for each window give 20 cases, tagged for example "AddF 解説".
    for (const char* window :
         {"AddF", "Rnam", "Purg", "CutC", "Dext", "Unix", "Scop", "Edits", "Sele", "Quot"}) {
      QTest::addRow("%s 解説", window) << window << 6 << U("解説");
      QTest::addRow("%s 制限", window) << window << 5 << U("制限");
    }
  }
  void theButtonsShowTheScreens() {
    QFETCH(QString, window);
    QFETCH(int, button);
    QFETCH(QString, key);
    Harness h;
    QWidget* w = h.program.windows().Open(window.toStdString());
    QVERIFY(w);
    // Two presses must leave two boxes: the second press neither toggles the help off nor is
    // swallowed.
    Harness::Press(w, "command1", button);
    Harness::Press(w, "command1", button);
    QCOMPARE(h.user.boxes.size(), size_t(2));
    // The box gets the joined text as it is, with the CRs in it.
    const QString expected = QString::fromStdString(
        JoinHelpLines(*FindHelpScreen(window.toStdString(), key.toStdString())));
    for (const auto& shown : h.user.boxes) {
      QCOMPARE(shown.box.text, expected);
      // Compared as int so that a failure prints both values.
      QCOMPARE(int(shown.box.icon), int(BoxIcon::Information));
      // Quot has no caption: its boxes carry the program title.
      QCOMPARE(shown.box.title, window == "Quot" ? QString() : w->windowTitle());
    }
    // Showing help must not reach the library.
    QVERIFY(h.calls.calls().empty());
  }

  // The first record of a file is number 1 for Sele and number 0 for Purg, so a number taken from
  // one window means the neighbouring record in the other. The brackets differ too: full-width
  // ones in Sele, ASCII ones around a full-width ０ in Purg.
  void recordNumbersAreOneBasedInSeleAndZeroBasedInPurg() {
    const QString sele = QString::fromStdString(JoinHelpLines(*FindHelpScreen("Sele", "解説")));
    const QString purg = QString::fromStdString(JoinHelpLines(*FindHelpScreen("Purg", "解説")));
    QVERIFY(sele.contains(U("（1ｵﾘｼﾞﾝ）")));
    QVERIFY(purg.contains(U("(０オリジン)")));
  }
};

// The windows opened here are widgets, which need the application object that this macro creates.
QTEST_MAIN(HelpTextsTest)
#include "helptexts_test.moc"
