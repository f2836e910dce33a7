#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the sample files of the demonstration program into a folder.

    make_samples.py FOLDER

Each test window opens with sample values that name these files, and each
file shows off its window's function with those values. Texts are Shift-JIS
(CP932) with CR LF line ends, except data9.txt and EUC1.TXT (EUC with LF,
the UNIX form) and EBC1.TXT (EBCDIC bytes).
"""

import os
import sys


def dos(*lines):
    return "".join(line + "\r\n" for line in lines).encode("cp932")


def unix(*lines):
    return "".join(line + "\n" for line in lines).encode("euc_jp")


SAMPLES = {
    # AddF: joins data2.txt onto the end of each record of data1.txt,
    # from record 0, without a separator.
    "data1.txt": dos(
        "0001,東京都",
        "0002,大阪府",
        "0003,愛知県",
        "0004,福岡県",
        "0005,北海道",
    ),
    "data2.txt": dos(
        ",13,ﾄｳｷｮｳﾄ",
        ",27,ｵｵｻｶﾌ",
        ",23,ｱｲﾁｹﾝ",
        ",40,ﾌｸｵｶｹﾝ",
        ",01,ﾎｯｶｲﾄﾞｳ",
    ),
    # Rnam: data3.txt takes the name data4.txt, replacing the file there.
    "data3.txt": dos(
        "このファイルは data3.txt として作られました。",
        "改名が済むと data4.txt の名前で残ります。",
    ),
    "data4.txt": dos(
        "改名前からある data4.txt です。",
        "data3.txt の改名で置き換えられます。",
    ),
    # Purg: record 0 (the heading) is left out of out.txt.
    "data5.txt": dos(
        "レコード０：この行が削除されます",
        "レコード１：可変長テキストの２行目",
        "レコード２：長さの違う行",
        "レコード３：最後の行です",
    ),
    # Blank-separated columns, for CutC and Dext with "ブランク".
    "data6.txt": dos(
        "A01 りんご 120 10",
        "A02 みかん 80 25",
        "B11 ぶどう 450 4",
        "C07 なし 150 12",
    ),
    # CutC: column 1 removed, the commas kept.
    "data7.txt": dos(
        "A01,りんご,120,10",
        "A02,みかん,80,25",
        "B11,ぶどう,450,4",
        "C07,なし,150,12",
    ),
    # Dext: column 1 moves out to out.txt; data8.txt keeps the rest.
    "data8.txt": dos(
        "社員番号,氏名,所属,内線",
        "1001,山田太郎,営業部,201",
        "1002,鈴木花子,経理部,305",
        "1003,佐藤一郎,開発部,412",
    ),
    # Unix: a UNIX file (EUC, LF) becomes a DOS file (Shift-JIS, CR LF).
    "data9.txt": unix(
        "これはＵＮＩＸ形式のテキストファイルです。",
        "漢字はＥＵＣで、行末はＬＦだけです。",
        "半角ｶﾀｶﾅも変換されます。",
        "ABC 123 xyz",
    ),
    # Scop: a box of records and byte positions, with double-byte
    # characters that an edge may cut.
    "data10.txt": dos(
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ",
        "あいうえおかきくけこさしすせそたちつてと",
        "ｱｲｳｴｵ漢字ｶｷｸｹｺ混在ｻｼｽｾｿ行",
        "abcdefghijklmnopqrstuvwxyz0123456789",
        "全角と半角ABCが混ざった行です。",
    ),
    # Edits: every "99" becomes "<置換>".
    "data11.txt": dos(
        "商品番号99の価格は990円です。",
        "99年度の売上は前年の99%でした。",
        "この行には置き換える文字列がありません。",
    ),
    # Sele: record 1 is the first line.
    "data12.txt": dos(
        "１件目：可変長テキストファイルの先頭レコードです",
        "２件目：短い行",
        "３件目：レコードの長さはそれぞれ違っていてかまいません",
        "４件目：最後のレコード",
    ),
    # Quot: "##C#" quotes the third column.
    "data13.txt": dos(
        "111,222,333,444",
        "111,222,333,444",
        "111,222,333,444",
        "東京,大阪,名古屋,福岡",
    ),
    # Sdev: one number per line.
    "data14.txt": dos(
        "12.5",
        "15.0",
        "  9.75",
        "20",
        "14.25",
        "11.0",
        "17.5",
        "13.0",
    ),
    # E2S: the first line holds EUC text.
    "EUC1.TXT": unix(
        "ＥＵＣの文字列です。ｶﾀｶﾅとABC123",
        "先頭行しか読み込みません。",
    ),
    # E2A: the first line holds EBCDIC bytes (code page 500).
    "EBC1.TXT": "HELLO, EBCDIC WORLD! abc 1995 (TEST)".encode("cp500") + b"\r\n",
}


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    folder = argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, data in SAMPLES.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
