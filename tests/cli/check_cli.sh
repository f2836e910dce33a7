#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The talvix tool as a process: pipes, "-" refused where a file is rewritten,
# exit statuses, failure messages, the locale, --bytes, --version and help.
#
# check_cli.sh TALVIX VERSION
set -u
talvix=$(realpath "$1")
version=$2
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
cd "$work" || exit 1
export TALVIX=$talvix
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# row STATUS STDOUT STDERR COMMAND: runs the shell COMMAND in the work folder,
# where `talvix` calls the tool; the status of a pipeline is that of its last
# command that failed. Standard output and standard error must be as given.
row() {
  local status=$1 out=$2 err=$3 command=$4
  local got_out got_err got_status
  got_out=$(bash -c 'set -o pipefail; talvix() { "$TALVIX" "$@"; }; '"$command" 2>"$work/.err")
  got_status=$?
  got_err=$(cat "$work/.err")
  if [ "$got_status" != "$status" ] || [ "$got_out" != "$out" ] || [ "$got_err" != "$err" ]; then
    fail "$command"
    echo "  status $got_status (wanted $status)"
    echo "  stdout: $(printf '%q' "$got_out") (wanted $(printf '%q' "$out"))"
    echo "  stderr: $(printf '%q' "$got_err") (wanted $(printf '%q' "$err"))"
  fi
}

printf 'abc\r\ndef\r\nghi,jkl\r\n' > f.txt
printf 'x\r\n' > one.txt
printf 'aaa,bbb,ccc\r\nddd,eee,fff\r\n' > d.csv
printf '1\n2\n3\n' > numbers.txt
mkdir dir ro
chmod 555 ro
# Root writes into any folder: the check of an unwritable one runs without
# that power where the system lets it drop it.
as_user=""
if [ "$(id -u)" = 0 ]; then
  if setpriv --bounding-set -dac_override,-dac_read_search true 2>/dev/null; then
    as_user="setpriv --bounding-set -dac_override,-dac_read_search"
  else
    echo "cli: cannot drop root's power over permissions; the unwritable folder is not checked"
  fi
fi
head -c 5000 /dev/zero | tr '\0' x > big.in

# clang-format off
# status | standard output | standard error | command
# Pipes in and out: the data stream holds only the result.
row 0 $'1\nb'                 ''   "printf 'a\r\nb\r\n' | talvix selectfiles - 2"
row 0 $'def~\nghi,jkl~'        '2'  "talvix purge f.txt - 0 | tr '\r' '~'"
row 0 $'def~\nghi,jkl~'        '2'  "talvix purge f.txt - 0 > p.txt && tr '\r' '~' < p.txt"
row 0 $'old\ndef~\nghi,jkl~'   '2'  "echo old > a.txt && talvix purge f.txt - 0 >> a.txt && tr '\r' '~' < a.txt"
row 0 $'name,age~'             '1'  "printf 'name,城,age\r\n' | iconv -f utf-8 -t cp932 | talvix cutcolfiles - - 2 1 | iconv -f cp932 -t utf-8 | tr '\r' '~'"
row 0 $'名前,年~'            '1'  "printf '名前,城,年\r\n' | iconv -f utf-8 -t cp932 | talvix cutcolfiles - - 2 1 | nkf -w | tr '\r' '~'"
row 0 $'bbb~\neee~\naaa,ccc~\nddd,fff~' '4' "talvix dextract d.csv - 2 1 | tr '\r' '~' && tr '\r' '~' < d.csv"
row 0 $'abc,1~\ndef,2~\nghi,jkl,~' '3' "printf '1\n2\n' | talvix addfiles f.txt - - 0 1 | tr '\r' '~'"
row 0 $'3\n2.000,1.000'          ''   "talvix standarddev - < numbers.txt"
row 0 '0'                      ''   "talvix exists - 1 < f.txt"
row 0 $'\'abc\'~'              '3'  "talvix quotefiles - - C 1 1 0 < f.txt | head -n 1 | tr '\r' '~'"
# "-" refused where the function rewrites or renames the file, or twice.
row 2 '' 'talvix: source: - is not taken for a file that is rewritten' "talvix dextract - clip.txt 1 1"
row 2 '' 'talvix: source: - is not taken for a file that is rewritten' "talvix quotefiles - r.txt C 1 1 1"
row 2 '' 'talvix: old_name: - is not taken for a file that is renamed' "talvix renamefiles - x.txt"
row 2 '' 'talvix: - stands for standard input once only'               "talvix addfiles - - r.txt 0 1"
# Nothing to change is no failure; a failure prints no area text.
row 0 '0'                      ''   "talvix editfiles f.txt e.txt zzz y"
row 0 '0'                      ''   "talvix purge one.txt e.txt 0"
row 0 $'7\nghi,jkl'            ''   "talvix SelectFiles f.txt 3"
row 1 '-1' 'talvix: number=9: past the last record'       "talvix selectfiles f.txt 9"
row 1 '1'  'talvix: n=4: no such field in the text'       "talvix extract 1 4 a,b,c"
row 1 '0'  'talvix: column=0: not 1 to 128'               "talvix cutcolfiles f.txt c.txt 0 1"
row 1 '0'  'talvix: e.txt: names the same file as the source' "talvix editfiles e.txt e.txt a b"
row 1 '-1' 'talvix: f.txt: Not a directory'               "talvix exists f.txt 4"
# The system's reason, with the file's name.
row 1 '-1' 'talvix: nosuch.csv: No such file or directory' "talvix selectfiles nosuch.csv 1"
row 1 '0'  'talvix: dir: Is a directory'                   "talvix purge dir p.txt 0"
row 1 '0'  'talvix: dir: Is a directory'                   "talvix purge f.txt dir 0"
row 1 '0'  'talvix: /dev/full: No space left on device'    "talvix purge f.txt /dev/full 0"
row 1 '0'  'talvix: big.txt: File too large'               "ulimit -f 1; talvix purge big.in big.txt 9"
row 1 '-1' 'talvix: number=1: past the last record'        "talvix selectfiles - 1 < /dev/null"
if [ -n "$as_user" ] || [ "$(id -u)" != 0 ]; then
  row 1 '0' 'talvix: ro/out.txt: Permission denied'        "$as_user \"\$TALVIX\" purge f.txt ro/out.txt 0"
fi
# Texts follow the locale; --utf8 and --bytes force either way. The length
# tells: あい after あ is 2 bytes in Shift-JIS, 3 in UTF-8.
row 0 $'2\nい' '' "env LC_ALL= LC_CTYPE= LANG=C.UTF-8 \"\$TALVIX\" after 'あい' 'あ'"
row 0 $'2\nい' '' "env LC_ALL= LC_CTYPE=ja_JP.utf8 LANG=C \"\$TALVIX\" after 'あい' 'あ'"
row 0 $'3\nい' '' "env LC_ALL=C LANG=C.UTF-8 \"\$TALVIX\" after 'あい' 'あ'"
row 0 $'3\nい' '' "env LC_ALL= LC_CTYPE= LANG= \"\$TALVIX\" after 'あい' 'あ'"
row 0 $'3\nい' '' "env LANG=C.UTF-8 \"\$TALVIX\" --bytes after 'あい' 'あ'"
row 0 $'2\nい' '' "env LC_ALL=C \"\$TALVIX\" --utf8 after 'あい' 'あ'"
row 0 $'0\nい' '' "env LC_ALL=C.UTF-8 \"\$TALVIX\" extract 1 2 'あ,い,う'"
row 0 $'2\nあ' '' "talvix --utf8 sj2euc 'あ'"
row 0 $'2\nあ' '' "talvix --utf8 euc2sj 'あ'"
row 0 $'3\nABC' '' "talvix --utf8 ebc2asc 'ABC'"
row 0 '82a0' '' "talvix --bytes extract 1 1 \$'\\x82\\xa0,x' | tail -n 1 | head -c 2 | od -An -tx1 | tr -d ' '"
row 2 '' 'talvix: text: cannot be converted from UTF-8 to CP932' "talvix --utf8 extract 1 1 '😀'"
row 2 '' 'talvix: --utf8 and --bytes exclude each other' "talvix --utf8 --bytes types 1"
# Usage errors.
row 2 '' 'talvix: unknown function: nosuchfunction (see talvix --help)' "talvix nosuchfunction"
row 2 '' 'talvix: no function given (see talvix --help)' "talvix"
row 2 '' 'talvix: unknown option: --nosuch (see talvix --help)' "talvix --nosuch types 1"
row 2 '' 'talvix: wrong number of arguments; usage: talvix selectfiles FILE NUMBER' "talvix selectfiles f.txt"
row 2 '' 'talvix: number: not a number from -2147483648 to 2147483647: x' "talvix selectfiles f.txt x"
row 2 '' 'talvix: number: not a number from -32768 to 32767: 40000' "talvix purge f.txt p.txt 40000"
row 2 '' 'talvix: no function nosuch (see talvix --help)' "talvix help nosuch"
# Frame entries, and "--" before an argument that looks like an option.
row 0 '1'  '' "talvix wep 7"
row 0 '0'  '' "talvix ___exportedstub"
row 0 '1'  '' "talvix types -- --help"
# clang-format on

# --version: the project's version for the tool and the library, and a tier.
lines=$("$talvix" --version)
[ "$(sed -n 1p <<<"$lines")" = "talvix $version" ] || fail "--version: $lines"
[ "$(sed -n 2p <<<"$lines")" = "library talvixf $version" ] || fail "--version: $lines"
grep -Eqx 'speed paths: (none|sse2|ssse3|avx2)' <<<"$lines" || fail "--version: $lines"
[ "$(TALVIXF_SIMD=none "$talvix" --version | sed -n 3p)" = "speed paths: none" ] ||
  fail "--version does not show the tier that TALVIXF_SIMD chose"

# --help lists every function under its group, and each has its own help,
# the same by both ways of asking, with arguments, return values and an
# example that calls it.
help=$("$talvix" --help)
for group in 'Records and files' Columns Merging Strings Conversions Numbers 'Frame entries'; do
  grep -q "^$group" <<<"$help" || fail "--help lacks the group $group"
done
names=$(grep -E '^  [a-z_][a-z0-9_]* {2,}' <<<"$help" | awk '{print $1}')
[ "$(wc -w <<<"$names")" = 27 ] || fail "--help lists $(wc -w <<<"$names") functions"
for name in $names; do
  one=$("$talvix" help "$name") || fail "help $name"
  [ "$one" = "$("$talvix" "$name" --help)" ] || fail "$name --help differs from help $name"
  grep -q "^usage: talvix $name" <<<"$one" || fail "help $name: no usage"
  grep -q '^Returns:' <<<"$one" || fail "help $name: no return values"
  grep -q "^  talvix $name" <<<"$one" || fail "help $name: no example"
done

[ "$failures" = 0 ] && echo "cli: all cases passed"
exit $((failures > 0))
