# SPDX-License-Identifier: MIT
# Cross-build for 32-bit Windows (i686) with the MinGW-w64 compilers of Debian.
set(TALVIX_MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
