#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The kill test at length: tools/kill-test.sh [ROUNDS] (100 by default) rounds
# of each writing call on files of several MB, each killed at a random
# moment, in the test build (build/test, made when missing). Prints each
# call's figures and any failure; fails when a round left a part of a file,
# lost a line or left a scratch file.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/setup.sh

rounds=${1:-100}
build=build/test
[ -f "$build/build.ninja" ] || [ -f "$build/Makefile" ] ||
  configure_build "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target library_tests >/dev/null
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
TALVIX_KILL_ROUNDS=$rounds "$build/tests/library_tests" --gtest_filter='Writers/KillTest.*' \
  --gtest_brief=1 >"$log" 2>&1 || status=$?
grep -E '^kill test:' "$log" || true
[ "$status" = 0 ] || grep -v '^kill test:' "$log"
exit "$status"
