#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The code as the checked-in .clang-format writes it: fails on any C or C++
# file of library/, cli/, tests/, bench/ and demo/ that the formatter would
# change. Data tables (window layouts, help texts, case tables) keep their
# shape between `clang-format off` and `clang-format on`.
set -euo pipefail
cd "$(dirname "$0")/../.."
. tools/setup.sh
install_packages clang-format

folders=(library cli tests bench demo)
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- "${folders[@]}" | grep -E '\.(c|cc|cpp|h)$')
else
  mapfile -t files < <(find "${folders[@]}" -type f \( -name '*.c' -o -name '*.cc' -o \
    -name '*.cpp' -o -name '*.h' \) | sort)
fi
report=$(mktemp)
trap 'rm -f "$report"' EXIT
if ! clang-format --dry-run -Werror "${files[@]}" 2>"$report"; then
  grep -E '^[^ ].*: (error|warning):' "$report" | cut -d: -f1 | sort -u |
    sed 's/^/not formatted: /' >&2
  echo "10-format: run clang-format -i on the files above" >&2
  exit 1
fi
echo "10-format: ${#files[@]} files as .clang-format writes them"
