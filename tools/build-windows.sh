#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Cross-builds TALVIXF.DLL for 32-bit and 64-bit Windows with MinGW-w64:
#   build/windows/x86/bin/TALVIXF.DLL and build/windows/x64/bin/TALVIXF.DLL,
# each with the check program talvixf_check.exe beside it.
# Options after the script's name go to both configure steps
# (for example -DTALVIX_WERROR=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
for arch in x86 x64; do
  cmake --preset "windows-$arch" "$@" >/dev/null
  cmake --build --preset "windows-$arch" -j "$jobs"
done
