#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Renders every window of the demonstration program and every help box
# offscreen to PNG files, at the normal scale and at twice the scale:
#   tools/screenshots.sh [FOLDER]      (default: out/screenshots)
# writes FOLDER/1x/*.png and FOLDER/2x/*.png.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/setup.sh

out=${1:-out/screenshots}
# shellcheck disable=SC2086
install_packages $BUILD_PACKAGES
configure_build build/shots -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVIX_BUILD_BENCH=OFF
cmake --build build/shots -j "$(nproc)" --target talvixvf_screenshots talvixvf_samples
mkdir -p "$out/1x" "$out/2x"
# A screen of 2560 x 1600 pixels: at twice the scale, 1280 x 800 as a
# high-resolution laptop has.
screen=$(mktemp)
trap 'rm -f "$screen"' EXIT
cat >"$screen" <<'JSON'
{"screens": [{"name": "shots", "x": 0, "y": 0, "width": 2560, "height": 1600,
              "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]}
JSON
for scale in 1 2; do
  QT_QPA_PLATFORM="offscreen:configfile=$screen" QT_SCALE_FACTOR=$scale \
    build/shots/tests/demo/talvixvf_screenshots "$out/${scale}x" 2>/dev/null
done
