#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Cross-builds TALVIXF.DLL for 32-bit and 64-bit Windows with MinGW-w64:
#   build/windows/x86/bin/TALVIXF.DLL and build/windows/x64/bin/TALVIXF.DLL,
# each with the check programs beside it, and packs the release:
#   build/windows/TALVIXF-<version>-windows.zip
#     x86/TALVIXF.DLL, x64/TALVIXF.DLL   stripped, with their version resource
#     TALVIXF.bas, TALVIXFHelpers.bas    the Visual Basic modules
#     README-Windows.txt                 in Japanese and English
#     LICENSE
# Options after the script's name go to both configure steps
# (for example -DTALVIX_WERROR=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8

build_dlls() {
  local arch
  for arch in x86 x64; do
    cmake --preset "windows-$arch" "$@" >/dev/null
    cmake --build --preset "windows-$arch" -j "$jobs"
  done
}

# The project's version, as the build knows it.
project_version() {
  sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/windows/x64/CMakeCache.txt
}

# The zip, written the same way each time: fixed order, one time stamp (that of
# SOURCE_DATE_EPOCH when it is set). Texts for Notepad get CR LF line ends,
# the README a byte-order mark so that its Japanese reads as UTF-8.
pack_release() {
  local version zip
  version=$(project_version)
  [ -n "$version" ] || { echo "build-windows.sh: no project version in the build" >&2; return 1; }
  zip=build/windows/TALVIXF-$version-windows.zip
  python3 - "$zip" <<'PY'
import os, sys, time, zipfile

zip_name = sys.argv[1]
stamp = time.gmtime(int(os.environ.get("SOURCE_DATE_EPOCH", time.time())))[:6]
entries = [
    ("x86/TALVIXF.DLL", "build/windows/x86/bin/TALVIXF.DLL", "binary"),
    ("x64/TALVIXF.DLL", "build/windows/x64/bin/TALVIXF.DLL", "binary"),
    ("TALVIXF.bas", "vb/TALVIXF.bas", "text"),
    ("TALVIXFHelpers.bas", "vb/TALVIXFHelpers.bas", "text"),
    ("README-Windows.txt", "vb/README-Windows.txt", "utf8-text"),
    ("LICENSE", "LICENSE", "text"),
]
partial = zip_name + ".part"
with zipfile.ZipFile(partial, "w", zipfile.ZIP_DEFLATED) as out:
    for name, path, kind in entries:
        with open(path, "rb") as f:
            data = f.read()
        if kind != "binary":
            data = data.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")
        if kind == "utf8-text" and not data.startswith(b"\xef\xbb\xbf"):
            data = b"\xef\xbb\xbf" + data
        info = zipfile.ZipInfo(name, date_time=stamp)
        info.compress_type = zipfile.ZIP_DEFLATED
        info.external_attr = 0o644 << 16
        out.writestr(info, data)
os.replace(partial, zip_name)
PY
  echo "build-windows.sh: $zip"
}

build_dlls "$@"
pack_release
