#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
. tools/setup.sh

# shellcheck disable=SC2086
install_packages $BUILD_PACKAGES

werror=OFF
[ -n "${CI:-}" ] && werror=ON
jobs=$(nproc)

configure_build build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVIX_WERROR=$werror
cmake --build build/test -j "$jobs"
ctest --test-dir build/test --output-on-failure -j "$jobs"
echo "== setup, build and main tests: $SECONDS s"

# Further stages (sanitizer builds, the Windows library under Wine, brief
# fuzzing), each a script of its own, in the order of their names.
# A stage that ends with status 77 could not run all of its tests (it says
# which and why): it has not passed, and it does not fail the run.
skipped=()
for stage in tools/stages/*.sh; do
  [ -e "$stage" ] || continue
  echo "== ${stage##*/}"
  status=0
  started=$SECONDS
  TALVIX_WERROR=$werror bash "$stage" || status=$?
  echo "== ${stage##*/}: $((SECONDS - started)) s"
  if [ "$status" = 77 ]; then
    skipped+=("${stage##*/}")
  elif [ "$status" != 0 ]; then
    echo "test.sh: stage ${stage##*/} failed" >&2
    exit "$status"
  fi
done
if [ ${#skipped[@]} -gt 0 ]; then
  echo "test.sh: all tests that ran passed; SKIPPED in part: ${skipped[*]}"
else
  echo "test.sh: all tests passed"
fi
