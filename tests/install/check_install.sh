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
echo "install: pkg-config and find_package consumers work"
