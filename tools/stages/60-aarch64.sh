#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The library on 64-bit Arm, the plain tier with no x86 path at all: the
# cross-build and the library tests under qemu-aarch64. Status 77 when the
# cross compilers or the emulator cannot be installed.
set -euo pipefail
cd "$(dirname "$0")/../.."
exec bash tools/cross-aarch64.sh
