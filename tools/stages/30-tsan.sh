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
build/tsan/tests/library_tests --gtest_filter='Stress.*:ReadAhead.*:WriteBehind.*:RawRead.TakenInPlace*:Batches.*'
