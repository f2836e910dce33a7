#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The library on 64-bit Arm: cross-builds the library, the tool and the
# tests with Debian's aarch64 compilers, runs the tests under qemu-aarch64,
# and with --bench times the file functions there against a plain 64 KB
# read/write loop built for the same target. Under emulation only the ratios
# mean anything: every command runs under the same emulator, so its cost
# falls on both sides of a ratio alike; the absolute times are not shown.
#
#   tools/cross-aarch64.sh [--bench] [--rounds N] [--lines N]
#
# Builds in build/aarch64; the timing table goes to build/aarch64/results.md.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/setup.sh

bench=no
rounds=5
lines=200000
while [ $# -gt 0 ]; do
  case $1 in
    --bench) bench=yes; shift ;;
    --rounds) rounds=$2; shift 2 ;;
    --lines) lines=$2; shift 2 ;;
    *) echo "usage: tools/cross-aarch64.sh [--bench] [--rounds N] [--lines N]" >&2; exit 2 ;;
  esac
done

if ! install_packages g++-aarch64-linux-gnu qemu-user libgtest-dev cmake ninja-build; then
  echo "SKIPPED: the aarch64 compilers or qemu-user cannot be installed"
  exit 77
fi
[ "$bench" = yes ] && install_packages hyperfine jq

build=$PWD/build/aarch64
configure_build "$build" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/aarch64-linux-gnu.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DTALVIX_BUILD_DEMO=OFF -DTALVIX_BUILD_BENCH=ON \
  -DTALVIX_GTEST_SOURCE=/usr/src/googletest -DTALVIX_WERROR="${TALVIX_WERROR:-OFF}" >/dev/null
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
cmake --build "$build" -j "$jobs" --target library_tests talvix bench_data floor_loop

qemu=(qemu-aarch64 -L /usr/aarch64-linux-gnu)

# The tests, in shards side by side: emulation is slow, the shards are not.
# Left out: the comparisons with iconv, whose code-page modules the target's
# C library lacks in the cross sysroot, and the death tests, whose child
# starts the test program again without the emulator.
echo "== library tests under qemu-aarch64"
filter='-JisCells.AgreeWithArithmeticAndIconvAndInvert:JisCells.MixedTextAgreesWithIconv:Ebcdic.AgreesWithCodePage500:*DeathTest*'
shards=$jobs
pids=()
for ((i = 0; i < shards; i++)); do
  GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$i "${qemu[@]}" "$build/tests/library_tests" \
    --gtest_brief=1 --gtest_filter="$filter" >"$build/shard-$i.log" 2>&1 &
  pids+=($!)
done
failed=0
for ((i = 0; i < shards; i++)); do
  if ! wait "${pids[i]}"; then
    failed=1
    cat "$build/shard-$i.log"
  fi
done
if [ "$failed" != 0 ]; then
  echo "cross-aarch64: tests failed under qemu-aarch64" >&2
  exit 1
fi
tail -q -n 1 "$build"/shard-*.log
echo "cross-aarch64: every test passed on aarch64 (emulated)"

[ "$bench" = yes ] || exit 0

# ---- Ratios under emulation ---------------------------------------------------
data=$build/data
work=$build/work
mkdir -p "$data" "$work"
[ -s "$data/sjis.csv" ] && [ "$(cat "$data/stamp" 2>/dev/null)" = "$lines" ] || {
  "${qemu[@]}" "$build/bench/bench_data" "$data" "$lines"
  echo "$lines" >"$data/stamp"
}
cd "$work"
T="${qemu[*]} $build/cli/talvix"
L="${qemu[*]} $build/bench/floor_loop"
S=$data/sjis.csv
E=$data/euc.txt
J=$data/join.csv
# name | our command | the loop over the same input
rows=(
  "replace \"99\" with \"XX\"|$T editfiles $S out.txt 99 XX|$L floor.txt $S"
  "replace \",\" with \";\"|$T editfiles $S out.txt , ';'|$L floor.txt $S"
  "drop column 3|$T cutcolfiles $S out.txt 3 1|$L floor.txt $S"
  "quote column 3|$T quotefiles $S out.txt '##C#####' 1 1 0|$L floor.txt $S"
  "join two files|$T addfiles $S $J out.txt 0 1|$L floor.txt $S $J"
  "delete one record|$T purge $S out.txt 30000|$L floor.txt $S"
  "read the last record|$T selectfiles $S $lines|$L floor.txt $S"
  "DOS to UNIX with kanji|$T unixdos $S out.txt 0|$L floor.txt $S"
  "UNIX to DOS with kanji|$T unixdos $E out.txt 1|$L floor.txt $E"
)
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
table=()
for row in "${rows[@]}"; do
  IFS='|' read -r name ours loop <<<"$row"
  echo "== $name (emulated)" >&2
  hyperfine --runs "$rounds" --warmup 1 --style none --export-json "$work/run.json" \
    "$ours" "$loop" >/dev/null 2>&1
  a=$(jq -r '.results[0].times[]' "$work/run.json" | median)
  b=$(jq -r '.results[1].times[]' "$work/run.json" | median)
  table+=("| $name | $(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.2f", a / b }') |")
done
{
  echo "aarch64, EMULATED (qemu-aarch64 user mode on $(uname -m), $(nproc) processors, load average $(cut -d' ' -f1-3 /proc/loadavg)): $lines lines ($(du -m "$S" | cut -f1) MB); medians of $rounds runs; both sides of each ratio run under the emulator."
  echo
  echo "| work (aarch64, emulated) | ours / 64 KB loop |"
  echo "|---|---:|"
  printf '%s\n' "${table[@]}"
} >"$build/results.md"
cat "$build/results.md"
