#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The talvix tool: printed results, exit status, UTF-8 conversion, usage errors.
set -u
talvix=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect STATUS EXPECTED_OUTPUT -- ARGS...
expect() {
  local status=$1 expected=$2
  shift 3
  local out
  out=$("$talvix" "$@" 2>"$work/stderr")
  local got=$?
  if [ "$got" != "$status" ] || [ "$out" != "$expected" ]; then
    echo "FAIL: talvix $*"
    echo "  status $got (wanted $status)"
    echo "  output: $(printf '%q' "$out")"
    echo "  wanted: $(printf '%q' "$expected")"
    failures=$((failures + 1))
  fi
}

printf 'abc\r\ndef\r\nghi,jkl\r\n' > "$work/f.txt"
printf '99 bottles, 99 cans\r\n' > "$work/in.txt"

expect 0 $'7\nghi,jkl' -- selectfiles "$work/f.txt" 3
expect 0 $'7\nghi,jkl' -- SelectFiles "$work/f.txt" 3
expect 1 $'-1\nghi,jkl' -- selectfiles "$work/f.txt" 9
expect 0 '2' -- editfiles "$work/in.txt" "$work/out.txt" 99 XX
[ "$(cat "$work/out.txt")" = $'XX bottles, XX cans\r' ] || { echo "FAIL: editfiles output"; failures=$((failures + 1)); }
expect 0 $'0\nい' -- --utf8 extract 1 2 'あ,い,う'
expect 1 '1' -- extract 1 4 'a,b,c'
# --utf8 speaks each side's own encoding: EUC for sj2euc's result and euc2sj's
# input, EBCDIC for ebc2asc's input.
expect 0 $'2\nあ' -- --utf8 sj2euc 'あ'
expect 0 $'2\nあ' -- --utf8 euc2sj 'あ'
expect 0 $'3\nABC' -- --utf8 ebc2asc 'ABC'
expect 0 $'0\nb' -- extract 2 2 '  a   b c'
expect 0 '1' -- wep 7
expect 0 '0' -- ___exportedstub
expect 0 '0' -- exists "$work/f.txt" 1
expect 1 '-1' -- exists "$work/missing" 1

# Without --utf8 texts pass as bytes: the Shift-JIS bytes of あ come back as they are.
sjis=$(printf '\x82\xa0,x')
out=$("$talvix" extract 1 1 "$sjis" | tail -n 1 | head -c 2 | od -An -tx1 | tr -d ' \n')
[ "$out" = "82a0" ] || { echo "FAIL: bytes pass unchanged ($out)"; failures=$((failures + 1)); }

# Usage errors: exit 2 and one line on standard error.
for args in "nosuchfunction" "selectfiles $work/f.txt" "selectfiles $work/f.txt x" \
            "purge a b 40000" "selectfiles $work/f.txt 99999999999" ""; do
  # shellcheck disable=SC2086
  "$talvix" $args >/dev/null 2>"$work/stderr"
  status=$?
  lines=$(wc -l < "$work/stderr")
  if [ "$status" != 2 ] || [ "$lines" != 1 ]; then
    echo "FAIL: usage error for '$args': status $status, $lines lines on stderr"
    failures=$((failures + 1))
  fi
done

help=$("$talvix" --help)
for name in WEP EBC2ASC HIGHBYTE TYPES SCOPEFILES DEXTRACT LOWBYTE STANDARDDEV EDITFILES \
            RENAMEFILES PACKINT ___EXPORTEDSTUB EUC2SJ BEFORE STATISTIC UNIXDOS PURGE SJ2EUC \
            QUOTEFILES EXISTS CUTCOLFILES ENTRYNAME AFTER ADDFILES INSCOLFILES EXTRACT SELECTFILES; do
  grep -q "^  $name\b" <<<"$help" || { echo "FAIL: --help lacks $name"; failures=$((failures + 1)); }
done

[ "$failures" = 0 ] && echo "cli: all cases passed"
exit $((failures > 0))
