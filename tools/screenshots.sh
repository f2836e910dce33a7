#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Renders every window of the demonstration program offscreen to PNG files:
#   tools/screenshots.sh [FOLDER]      (default: out/screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/setup.sh

out=${1:-out/screenshots}
# shellcheck disable=SC2086
install_packages $BUILD_PACKAGES
configure_build build/shots -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVIX_BUILD_BENCH=OFF
cmake --build build/shots -j "$(nproc)" --target talvixvf_screenshots talvixvf_samples
mkdir -p "$out"
QT_QPA_PLATFORM=offscreen build/shots/tests/demo/talvixvf_screenshots "$out"
