#!/usr/bin/env bash
# Sets up what is missing, builds everything and starts the program.
set -euo pipefail
cd "$(dirname "$0")"
. tools/setup.sh

# shellcheck disable=SC2086
install_packages $BUILD_PACKAGES
configure_build build/run -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVIX_BUILD_TESTS=OFF \
  -DTALVIX_BUILD_BENCH=OFF
cmake --build build/run -j "$(nproc)"

talvix=build/run/cli/talvix
work=$(mktemp -d "${TMPDIR:-/tmp}/talvix-run-XXXXXX")
printf 'abc,def,ghi\r\n111,222,333\r\n99 bottles, 99 cans\r\n' > "$work/sample.txt"
"$talvix" --help
echo
echo "\$ talvix selectfiles $work/sample.txt 3"
"$talvix" selectfiles "$work/sample.txt" 3
