#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every tracked C++ file follows the project's .clang-format. Arguments: SOURCE_DIR.
set -uo pipefail
source=$1
cd "$source" || exit 1
if ! files=$(git ls-files '*.cpp' '*.h' 2>/dev/null); then
  echo "not a git checkout: no tracked files to check" >&2
  exit 77
fi
unformatted=()
while IFS= read -r f; do
  [ -f "$f" ] || continue
  clang-format --style=file "$f" | cmp -s - "$f" || unformatted+=("$f")
done <<<"$files"
if ((${#unformatted[@]})); then
  echo "not formatted as .clang-format says (clang-format -i FILE formats one):" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi
echo "$(wc -l <<<"$files") C++ files looked at, every one formatted"
