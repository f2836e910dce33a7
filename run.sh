#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up what is missing, builds everything, copies the sample files into a
# fresh working folder and starts the demonstration program there.
set -euo pipefail
cd "$(dirname "$0")"
. tools/setup.sh

# shellcheck disable=SC2086
install_packages $BUILD_PACKAGES
configure_build build/run -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVIX_BUILD_TESTS=OFF \
  -DTALVIX_BUILD_BENCH=OFF
cmake --build build/run -j "$(nproc)"

program=$PWD/build/run/demo/talvixvf
samples=$PWD/build/run/demo/samples
if [ ! -x "$program" ]; then
  echo "run.sh: $program was not built (is Qt 6 Widgets installed?)" >&2
  exit 1
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<MSG
run.sh: built $program, but there is no display to show it on
(neither DISPLAY nor WAYLAND_DISPLAY is set).
Run ./run.sh from a desktop session, or under a virtual display:

    xvfb-run -a ./run.sh

To look at the windows without a display: tools/screenshots.sh
MSG
  exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/talvixvf-XXXXXX")
cp "$samples"/* "$work"/
echo "run.sh: working folder $work"
cd "$work"
exec "$program"
