#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The build as others take it, from a fresh tree of the sources:
#   - configured without GoogleTest, the tests are left out with a message, and
#     asking for them then is an error;
#   - installed with the Debian library folder lib/x86_64-linux-gnu, the C
#     example of the README builds through pkg-config and runs;
#   - `cpack -G DEB` makes the four packages with their dependencies, and the
#     tool runs from the unpacked packages;
#   - a project that takes the library in with add_subdirectory links
#     talvixf::talvixf and builds nothing else of ours.
# check_packages.sh SOURCE_DIR
set -euo pipefail
source=$(cd "$1" && pwd)
here=$source/tests/install
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
jobs=$(nproc)
[ "$jobs" -gt 4 ] && jobs=4
generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)

fail() {
  echo "FAIL $*" >&2
  exit 1
}

# ---- Configured without GoogleTest ---------------------------------------------
build=$work/build
multiarch=lib/x86_64-linux-gnu
cmake -S "$source" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_LIBDIR=$multiarch -DTALVIX_BUILD_BENCH=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; fail "configure without GoogleTest"; }
grep -q 'GoogleTest not found: the tests are not built' "$work/configure.log" ||
  fail "no message about the tests left out"
[ ! -e "$build/tests" ] || fail "tests configured without GoogleTest"

if cmake -S "$source" -B "$work/asked" "${generator[@]}" -DTALVIX_BUILD_TESTS=ON \
  -DTALVIX_BUILD_DEMO=OFF -DTALVIX_BUILD_BENCH=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
  >"$work/asked.log" 2>&1; then
  fail "tests asked for without GoogleTest, yet configured"
fi
grep -q 'TALVIX_BUILD_TESTS is ON, but GoogleTest' "$work/asked.log" ||
  { cat "$work/asked.log"; fail "no reason given for the missing GoogleTest"; }
echo "ok   configure without GoogleTest: tests left out, or an error when asked for"

cmake --build "$build" -j "$jobs" >"$work/build.log" 2>&1 || { cat "$work/build.log"; fail build; }

# ---- Installed into lib/x86_64-linux-gnu: the README's C example ----------------
root=$work/root
cmake --install "$build" --prefix "$root" >/dev/null
libdir=$root/$multiarch
[ -e "$libdir/libtalvixf.so.1" ] || fail "libtalvixf.so.1 not in $multiarch"
[ -e "$libdir/pkgconfig/talvixf.pc" ] || fail "talvixf.pc not in $multiarch/pkgconfig"
awk '/^## Calling the library from C/ {inside = 1} inside && /^```c$/ {code = 1; next}
     code && /^```$/ {exit} code {print}' "$source/README.md" >"$work/example.c"
grep -q 'SELECTFILES' "$work/example.c" || fail "no C example in the README"
export PKG_CONFIG_PATH=$libdir/pkgconfig
# shellcheck disable=SC2046
cc -Wall -Werror -o "$work/example" "$work/example.c" $(pkg-config --cflags --libs talvixf)
mkdir "$work/run"
printf 'one\r\ntwo\r\nthree\r\nfour\r\n' >"$work/run/data.txt"
out=$(cd "$work/run" && LD_LIBRARY_PATH=$libdir "$work/example")
[ "$out" = "5: three" ] || fail "the README's C example printed '$out'"

# The version: one number in the header, the .pc file and the library file.
cat >"$work/version.c" <<'C'
#include <stdio.h>
#include <talvixf.h>
int main(void) {
  printf("%d.%d.%d %s\n", TALVIXF_VERSION_MAJOR, TALVIXF_VERSION_MINOR, TALVIXF_VERSION_PATCH,
         TALVIXF_VERSION_STRING);
  return 0;
}
C
# shellcheck disable=SC2046
cc -o "$work/version" "$work/version.c" $(pkg-config --cflags talvixf)
version=$(pkg-config --modversion talvixf)
[ "$("$work/version")" = "$version $version" ] || fail "header version $("$work/version"), .pc $version"
[ -e "$libdir/libtalvixf.so.$version" ] || fail "no libtalvixf.so.$version"
echo "ok   installed in $multiarch: the README's C example builds through pkg-config and runs"

# ---- Debian packages -------------------------------------------------------------
(cd "$build" && cpack -G DEB >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail cpack; }
arch=$(dpkg --print-architecture)
packages=$build/packages
deb() { echo "$packages/$1_${version}_$arch.deb"; }
names=(libtalvixf1 libtalvixf-dev talvix)
[ -e "$build/demo/talvixvf" ] && names+=(talvixvf)
for name in "${names[@]}"; do
  [ -e "$(deb "$name")" ] || fail "no package $name"
done

# Each package holds its own files and nothing of another.
contents() { dpkg-deb -c "$(deb "$1")" | awk '{print $6}' | sed 's|^\./|/|'; }
expect() {
  local name=$1
  shift
  local list path
  list=$(contents "$name")
  for path in "$@"; do
    grep -qx "$path" <<<"$list" || fail "$name lacks $path"
  done
}
expect libtalvixf1 /usr/$multiarch/libtalvixf.so.1 /usr/$multiarch/libtalvixf.so.$version
expect libtalvixf-dev /usr/include/talvixf.h /usr/include/talvixf_version.h \
  /usr/$multiarch/libtalvixf.so /usr/$multiarch/pkgconfig/talvixf.pc \
  /usr/$multiarch/cmake/talvixf/talvixfConfig.cmake
expect talvix /usr/bin/talvix
# The tool's manual page, when the build writes one, travels with the tool.
for page in "$root"/share/man/man1/talvix.1*; do
  if [ -e "$page" ]; then expect talvix "/usr/share/man/man1/${page##*/}"; fi
done
! contents libtalvixf1 | grep -q '/include/\|/bin/' || fail "libtalvixf1 holds more than the library"
! contents talvix | grep -q '\.so' || fail "talvix holds a library"
if [ -e "$(deb talvixvf)" ]; then
  expect talvixvf /usr/bin/talvixvf /usr/share/applications/talvixvf.desktop \
    /usr/share/icons/hicolor/scalable/apps/talvixvf.svg /usr/share/talvixvf/samples/data1.txt
  dpkg-deb -f "$(deb talvixvf)" Depends | grep -q 'libtalvixf1 (= '"$version"')' ||
    fail "talvixvf does not depend on libtalvixf1"
  dpkg-deb -f "$(deb talvixvf)" Depends | grep -q 'libqt6widgets6' ||
    fail "talvixvf has no dependency on Qt from dpkg-shlibdeps"
fi

# Dependencies: the system's from dpkg-shlibdeps, the library's from the
# components; the library package tells dpkg-shlibdeps of others about itself.
depends=$(dpkg-deb -f "$(deb talvix)" Depends)
grep -q "libtalvixf1 (= $version)" <<<"$depends" || fail "talvix depends on '$depends'"
grep -q 'libc6 (>= ' <<<"$depends" || fail "talvix has no dependency from dpkg-shlibdeps"
dpkg-deb -f "$(deb libtalvixf-dev)" Depends | grep -q "libtalvixf1 (= $version)" ||
  fail "libtalvixf-dev does not depend on libtalvixf1"
dpkg-deb -f "$(deb libtalvixf1)" Depends | grep -q 'libc6' || fail "libtalvixf1 has no dependencies"
dpkg-deb --ctrl-tarfile "$(deb libtalvixf1)" | tar -xO ./shlibs | grep -q "^libtalvixf 1 libtalvixf1" ||
  fail "libtalvixf1 has no shlibs file"

# The tool runs from the unpacked packages, finding the library beside it.
unpacked=$work/unpacked
for name in libtalvixf1 talvix; do dpkg-deb -x "$(deb "$name")" "$unpacked"; done
out=$(env -u LD_LIBRARY_PATH "$unpacked/usr/bin/talvix" extract 1 2 'aaa,www,ddd')
[ "$out" = "$(printf '0\nwww')" ] || fail "talvix from the packages printed '$out'"
if out=$("$unpacked/usr/bin/talvix" --version 2>/dev/null); then
  grep -q "$version" <<<"$out" || fail "talvix --version printed '$out', not $version"
fi
echo "ok   cpack -G DEB: ${names[*]}, with their dependencies; the tool runs from them"

# ---- add_subdirectory ------------------------------------------------------------
cmake -S "$here/subproject" -B "$work/sub" "${generator[@]}" -DTALVIXF_SOURCE_DIR="$source" \
  >"$work/sub.log" 2>&1 || { cat "$work/sub.log"; fail "configure the add_subdirectory consumer"; }
cmake --build "$work/sub" --target hello -j "$jobs" >>"$work/sub.log" 2>&1 ||
  { cat "$work/sub.log"; fail "build the add_subdirectory consumer"; }
[ "$("$work/sub/hello")" = "www" ] || fail "the add_subdirectory consumer"
echo "ok   add_subdirectory: talvixf::talvixf, and no tests, benchmarks or program of ours"
