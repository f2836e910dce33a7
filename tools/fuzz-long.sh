#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs fuzz targets long: tools/fuzz-long.sh [MINUTES [TARGET...]]
# (10 minutes each and every target by default), one process per target and
# at most TALVIX_FUZZ_PARALLEL (2) targets at a time, from the seed corpus and
# the working corpus of earlier runs (build/asan/fuzz-corpus/). Prints the
# executions and the coverage of each; a crash leaves its input in
# build/asan/fuzz-artifacts/ and makes the script fail. Inputs worth keeping
# (crashes once fixed, new coverage) go into tests/fuzz/corpus/<target>/ by
# hand, after `fuzz_<target> -merge=1 tests/fuzz/corpus/<target> build/asan/fuzz-corpus/<target>`.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/sanitizer-build.sh

minutes=${1:-10}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for seeds in tests/fuzz/corpus/*/; do targets+=("$(basename "$seeds")"); done
fi
parallel=${TALVIX_FUZZ_PARALLEL:-2}

asan_build
cmake --build "$ASAN_DIR" -j 8 --target fuzzers
artifacts=$ASAN_DIR/fuzz-artifacts
logs=$ASAN_DIR/fuzz-logs
mkdir -p "$artifacts" "$logs"

run_one() {
  local name=$1 work=$ASAN_DIR/fuzz-corpus/$1
  mkdir -p "$work"
  # shellcheck disable=SC2046
  "$ASAN_DIR/tests/fuzz/fuzz_$name" -max_total_time=$((minutes * 60)) -timeout=30 \
    -rss_limit_mb=2048 $(fuzz_length_options "$name") -print_final_stats=1 -artifact_prefix="$artifacts/$name-" \
    "$work" "tests/fuzz/corpus/$name" >"$logs/$name.log" 2>&1
}

failed=0
pids=()
names=()
for name in "${targets[@]}"; do
  run_one "$name" &
  pids+=($!)
  names+=("$name")
  if [ ${#pids[@]} -ge "$parallel" ]; then
    wait "${pids[0]}" || { echo "fuzz-long: CRASH in ${names[0]}, see $logs/${names[0]}.log"; failed=1; }
    pids=("${pids[@]:1}")
    names=("${names[@]:1}")
  fi
done
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || { echo "fuzz-long: CRASH in ${names[$i]}, see $logs/${names[$i]}.log"; failed=1; }
done

for name in "${targets[@]}"; do
  echo "$name: $(fuzz_summary "$logs/$name.log")"
done
exit $failed
