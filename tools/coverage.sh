#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Line coverage of the library's sources: builds build/coverage with gcc's
# --coverage, runs every test as ./test.sh's main part does (each tier below
# the machine's runs the library tests once more with TALVIXF_SIMD set), and
# prints, per source file of library/ and library/simd/, the lines run out of
# the lines that hold code, as gcov counts them.
#
#   tools/coverage.sh [REGEX]   only the files whose path matches the
#                               extended regular expression REGEX
#
# Takes some minutes: the tests run unoptimised, four times over.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/setup.sh

filter=${1:-.}
# shellcheck disable=SC2086
install_packages $BUILD_PACKAGES

dir=build/coverage
configure_build "$dir" -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
  -DCMAKE_CXX_FLAGS="--coverage" -DCMAKE_C_FLAGS="--coverage" \
  -DCMAKE_EXE_LINKER_FLAGS="--coverage" -DCMAKE_SHARED_LINKER_FLAGS="--coverage" \
  -DTALVIX_BUILD_DEMO=OFF -DTALVIX_BUILD_BENCH=OFF >/dev/null
cmake --build "$dir" -j "$(nproc)"
# Counts from an earlier run would add to this one's.
find "$dir" -name '*.gcda' -delete
# Some tests fail here because of the instrumentation alone: under
# `ulimit -f 1` the tool's process cannot write its counts either, and says
# so on the error output that the test compares. Failures are listed, and
# the counts of every process still make the table.
if ! ctest --test-dir "$dir" -j "$(nproc)" --output-on-failure >"$dir/ctest.log"; then
  echo "coverage: tests that failed in this build (see $dir/ctest.log):"
  sed -n '/tests FAILED:/,$p' "$dir/ctest.log"
fi
grep -E '^[0-9]+% tests passed' "$dir/ctest.log" || true

# gcov names each source of a unit as "File 'PATH'" followed by
# "Lines executed:P% of N"; only the unit's own source file is kept, so that a
# header is not counted once per unit that includes it.
printf '| file | lines with code | run | share |\n|---|---:|---:|---:|\n'
find "$dir/library/CMakeFiles" -name '*.gcda' | sort | while read -r gcda; do
  # .../CMakeFiles/TARGET.dir/simd/x.cpp.gcda is the unit of library/simd/x.cpp
  source=${gcda#"$dir"/library/CMakeFiles/*.dir/}
  source=library/${source%.gcda}
  [[ $source =~ $filter ]] || continue
  gcov -n -o "$(dirname "$gcda")" "$gcda" 2>/dev/null |
    awk -v want="$PWD/$source" -v name="$source" '
      /^File / { file = $2; gsub(/\x27/, "", file) }
      /^Lines executed:/ && file == want {
        split($2, p, ":"); share = p[2]; sub(/%/, "", share); total = $4
        printf "| `%s` | %d | %d | %.1f %% |\n", name, total, int(share * total / 100 + 0.5), share
        exit
      }'
done
