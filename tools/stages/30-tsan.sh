#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The concurrency tests under ThreadSanitizer (clang): sixteen threads calling
# every export at once, the shared separator byte and the shared log, and the
# reader and writer threads that read ahead of the work and write behind it,
# and the workers that the lines of a large file are spread over.
# Any data race ends the run.
set -euo pipefail
cd "$(dirname "$0")/../.."
. tools/sanitizer-build.sh

jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
sanitizer_build build/tsan thread
cmake --build build/tsan -j "$jobs" --target library_tests

# The tests in four shards side by side, each with its own log, shown when
# all have ended.
shards=4
logs=build/tsan/shards
mkdir -p "$logs"
pids=()
for ((i = 0; i < shards; ++i)); do
  GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$i build/tsan/tests/library_tests \
    --gtest_filter='Stress.*:ReadAhead.*:WriteBehind.*:RawRead.TakenInPlace*:Batches.*' \
    >"$logs/$i.log" 2>&1 &
  pids+=($!)
done
status=0
for ((i = 0; i < shards; ++i)); do
  if wait "${pids[$i]}"; then
    echo "tsan shard $i: $(grep -a '^\[  PASSED  \]' "$logs/$i.log")"
  else
    echo "tsan shard $i FAILED:"
    cat "$logs/$i.log"
    status=1
  fi
done
exit $status
