#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every tracked source file (C++, CMake, shell, Python, and any script that starts with #!)
# carries the licence's SPDX identifier in its first three lines.
# Arguments: SOURCE_DIR.
set -uo pipefail
source=$1
tag='SPDX-License-Identifier: GPL-3.0-or-later'
if ! files=$(git -C "$source" ls-files 2>/dev/null); then
  echo "not a git checkout: no tracked files to check" >&2
  exit 77
fi
missing=()
while IFS= read -r f; do
  path=$source/$f
  [ -f "$path" ] && [ ! -L "$path" ] || continue
  case $f in
  *.cpp | *.h | *.hpp | *.cmake | *.sh | *.py | *.bash-completion | CMakeLists.txt | */CMakeLists.txt) ;;
  *) head -c 2 "$path" | grep -q '^#!' || continue ;;
  esac
  head -n 3 "$path" | grep -qF "$tag" || missing+=("$f")
done <<<"$files"
if ((${#missing[@]})); then
  printf 'no "%s" in the first lines of:\n' "$tag" >&2
  printf '  %s\n' "${missing[@]}" >&2
  exit 1
fi
echo "$(wc -l <<<"$files") tracked files looked at, every source file has its SPDX line"
