#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build into a fresh prefix and builds a tiny C program against it,
# once through pkg-config and once through find_package.
set -eu
build=$1
here=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
libdir=$(find "$prefix" -name 'libtalvixf.so.1' -printf '%h\n' | head -n 1)
[ -n "$libdir" ] || { echo "libtalvixf.so.1 not installed"; exit 1; }
[ -L "$libdir/libtalvixf.so" ] || { echo "libtalvixf.so link missing"; exit 1; }
[ -f "$prefix/include/talvixf.h" ] || { echo "talvixf.h not installed"; exit 1; }

export PKG_CONFIG_PATH="$libdir/pkgconfig"
# shellcheck disable=SC2046
cc -Wall -Werror -o "$prefix/hello-pc" "$here/hello.c" $(pkg-config --cflags --libs talvixf)
[ "$(LD_LIBRARY_PATH=$libdir "$prefix/hello-pc")" = "www" ]

cmake -S "$here" -B "$prefix/consumer" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$prefix/consumer" >/dev/null
[ "$(LD_LIBRARY_PATH=$libdir "$prefix/consumer/hello")" = "www" ]

# The tool and its manual page: installed, rendered without a warning, with
# every function that the tool lists.
"$prefix/bin/talvix" --version >/dev/null || { echo "talvix not installed or not runnable"; exit 1; }
page="$prefix/share/man/man1/talvix.1"
[ -f "$page" ] || { echo "talvix.1 not installed"; exit 1; }
warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || { echo "talvix.1 warns: $warnings"; exit 1; }
rendered=$(MANWIDTH=80 man -l "$page" 2>/dev/null | col -b)
grep -q '^EXIT STATUS' <<<"$rendered" || { echo "talvix.1 renders no EXIT STATUS"; exit 1; }
for name in $("$prefix/bin/talvix" --help | grep -E '^  [a-z_][a-z0-9_]* {2,}' | awk '{print $1}'); do
  grep -q "^       $name" <<<"$rendered" || { echo "talvix.1 lacks $name"; exit 1; }
done
echo "install: pkg-config and find_package consumers work; talvix and talvix(1) installed"
