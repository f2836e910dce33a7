# SPDX-License-Identifier: MIT
# Cross-build for 64-bit Windows (x86_64) with the MinGW-w64 compilers of Debian.
set(TALVIX_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
