#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The whole library test suite once more, built with AddressSanitizer and
# UndefinedBehaviorSanitizer (clang): every read or write outside a block and
# every undefined behaviour ends the test that caused it. The demonstration
# program is not part of this build (its tests run in the main build), nor is
# the installed-tree check: it builds an uninstrumented C program against
# the library, which a sanitized library cannot serve.
# lane: asan (one sanitizer build, made by the first of the lane)
set -euo pipefail
cd "$(dirname "$0")/../.."
. tools/sanitizer-build.sh

jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
asan_build
cmake --build "$ASAN_DIR" -j "$jobs"
ctest --test-dir "$ASAN_DIR" --output-on-failure -j "$jobs" -E '^install$'
