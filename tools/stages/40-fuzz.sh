#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Each fuzz target briefly (TALVIX_FUZZ_SECONDS, 10 s by default), starting
# from its seed corpus, in the sanitizer build. New inputs go to a working
# corpus under the build folder, never into the repository; a crash leaves
# its input in build/asan/fuzz-artifacts/ and fails the stage.
# lane: asan (one sanitizer build, made by the first of the lane)
set -euo pipefail
cd "$(dirname "$0")/../.."
. tools/sanitizer-build.sh

seconds=${TALVIX_FUZZ_SECONDS:-10}
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
asan_build
cmake --build "$ASAN_DIR" -j "$jobs" --target fuzzers

artifacts=$ASAN_DIR/fuzz-artifacts
mkdir -p "$artifacts"
status=0
for seeds in tests/fuzz/corpus/*/; do
  name=$(basename "$seeds")
  work=$ASAN_DIR/fuzz-corpus/$name
  log=$ASAN_DIR/fuzz-$name.log
  mkdir -p "$work"
  # shellcheck disable=SC2046
  if "$ASAN_DIR/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
    $(fuzz_length_options "$name") -print_final_stats=1 -artifact_prefix="$artifacts/$name-" "$work" "$seeds" >"$log" 2>&1; then
    echo "fuzz: $name: $(fuzz_summary "$log")"
  else
    echo "fuzz: $name FAILED:"
    grep -E -A 12 'ERROR|fuzz check failed|runtime error' "$log" | grep -v '^    #[0-9]* 0x.* in (fuzzer|__sanitizer|__ubsan)' | head -40
    status=1
  fi
done
exit $status
