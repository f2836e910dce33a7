#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows library: builds TALVIXF.DLL for 32-bit and 64-bit Windows,
# checks each file's exports, ordinals and imports, then runs the check
# program against each DLL under Wine.
#
# A build or check that fails fails the stage. Where Wine cannot run a DLL
# (Wine or its 32-bit half cannot be installed, or Wine does not start), that
# part is reported as SKIPPED with the reason and the stage ends with status
# 77: not passed, and not failed either.
set -euo pipefail
cd "$(dirname "$0")/../.."
. tools/setup.sh

root=$PWD
werror=${TALVIX_WERROR:-OFF}
skipped=()

skip() {
  echo "SKIPPED: $1"
  skipped+=("$1")
}

# ---- Build --------------------------------------------------------------------
install_packages g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-i686 \
  binutils-mingw-w64-x86-64 locales
bash tools/build-windows.sh -DTALVIX_WERROR="$werror"

# ---- Exports, ordinals and imports --------------------------------------------
# The .def file is the one written list of exports: every name in it must be
# exported, an upper-case name at its ordinal, a declared name at the address
# of the export it stands for, and nothing else; no name may carry a
# decoration. The DLL may import only from the system.
check_tables() {
  local arch=$1 dll=$2 format=$3
  local objdump=objdump
  command -v x86_64-w64-mingw32-objdump >/dev/null && objdump=x86_64-w64-mingw32-objdump
  [ "$arch" = x86 ] && command -v i686-w64-mingw32-objdump >/dev/null &&
    objdump=i686-w64-mingw32-objdump
  local dump
  dump=$("$objdump" -p "$dll")
  if ! "$objdump" -f "$dll" | grep -q "file format $format"; then
    echo "FAIL $dll: not of the format $format" >&2
    return 1
  fi
  awk -v dll="$dll" '
    FNR == NR {
      sub(/;.*/, "")
      if ($1 == "EXPORTS") { inside = 1; next }
      if (!inside || NF == 0) next
      if ($2 == "=") { alias[$1] = $3; listed[$1] = 1 }
      else if ($2 ~ /^@[0-9]+$/) { ordinal[$1] = substr($2, 2) + 0; listed[$1] = 1 }
      next
    }
    /^Export Address Table -- Ordinal Base/ { base = $NF + 0 }
    /^\[Ordinal\/Name Pointer\] Table/ { names = 1; next }
    names && /^[ \t]*\[ *[0-9]+\] / {
      line = $0
      sub(/^[ \t]*\[ */, "", line)
      index_ = line + 0
      sub(/^[0-9]+\] /, "", line)
      at[line] = index_ + base
      next
    }
    names && !/^[ \t]*\[/ { names = 0 }
    /^\t\[ *[0-9]+\] \+base\[ *[0-9]+\] [0-9a-f]+ Export RVA/ {
      o = $0
      sub(/.*\+base\[ */, "", o)
      rva_of[o + 0] = $(NF - 2)
    }
    END {
      bad = 0
      for (n in at) {
        if (!(n in listed)) { print "FAIL " dll ": unexpected export " n; bad = 1 }
        if (n ~ /@/) { print "FAIL " dll ": decorated export " n; bad = 1 }
      }
      for (n in ordinal) {
        if (!(n in at)) { print "FAIL " dll ": " n " is not exported"; bad = 1 }
        else if (at[n] != ordinal[n]) {
          print "FAIL " dll ": " n " at ordinal " at[n] ", not " ordinal[n]; bad = 1
        }
      }
      for (n in alias) {
        t = alias[n]
        if (!(n in at)) { print "FAIL " dll ": " n " is not exported"; bad = 1 }
        else if (!(t in ordinal)) { print "FAIL " dll ": " n " stands for no export"; bad = 1 }
        else if (rva_of[at[n]] == "" || rva_of[at[n]] != rva_of[ordinal[t]]) {
          print "FAIL " dll ": " n " is not the function " t; bad = 1
        }
      }
      if (!bad) {
        c = 0; for (n in ordinal) c++
        a = 0; for (n in alias) a++
        print "ok   " dll ": " c " exports at their ordinals, " a " declared names"
      }
      exit bad
    }' library/talvixf.def - <<<"$dump" || return 1

  local imports
  imports=$(awk '/DLL Name:/ {print $3}' <<<"$dump" | sort -u)
  local bad=0 name
  for name in $imports; do
    case "${name,,}" in
      kernel32.dll | msvcrt.dll) ;;
      *)
        echo "FAIL $dll imports $name, which is not part of the system"
        bad=1
        ;;
    esac
  done
  [ "$bad" = 0 ] && echo "ok   $dll imports only $(echo $imports)"
  return $bad
}

check_tables x86 build/windows/x86/bin/TALVIXF.DLL pei-i386
check_tables x64 build/windows/x64/bin/TALVIXF.DLL pei-x86-64

# ---- The release zip ----------------------------------------------------------
# build-windows.sh packs both DLLs, the Visual Basic modules, the Windows
# README and the licence. Each DLL must be stripped and carry a version
# resource; the texts must be those of the sources, with CR LF line ends.
release=$root/build/windows/release
check_release_zip() {
  local version zip
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/windows/x64/CMakeCache.txt)
  zip=build/windows/TALVIXF-$version-windows.zip
  [ -f "$zip" ] || { echo "FAIL $zip was not written"; return 1; }
  rm -rf "$release"
  python3 - "$zip" "$release" <<'PY' || return 1
import sys, zipfile

zip_name, folder = sys.argv[1], sys.argv[2]
expected = ["x86/TALVIXF.DLL", "x64/TALVIXF.DLL", "TALVIXF.bas", "TALVIXFHelpers.bas",
            "README-Windows.txt", "LICENSE"]
with zipfile.ZipFile(zip_name) as z:
    names = z.namelist()
    if sorted(names) != sorted(expected):
        print("FAIL %s holds %s" % (zip_name, ", ".join(names)))
        sys.exit(1)
    z.extractall(folder)
for name, source in [("TALVIXF.bas", "vb/TALVIXF.bas"), ("TALVIXFHelpers.bas",
                     "vb/TALVIXFHelpers.bas"), ("README-Windows.txt", "vb/README-Windows.txt"),
                     ("LICENSE", "LICENSE")]:
    packed = open(folder + "/" + name, "rb").read()
    text = open(source, "rb").read().replace(b"\r\n", b"\n")
    if packed.replace(b"\r\n", b"\n").lstrip(b"\xef\xbb\xbf") != text or b"\n" in packed.replace(b"\r\n", b""):
        print("FAIL %s in the zip is not %s with CR LF line ends" % (name, source))
        sys.exit(1)
print("ok   %s: %s" % (zip_name, ", ".join(expected)))
PY
  local arch dll objdump headers sections bad=0
  for arch in x86 x64; do
    dll=$release/$arch/TALVIXF.DLL
    objdump=x86_64-w64-mingw32-objdump
    [ "$arch" = x86 ] && objdump=i686-w64-mingw32-objdump
    cmp -s "$dll" "build/windows/$arch/bin/TALVIXF.DLL" ||
      { echo "FAIL $arch/TALVIXF.DLL of the zip is not the one built and tested"; bad=1; }
    headers=$("$objdump" -p "$dll")
    sections=$("$objdump" -h "$dll")
    if ! grep -q 'symbols stripped' <<<"$headers" || grep -q ' \.debug' <<<"$sections"; then
      echo "FAIL $arch/TALVIXF.DLL of the zip is not stripped"
      bad=1
    fi
    # A resource of type 16 (RT_VERSION) in the resource directory.
    if ! grep -Eq '^[0-9a-f]+   Entry: ID: 0x0*10,' <<<"$headers"; then
      echo "FAIL $arch/TALVIXF.DLL of the zip has no version resource"
      bad=1
    fi
  done
  [ "$bad" = 0 ] && echo "ok   both DLLs of the zip stripped, with a version resource"
  return $bad
}
check_release_zip

# ---- Wine ---------------------------------------------------------------------
# Another stage may be installing packages at this moment: the Wine install
# waits for the setup lock. The 32-bit half needs the i386 architecture.
wine_ready() {
  dpkg-query -W -f='${Status}\n' wine wine64 wine32:i386 2>/dev/null |
    grep -c '^install ok installed' | grep -qx 3
}

# The DLLs of the release zip as a Visual Basic program meets them, each in
# its folder of the unpacked zip: the version resource with the header's
# numbers, and the String and Byte forms of the declarations over EUC and
# EBCDIC bytes converted as in code page 932.
run_release_checks() {
  local arch loader log rc bad=0
  for arch in "${run_checks[@]}"; do
    loader=$loader32
    [ "$arch" = x64 ] && loader=$loader64
    cp "$root/build/windows/$arch/bin/release_check.exe" "$release/$arch/"
    log=$root/build/windows/$arch/release_check.log
    rc=0
    (cd "$release/$arch" && env "${locale_env[@]}" timeout 300 "$loader" release_check.exe) 2>&1 |
      tr -d '\r' >"$log" || rc=$?
    rm -f "$release/$arch/release_check.exe"
    grep -av '^ok ' "$log" || true
    if [ "$rc" = 0 ] && grep -aq ' checks passed, 0 failed$' "$log"; then
      echo "ok   release_check ($arch) under Wine: version resource, String and Byte forms"
    else
      echo "FAIL release_check ($arch) under Wine (build/windows/$arch/release_check.log)"
      bad=1
    fi
  done
  return $bad
}

install_wine() {
  wine_ready && return 0
  echo "setup: installing Wine" >&2
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    as_root dpkg --add-architecture i386 || true
  fi
  as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 update -qq ||
    true
  as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 \
    install -y -q --no-install-recommends wine wine64 wine32:i386 >&2 ||
    as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 \
      install -y -q --no-install-recommends wine wine64 >&2 || true
}
wine_ready || with_setup_lock install_wine

loader64=/usr/lib/wine/wine64
loader32=/usr/lib/wine/wine

run_checks=()
if [ -x "$loader64" ]; then
  run_checks+=(x64)
else
  skip "TALVIXF.DLL (x64) under Wine: wine64 is not installed"
fi
if [ -x "$loader32" ]; then
  run_checks+=(x86)
else
  skip "TALVIXF.DLL (x86) under Wine: wine32 (i386) is not installed"
fi

if [ ${#run_checks[@]} -gt 0 ]; then
  # A fresh prefix of our own, no window, no message, no add-on installer.
  export WINEPREFIX=$root/build/wine/prefix
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
  unset DISPLAY WAYLAND_DISPLAY
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  trap 'wineserver -k >/dev/null 2>&1 || true' EXIT

  # The callers' system speaks Shift-JIS: code page 932. Wine takes it from a
  # Japanese locale, built here into the build tree when the system lacks it.
  locale_env=()
  mkdir -p "$root/build/wine/locale"
  if locale -a 2>/dev/null | grep -qix 'ja_JP.utf-\?8'; then
    locale_env=(LC_ALL=ja_JP.UTF-8)
  elif localedef -i ja_JP -f UTF-8 "$root/build/wine/locale/ja_JP.UTF-8" >/dev/null 2>&1 ||
    [ -e "$root/build/wine/locale/ja_JP.UTF-8/LC_CTYPE" ]; then
    locale_env=(LOCPATH="$root/build/wine/locale" LC_ALL=ja_JP.UTF-8)
  else
    echo "note: no Japanese locale; the checks run in Wine's default code page" >&2
  fi

  echo "starting Wine in $WINEPREFIX"
  if ! env "${locale_env[@]}" timeout 300 wineboot -i >"$root/build/wine/wineboot.log" 2>&1; then
    for arch in "${run_checks[@]}"; do
      skip "TALVIXF.DLL ($arch) under Wine: Wine did not start (build/wine/wineboot.log)"
    done
    run_checks=()
  fi
  timeout 120 wineserver -w || true
  # One server for all the checks, kept until the end of the stage, so that no
  # check starts while a server of the one before is shutting down.
  env "${locale_env[@]}" wineserver -p || true

  failed=0
  for arch in "${run_checks[@]}"; do
    bin=$root/build/windows/$arch/bin
    loader=$loader32
    [ "$arch" = x64 ] && loader=$loader64
    # The DLL as callers bind and call it, once on each tier of its speed
    # paths (TALVIXF_SIMD reaches the DLL through Wine's environment; a tier
    # above the processor's runs as the processor's); then the file layer on
    # its own.
    for run in talvixf_check:none talvixf_check:sse2 talvixf_check:ssse3 talvixf_check:avx2 \
      sysfiles_check:; do
      program=${run%%:*}
      tier=${run#*:}
      name=$program${tier:+ ($tier)}
      log=$root/build/windows/$arch/$program${tier:+-$tier}.log
      # A check whose connection to the Wine server broke never ran: it runs
      # once more.
      for attempt in 1 2; do
        rc=0
        (cd "$bin" && env "${locale_env[@]}" ${tier:+TALVIXF_SIMD=$tier} timeout 300 "$loader" \
          "$program.exe") >"$log.raw" 2>&1 || rc=$?
        grep -aq '^wine client error' "$log.raw" || break
        echo "note: the Wine server went away during $name ($arch), attempt $attempt" >&2
        sleep 2
      done
      # The console of Windows ends its lines with CR LF.
      tr -d '\r' <"$log.raw" >"$log"
      rm -f "$log.raw"
      # Only what did not pass, and the summary; the whole report is in the log.
      grep -av '^ok ' "$log" || true
      if [ "$rc" = 0 ] && grep -aq ' checks passed, 0 failed$' "$log"; then
        echo "ok   $name ($arch) under Wine"
        while IFS= read -r line; do
          skip "$name ($arch): ${line#SKIPPED }"
        done < <(grep -a '^SKIPPED ' "$log" || true)
      else
        echo "FAIL $name ($arch) under Wine (status $rc; ${log#"$root"/})"
        failed=1
      fi
    done
  done
  run_release_checks || failed=1
  [ "$failed" = 0 ] || exit 1
fi

if [ ${#skipped[@]} -gt 0 ]; then
  echo "50-windows: SKIPPED in part: ${skipped[*]}"
  exit 77
fi
echo "50-windows: both DLLs built, checked and tested under Wine"
