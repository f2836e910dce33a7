#!/usr/bin/env bash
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

# Further stages (sanitizer builds, the Windows library under Wine, brief
# fuzzing), each a script of its own, in the order of their names.
for stage in tools/stages/*.sh; do
  [ -e "$stage" ] || continue
  echo "== ${stage##*/}"
  TALVIX_WERROR=$werror bash "$stage"
done
echo "test.sh: all tests passed"
