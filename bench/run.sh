#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times the library's file operations, through the talvix tool, side by side
# with the standard tools doing the same work on the same data, and prints a
# table of medians and ratios; then peak memory and the growth of time with
# the data at two sizes, and the in-process string benchmarks. Every row is
# timed on the plain tier too (TALVIXF_SIMD=none), and against two floors:
# cat, and a plain 64 KB read/write loop of the same input (floor_loop).
# Last come the ratios of the aarch64 build under qemu, marked as emulated
# (tools/cross-aarch64.sh). Beside the load average at the start and the end
# stands how long a step of a random walk through 4 MB takes (cache_walk):
# the cache's latency where the processor's cache is the run's own, and
# memory's latency where other work fills it.
#
#   bench/run.sh [--rounds N] [--lines N] [--small N] [--quick] [--no-aarch64]
#                [--no-settle]
#
#   --rounds N  rounds of timed runs (default 7), after one round of warm-up
#   --lines N   lines of the large data set (default 2000000, about 100 MB)
#   --small N   lines of the small data set (default 200000, about 10 MB)
#   --quick     3 rounds on 200000 and 20000 lines, to try the script out
#   --only RE   only the rows whose name matches the extended regular
#               expression RE, and no in-process or aarch64 benchmarks
#   --no-aarch64  no cross-build and no timing under qemu
#   --no-settle   start each timed run at once, not only once the walk
#               through 4 MB is back near the machine's best
#
# Everything is built in build/bench (Release); data and outputs go to
# build/bench/data and build/bench/work. The table is also written to
# build/bench/results.md.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
. tools/setup.sh

rounds=7
lines=2000000
small=200000
only=""
aarch64=yes
settle=yes
while [ $# -gt 0 ]; do
  case $1 in
    --rounds) rounds=$2; shift 2 ;;
    --lines) lines=$2; shift 2 ;;
    --small) small=$2; shift 2 ;;
    --quick) rounds=3; lines=200000; small=20000; shift ;;
    --only) only=$2; shift 2 ;;
    --no-aarch64) aarch64=no; shift ;;
    --no-settle) settle=no; shift ;;
    *) echo "usage: bench/run.sh [--rounds N] [--lines N] [--small N] [--quick] [--only RE] [--no-aarch64] [--no-settle]" >&2
      exit 2 ;;
  esac
done

# The tools, and what building the benchmarks needs.
install_packages build-essential cmake ninja-build libbenchmark-dev nkf hyperfine time jq \
  coreutils sed mawk gawk miller
export LC_ALL=C

build=$root/build/bench
configure_build "$build" -DCMAKE_BUILD_TYPE=Release -DTALVIX_BUILD_TESTS=OFF \
  -DTALVIX_BUILD_DEMO=OFF -DTALVIX_BUILD_BENCH=ON >/dev/null
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
cmake --build "$build" -j "$jobs" >/dev/null
talvix=$build/cli/talvix
floor_loop=$build/bench/floor_loop
cache_walk=$build/bench/cache_walk

# The data sets, made again only when their size or the generator changed.
data=$build/data
generate() {  # generate DIR LINES
  local stamp
  stamp="$2 $(cksum <"$build/bench/bench_data")"
  if [ "$(cat "$1/stamp" 2>/dev/null)" != "$stamp" ]; then
    mkdir -p "$1"
    "$build/bench/bench_data" "$1" "$2"
    echo "$stamp" >"$1/stamp"
  fi
}
generate "$data/large" "$lines"
generate "$data/small" "$small"

work=$build/work
rm -rf "$work"
mkdir -p "$work"
cd "$work"

# One row per piece of work: its name, our command, the peers' commands, and
# last the floor, cat of the same input. In the commands S is the Shift-JIS
# file, B the same lines blank-separated, P the same lines with blanks around
# their commas, E the EUC twin, J the second file of the join, ${N} its number
# of lines and ${M} the middle one; D, DB and DP are fresh copies of S, B and
# P for every run (DEXTRACT rewrites its source).
rows=()
row() {
  local IFS=$'\x1f'
  rows+=("$*")
}
# The goal of a row against its fastest peer (0.5 unless set here), and for a
# row of another shape of the same lines, the row of the plain comma lines it
# is measured against too (at most 1.5 times its time): our command of that
# row runs again in the same rounds, so that a change in the load between two
# rows does not enter the ratio.
declare -A goal plain_of
# The column work of the awk peers: column 3 dropped, quoted, and clipped.
drop3='{ for (i = 3; i < NF; i++) $i = $(i + 1); NF--; print }'
quote3='{ $3 = "\047" $3 "\047"; print }'
clip3='{ print $3 > "peer-clip.txt"; for (i = 3; i < NF; i++) $i = $(i + 1); NF--; print }'
mlr_csv='mlr --icsv --implicit-csv-header --headerless-csv-output --allow-ragged-csv-input --ocsv'
mlr_blank="mlr --inidx --ifs ' ' --onidx --ofs ' '"

row 'replace "99" with "XX"' '$T editfiles $S out.txt 99 XX' \
  "sed 's/99/XX/g' \$S > peer.txt" \
  'cat $S > floor.txt'
row 'replace "," with ";"' "\$T editfiles \$S out.txt , ';'" \
  "tr , ';' < \$S > peer.txt" \
  'cat $S > floor.txt'
row 'drop column 3' '$T cutcolfiles $S out.txt 3 1' \
  'cut -d, --complement -f3 $S > peer.txt' \
  "mawk -F, -v OFS=, '$drop3' \$S > peer.txt" \
  "gawk -F, -v OFS=, '$drop3' \$S > peer.txt" \
  "$mlr_csv cut -x -f 3 \$S > peer.txt" \
  'cat $S > floor.txt'
row 'drop column 3, blank-separated' '$T cutcolfiles $B out.txt 3 2' \
  "cut '-d ' --complement -f3 \$B > peer.txt" \
  "mawk '$drop3' \$B > peer.txt" \
  "gawk '$drop3' \$B > peer.txt" \
  "$mlr_blank cut -x -f 3 \$B > peer.txt" \
  'cat $B > floor.txt'
row 'drop column 3, blanks around commas' '$T cutcolfiles $P out.txt 3 1' \
  'cut -d, --complement -f3 $P > peer.txt' \
  "mawk -F' *, *' -v OFS=, '$drop3' \$P > peer.txt" \
  "gawk -F' *, *' -v OFS=, '$drop3' \$P > peer.txt" \
  'cat $P > floor.txt'
row 'quote column 3' "\$T quotefiles \$S out.txt '##C#####' 1 1 0" \
  "mawk -F, -v OFS=, '$quote3' \$S > peer.txt" \
  "gawk -F, -v OFS=, '$quote3' \$S > peer.txt" \
  'cat $S > floor.txt'
row 'quote column 3, blank-separated' "\$T quotefiles \$B out.txt '##C#####' 2 1 0" \
  "mawk -v OFS=, '$quote3' \$B > peer.txt" \
  "gawk -v OFS=, '$quote3' \$B > peer.txt" \
  'cat $B > floor.txt'
row 'quote column 3, blanks around commas' "\$T quotefiles \$P out.txt '##C#####' 1 1 0" \
  "mawk -F' *, *' -v OFS=, '$quote3' \$P > peer.txt" \
  "gawk -F' *, *' -v OFS=, '$quote3' \$P > peer.txt" \
  'cat $P > floor.txt'
row 'clip column 3' '$T dextract $D clip.txt 3 1' \
  'cut -d, -f3 $D > peer-clip.txt && cut -d, --complement -f3 $D > peer.txt' \
  "mawk -F, -v OFS=, '$clip3' \$D > peer.txt" \
  'cat $D > floor.txt'
row 'clip column 3, blank-separated' '$T dextract $DB clip.txt 3 2' \
  "cut '-d ' -f3 \$DB > peer-clip.txt && cut '-d ' --complement -f3 \$DB > peer.txt" \
  "mawk '$clip3' \$DB > peer.txt" \
  'cat $DB > floor.txt'
row 'clip column 3, blanks around commas' '$T dextract $DP clip.txt 3 1' \
  "mawk -F' *, *' -v OFS=, '$clip3' \$DP > peer.txt" \
  "gawk -F' *, *' -v OFS=, '$clip3' \$DP > peer.txt" \
  'cat $DP > floor.txt'
for shape in blank-separated 'blanks around commas'; do
  for plain_row in 'drop column 3' 'quote column 3' 'clip column 3'; do
    plain_of["$plain_row, $shape"]=$plain_row
  done
done
row 'join two files' '$T addfiles $S $J out.txt 0 1' \
  'paste -d, $S $J > peer.txt' \
  'cat $S $J > floor.txt'
goal['join two files']=0.35
row 'delete one record' '$T purge $S out.txt 30000' \
  'sed 30001d $S > peer.txt' \
  '(head -n 30000 $S && tail -n +30002 $S) > peer.txt' \
  'cat $S > floor.txt'
goal['delete one record']=0.35
row 'read the last record' '$T selectfiles $S ${N}' \
  'sed -n "${N}p" $S' \
  'cat $S > floor.txt'
row 'read a middle record' '$T selectfiles $S ${M}' \
  "mawk 'NR == \${M} { print; exit }' \$S" \
  "sed -n '\${M}p;\${M}q' \$S" \
  'head -n ${M} $S | tail -n 1' \
  'cat $S > floor.txt'
goal['read a middle record']=0.35
row 'box cut' '$T scopefiles $S out.txt 1000 5 31000 30 1' \
  "sed -n '1001,31001p;31001q' \$S | cut -b 6-30 > peer.txt" \
  'cat $S > floor.txt'
row 'DOS to UNIX with kanji' '$T unixdos $S out.txt 0' \
  'nkf -x -S -e -Lu $S > peer.txt' \
  "iconv -f SHIFT_JIS -t EUC-JP \$S | tr -d '\\r' > peer.txt" \
  'cat $S > floor.txt'
row 'UNIX to DOS with kanji' '$T unixdos $E out.txt 1' \
  'nkf -x -E -s -Lw $E > peer.txt' \
  "iconv -f EUC-JP -t SHIFT_JIS \$E | sed 's/\$/\\r/' > peer.txt" \
  'cat $E > floor.txt'

# expand TEMPLATE SET: the command with the names of the data set filled in.
expand() {
  local dir=$data/$2 c=$1 n
  n=$(cut -d' ' -f1 "$dir/stamp")
  c=${c//\$T/$talvix}
  c=${c//\$S/$dir/sjis.csv}
  c=${c//\$E/$dir/euc.txt}
  c=${c//\$J/$dir/join.csv}
  c=${c//\$\{N\}/$n}
  c=${c//\$\{M\}/$((n / 2))}
  c=${c//\$DB/$work/source.txt}
  c=${c//\$DP/$work/source-spaced.csv}
  c=${c//\$D/$work/source.csv}
  c=${c//\$B/$dir/blank.txt}
  c=${c//\$P/$dir/spaced.csv}
  echo "$c"
}
# What runs before each timed run: the fresh copy DEXTRACT needs, then sync,
# so that no run is slowed by writing back what an earlier one left unwritten.
prepare_for() {
  echo "cp $data/$1/sjis.csv $work/source.csv && cp $data/$1/blank.txt $work/source.txt &&" \
    "cp $data/$1/spaced.csv $work/source-spaced.csv && sync"
}

# timed PREPARE COMMAND...: the median wall time of each command, in
# seconds, one a line. The commands run in turn, one run each per round, for
# $rounds rounds after one round of warm-up, so that a change in the load of
# the machine falls on all of them alike. PREPARE runs before every run.
# When the first command took under $short_s s in the warm-up, the row gets
# $short_factor times the rounds: a few milliseconds vary by a tenth between
# runs, and more runs keep the median steady.
short_s=0.05
short_factor=3
# Where the machine's cache comes and goes (a virtual machine's neighbours),
# every timed run starts only once a short walk through 4 MB takes under
# 1.5 times the fewest nanoseconds a step that a walk of this run has taken
# (walk_best.txt, which every lower figure replaces, so that a run that began
# in the slow state waits for the fast one once it has seen it), or after
# 20 s of waiting; such a run is counted in unsettled.txt. The walk is no
# part of the time.
walk_best=""
if [ "$settle" = yes ]; then
  walk_best=$("$cache_walk" --best)
  echo "$walk_best" >"$work/walk_best.txt"
fi
: >"$work/started.txt"
: >"$work/unsettled.txt"
timed() {
  local prepare=$1 r i total=$rounds
  shift
  if [ -n "$walk_best" ]; then
    prepare="$prepare && echo >>$work/started.txt &&"
    prepare+=" { $cache_walk --near $work/walk_best.txt 20 || echo >>$work/unsettled.txt; }"
  fi
  : >"$work/times.txt"
  for ((r = 0; r <= total; r++)); do
    hyperfine --runs 1 --ignore-failure --style none --prepare "$prepare" \
      --export-json "$work/round.json" "$@" >/dev/null 2>&1
    if [ "$r" -eq 0 ]; then
      jq -e --argjson s "$short_s" '.results[0].times[0] < $s' "$work/round.json" >/dev/null &&
        total=$((rounds * short_factor))
      continue
    fi
    jq -r '.results | to_entries[] | "\(.key) \(.value.times[0])"' "$work/round.json" \
      >>"$work/times.txt"
  done
  for ((i = 0; i < $#; i++)); do
    awk -v k="$i" '$1 == k { print $2 }' "$work/times.txt" | sort -g |
      awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
  done
}
ms() { awk -v s="$1" 'BEGIN { printf "%.1f", s * 1000 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }
mark() {  # mark VALUE LIMIT: ok when VALUE <= LIMIT
  awk -v v="$1" -v l="$2" 'BEGIN { print (v != "-" && v + 0 <= l + 0) ? "yes" : "**no**" }'
}
peak_kb() {  # peak_kb COMMAND: the median of five maximum resident sets
  local i
  for i in 1 2 3 4 5; do
    eval "$(prepare_for "$set")"
    eval "/usr/bin/time -f %M -o $work/peak.txt $1" >/dev/null 2>&1 || true
    cat "$work/peak.txt" | tail -1
  done | sort -n | sed -n 3p
}

host_line() {
  local cpu mem
  cpu=$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')
  mem=$(awk '/MemTotal/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo)
  echo "$(nproc) processors ($cpu), $mem memory, $(uname -sr), load average at start: $(cut -d' ' -f1-3 /proc/loadavg), a step of a random walk through 4 MB at start: $("$cache_walk") ns"
}
host=$(host_line)

# The processor time the host has taken from this machine (steal) and all
# its processor time, in ticks since boot; and the first's share of the
# second between two such readings, in per cent. A virtual machine whose
# processors the host takes away runs threaded work slower, which a walk on
# one processor does not see.
cpu_ticks() { awk '/^cpu / { t = 0; for (i = 2; i <= 9; i++) t += $i; print $9, t; exit }' /proc/stat; }
stolen_share() {
  awk -v a="$1" -v b="$2" 'BEGIN { split(a, x, " "); split(b, y, " "); d = y[2] - x[2]
    printf "%.1f", (d > 0 ? 100 * (y[1] - x[1]) / d : 0) }'
}
run_ticks=$(cpu_ticks)
large_mb=$(du -m "$data/large/sjis.csv" | cut -f1)
small_mb=$(du -m "$data/small/sjis.csv" | cut -f1)

results=$build/results.md
details=$build/details.md
declare -A goal_peer goal_loop goal_none_peer goal_none_tier
: >"$details"
table=()
notes=()
declare -A ours_template
for row in "${rows[@]}"; do
  IFS=$'\x1f' read -r -a part <<<"$row"
  ours_template[${part[0]}]=${part[1]}
done
for row in "${rows[@]}"; do
  IFS=$'\x1f' read -r -a part <<<"$row"
  name=${part[0]}
  if [ -n "$only" ] && ! grep -Eq "$only" <<<"$name"; then continue; fi
  echo "== $name" >&2
  cmds=()
  names=()
  for ((i = 1; i < ${#part[@]}; i++)); do cmds+=("$(expand "${part[i]}" large)"); done
  peers=$((${#cmds[@]} - 2))
  # Every peer must do its work; our function may not be built yet.
  for ((i = 1; i < ${#cmds[@]}; i++)); do
    eval "$(prepare_for large)"
    if ! (eval "${cmds[i]}") >/dev/null 2>"$work/peer-error.txt"; then
      echo "bench/run.sh: a peer failed: ${cmds[i]}" >&2
      cat "$work/peer-error.txt" >&2
      exit 1
    fi
  done

  # Our result value tells whether the function did its work at all.
  set=large
  eval "$(prepare_for large)"
  status=0
  result=$(eval "${cmds[0]}" 2>/dev/null | head -1) || status=$?

  # Behind the row's own commands: ours on the plain tier, and the 64 KB
  # loop over the inputs of the cat floor.
  all=("${cmds[@]}" "TALVIXF_SIMD=none ${cmds[0]}"
    "$floor_loop floor.txt $(sed -E 's/^cat (.*) > floor\.txt$/\1/' <<<"${cmds[peers + 1]}")")
  # A row of another shape: our command on the plain comma lines last.
  plain=${plain_of[$name]:-}
  [ -n "$plain" ] && all+=("$(expand "${ours_template[$plain]}" large)")
  row_ticks=$(cpu_ticks)
  mapfile -t med < <(timed "$(prepare_for large)" "${all[@]}")
  row_stolen=$(stolen_share "$row_ticks" "$(cpu_ticks)")
  ours=${med[0]}
  floor_s=${med[peers + 1]}
  none_s=${med[peers + 2]}
  loop_s=${med[peers + 3]}
  best=""
  best_i=0
  for ((i = 1; i <= peers; i++)); do
    if [ -z "$best" ] || awk -v a="${med[i]}" -v b="$best" 'BEGIN { exit !(a < b) }'; then
      best=${med[i]}
      best_i=$i
    fi
  done
  {
    echo "### $name"
    echo
    echo "Processor time the host took while this was timed: $row_stolen %."
    echo
    echo "| command | median ms |"
    echo "|---|---:|"
    for ((i = 0; i < ${#med[@]}; i++)); do
      echo "| \`$(sed "s|$data/large/||g; s|$talvix|talvix|; s|$floor_loop|floor_loop|; s|$work/||g; s/|/\\\\|/g" <<<"${all[i]}")\` | $(ms "${med[i]}") |"
    done
    echo
  } >>"$details"

  # The same work on the small data set, for the growth of time.
  small_cmd=$(expand "${part[1]}" small)
  ours_small=$(timed "$(prepare_for small)" "$small_cmd")

  set=small
  peak_small=$(peak_kb "$small_cmd")
  set=large
  peak_large=$(peak_kb "${cmds[0]}")

  r_peer=$(ratio "$ours" "$best")
  r_cat=$(ratio "$ours" "$floor_s")
  r_grow=$(ratio "$ours" "$ours_small")
  # The peer by its program's name; head with tail behind it as head+tail.
  peer_cmd=${part[best_i + 1]}
  peer_name=$(sed -E 's/^\(//; s/ .*//' <<<"$peer_cmd")
  if [ "$peer_name" = head ] && grep -q 'tail' <<<"$peer_cmd"; then peer_name=head+tail; fi
  peer_goal=${goal[$name]:-0.5}
  r_plain="-"
  [ -n "$plain" ] && r_plain=$(ratio "$ours" "${med[peers + 4]}")
  r_loop=$(ratio "$ours" "$loop_s")
  r_none_peer=$(ratio "$none_s" "$best")
  r_none_tier=$(ratio "$none_s" "$ours")
  goal_peer[$name]=$r_peer
  goal_loop[$name]=$r_loop
  goal_none_peer[$name]=$r_none_peer
  goal_none_tier[$name]=$r_none_tier
  # Growth is what counts: the peak at the large size may exceed the one at
  # the small size by 512 KB at most, and lies under 16 MB. The maximum
  # resident set of one and the same run moves by up to about 600 KB where
  # worker threads run: how many of their fixed areas a run touches depends
  # on how far the caller gets ahead of them.
  same_peak=$(awk -v a="$peak_small" -v b="$peak_large" 'BEGIN {
    print (b - a <= 512 && b < 16384) ? "yes" : "**no**" }')
  if [ "$status" -ne 0 ]; then
    verdict="function failed (result ${result:-none})"
    notes+=("- $name: \`talvix\` gave its failure value (${result:-no result}); the function is not built yet or refused the work, so its figures show no work done.")
  else
    verdict="$(mark "$r_peer" "$peer_goal") / $(mark "$r_cat" 3) / $(mark "$r_grow" 11) / $same_peak"
    [ -n "$plain" ] && verdict+=" / $(mark "$r_plain" 1.5)"
  fi
  table+=("| $name | $(ms "$ours") | $peer_name $(ms "$best") | $r_peer | ≤$peer_goal | $r_plain | $(ms "$floor_s") | $r_cat | $(ms "$loop_s") | $r_loop | $(ms "$none_s") | $r_none_peer | $r_none_tier | $(ms "$ours_small") | $r_grow | $peak_small | $peak_large | $verdict |")
done

# Outputs that must be byte for byte those of a peer.
check() {  # check NAME OURS_COMMAND PEER_COMMAND (outputs compared on stdout)
  if cmp -s <(eval "$2") <(eval "$3"); then echo "- $1: same bytes"; else echo "- $1: **differ**"; fi
}
L=$data/large
checks=(
  "$(check "one-byte replace: EDITFILES and tr" "$talvix editfiles $L/sjis.csv out.txt , ';' >/dev/null; cat out.txt" "tr , ';' < $L/sjis.csv")"
  "$(check "replace: EDITFILES and sed" "$talvix editfiles $L/sjis.csv out.txt 99 XX >/dev/null; cat out.txt" "sed 's/99/XX/g' $L/sjis.csv")"
  "$(check "delete one record: PURGE and sed" "$talvix purge $L/sjis.csv out.txt 30000 >/dev/null; cat out.txt" "sed 30001d $L/sjis.csv")"
  "$(check "read the last record: SELECTFILES and sed" "$talvix selectfiles $L/sjis.csv $lines | tail -n +2" "sed -n '${lines}p' $L/sjis.csv | tr -d '\r'")"
  "$(check "read a middle record: SELECTFILES and mawk" "$talvix selectfiles $L/sjis.csv $((lines / 2)) | tail -n +2" "mawk 'NR == $((lines / 2)) { print; exit }' $L/sjis.csv | tr -d '\r'")"
  "$(check "drop column 3: CUTCOLFILES of the lines with blanks around their commas and of the plain lines" "$talvix cutcolfiles $L/spaced.csv out.txt 3 1 >/dev/null; cat out.txt" "$talvix cutcolfiles $L/sjis.csv out2.txt 3 1 >/dev/null; cat out2.txt")"
  "$(check "quote column 3: QUOTEFILES of the lines with blanks around their commas and of the plain lines" "$talvix quotefiles $L/spaced.csv out.txt '##C#####' 1 1 0 >/dev/null; cat out.txt" "$talvix quotefiles $L/sjis.csv out2.txt '##C#####' 1 1 0 >/dev/null; cat out2.txt")"
  "$(check "UNIX to DOS: UNIXDOS 1 of the EUC twin and the Shift-JIS file" "$talvix unixdos $L/euc.txt out.txt 1 >/dev/null; cat out.txt" "cat $L/sjis.csv")"
  "$(check "DOS to UNIX: UNIXDOS 0 and the EUC twin (no line end after the last line)" "$talvix unixdos $L/sjis.csv out.txt 0 >/dev/null; cat out.txt" "head -c -1 $L/euc.txt")"
)

# Process start: the tool making the smallest call, the same with every
# symbol bound before it starts, and a program that does nothing, each
# started through env; and what the dynamic loader reports for the tool.
start=()
if [ -z "$only" ]; then
  echo "== process start" >&2
  hyperfine -N --runs 300 --warmup 20 --style none --export-json "$work/start.json" \
    "env $talvix highbyte 258" "env LD_BIND_NOW=1 $talvix highbyte 258" "env true" >/dev/null 2>&1
  mapfile -t start_ms < <(jq -r '.results[] | .median * 1000 | . * 100 | round / 100' "$work/start.json")
  start+=("| \`talvix highbyte 258\` | ${start_ms[0]} |")
  start+=("| the same with every symbol bound at start (\`LD_BIND_NOW=1\`) | ${start_ms[1]} |")
  start+=("| \`true\`, a program that does nothing | ${start_ms[2]} |")
  loader=$(LD_DEBUG=statistics "$talvix" highbyte 258 2>&1 >/dev/null |
    sed -nE 's/^[[:space:]]*[0-9]+:[[:space:]]*//; /total startup time|final number of relocations:/p' | paste -sd ';' | sed 's/;/; /g')
fi

# The in-process string benchmarks.
inproc=()
if [ -x "$build/bench/talvix_bench" ] && [ -z "$only" ]; then
  echo "== in-process string benchmarks" >&2
  # The repetitions of all the benchmarks run in a random interleaved order,
  # as the rounds of the timed commands do, so that a change in the load of
  # the machine falls on ours and iconv's alike.
  "$build/bench/talvix_bench" --benchmark_repetitions="$rounds" \
    --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true --benchmark_format=json >"$work/inproc.json" 2>/dev/null
  rate() {  # rate NAME: median bytes per second, or "-" when it stopped with an error
    jq -r --arg n "$1_median" '[.benchmarks[] | select(.name == $n) | .bytes_per_second][0] // "-"' \
      "$work/inproc.json"
  }
  why() {
    jq -r --arg n "$1" '[.benchmarks[] | select(.run_name == $n and .error_occurred) | .error_message][0] // ""' \
      "$work/inproc.json"
  }
  mbs() { awk -v r="$1" 'BEGIN { if (r == "-") print "-"; else printf "%.0f", r / 1e6 }'; }
  for pair in "SJ2EUC BM_SJ2EUC BM_iconv_SJIS_to_EUC" "EUC2SJ BM_EUC2SJ BM_iconv_EUC_to_SJIS"; do
    read -r fn a b <<<"$pair"
    ra=$(rate "$a")
    rb=$(rate "$b")
    err=$(why "$a")
    if [ "$ra" = "-" ]; then
      inproc+=("| $fn | - | $(mbs "$rb") | - | ${err:-no figure} |")
    else
      x=$(ratio "$ra" "$rb")
      inproc+=("| $fn | $(mbs "$ra") | $(mbs "$rb") | $x | $(mark "$(ratio "$rb" "$ra")" 0.3333) |")
    fi
  done
  for n in 1 3 8; do
    for m in comma blank; do
      inproc+=("| EXTRACT $m mode, field $n | $(mbs "$(rate "BM_EXTRACT_$m/$n")") | | | |")
    done
  done
fi

# The goals of the speed work, each with the figures it rests on.
goals=()
goal() {  # goal TEXT LIMIT ARRAY ROW...: met when the row's figure is at most LIMIT
  local text=$1 limit=$2 r v figures="" met=yes
  local -n ref=$3
  shift 3
  for r in "$@"; do
    v=${ref[$r]:-}
    [ -z "$v" ] && continue
    figures+="${figures:+, }$r $v"
    [ "$(mark "$v" "$limit")" = yes ] || met="**no**"
  done
  # A goal whose rows were all left out (--only) is no line, and no failure.
  if [ -n "$figures" ]; then goals+=("| $text | $figures | $met |"); fi
}
names=()
for row in "${rows[@]}"; do names+=("${row%%$'\x1f'*}"); done
goal 'one byte to one byte at most 0.7 × tr' 0.7 goal_peer 'replace "," with ";"'
goal 'short search at most 0.5 × the fastest peer' 0.5 goal_peer 'replace "99" with "XX"'
goal 'EDITFILES, CUTCOLFILES, UNIXDOS at most 1.3 × the 64 KB loop' 1.3 goal_loop \
  'replace "99" with "XX"' 'drop column 3' 'DOS to UNIX with kanji' 'UNIX to DOS with kanji'
goal 'plain tier: every function at most 0.5 × its fastest peer' 0.5 goal_none_peer "${names[@]}"
goal 'plain tier: within 2 × the best tier' 2 goal_none_tier "${names[@]}"

# The aarch64 build under qemu: ratios only, marked as emulated.
emulated=""
if [ "$aarch64" = yes ] && [ -z "$only" ]; then
  echo "== aarch64 under qemu (emulated)" >&2
  if (cd "$root" && bash tools/cross-aarch64.sh --bench --rounds "$rounds" --lines "$small") >&2; then
    emulated=$root/build/aarch64/results.md
  fi
fi

settled_line=""
if [ -n "$walk_best" ]; then
  started=$(wc -l <"$work/started.txt")
  unsettled=$(wc -l <"$work/unsettled.txt")
  walk_end=$(awk '{ printf "%.1f", $1 }' "$work/walk_best.txt")
  settled_line=" Each timed run started once a short walk through 4 MB took under 1.5 × the fewest ns a step of the run's walks so far ($walk_best ns, the best of 10 s at the start; $walk_end ns at the end), or after 20 s of waiting: $unsettled of $started runs started without that."
fi
{
  echo "Machine: $host."
  echo "Data: $lines lines ($large_mb MB) and $small lines ($small_mb MB) of Shift-JIS CSV; medians of $rounds rounds after one round of warm-up ($((rounds * short_factor)) where our command takes under $(ms "$short_s") ms), each round running the commands of a row in turn; whole processes, timed with hyperfine.$settled_line"
  echo
  echo "| work | talvix ms | fastest peer ms | ours/peer | goal | ours/plain shape | cat ms | ours/cat | 64 KB loop ms | ours/loop | plain tier ms | plain/peer | plain/best tier | talvix ms, small | time ×, data ×10 | peak KB small | peak KB large | goals met: peer / ≤3 cat / ≤11× / same peak <16 MB / ≤1.5 plain shape |"
  echo "|---|---:|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|"
  printf '%s\n' "${table[@]}"
  echo
  if [ ${#goals[@]} -gt 0 ]; then
    echo "| goal | figures | met |"
    echo "|---|---|---|"
    printf '%s\n' "${goals[@]}"
    echo
  fi
  if [ -n "$emulated" ]; then
    cat "$emulated"
    echo
  fi
  if [ ${#inproc[@]} -gt 0 ]; then
    echo "In process (Google Benchmark, median of $rounds repetitions), MB/s of input:"
    echo
    echo "| function | ours MB/s | iconv(3) MB/s | ours/iconv | ≥3× iconv |"
    echo "|---|---:|---:|---:|---|"
    printf '%s\n' "${inproc[@]}"
    echo
  fi
  if [ ${#start[@]} -gt 0 ]; then
    echo "Process start (median of 300 starts, milliseconds):"
    echo
    echo "| start | median ms |"
    echo "|---|---:|"
    printf '%s\n' "${start[@]}"
    echo
    echo "The dynamic loader for \`talvix highbyte 258\`: $loader."
    echo
  fi
  echo "Outputs compared:"
  printf '%s\n' "${checks[@]}"
  if [ ${#notes[@]} -gt 0 ]; then
    echo
    printf '%s\n' "${notes[@]}"
  fi
  echo
  echo "Load average at the end: $(cut -d' ' -f1-3 /proc/loadavg); a step of the walk through 4 MB: $("$cache_walk") ns; processor time the host took during the run: $(stolen_share "$run_ticks" "$(cpu_ticks)") % (each row's in $(basename "$details"))."
} >"$results"
cat "$results"
echo
echo "Every command's median: $details"
