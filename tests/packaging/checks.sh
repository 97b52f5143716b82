# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers of the packaging tests: each failed check prints why and counts.
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# check DESCRIPTION COMMAND...: the command succeeds.
check() {
  local what=$1
  shift
  "$@" >/dev/null 2>"$work/check.err" || fail "$what: $(tr '\n' ' ' <"$work/check.err")"
}

# contains DESCRIPTION TEXT WORD...: every word occurs in the text.
contains() {
  local what=$1 text=$2 word
  shift 2
  for word in "$@"; do
    grep -qF -- "$word" <<<"$text" || fail "$what lacks '$word'"
  done
}

finish() {
  if ((failures)); then
    echo "$failures check(s) failed" >&2
    exit 1
  fi
  echo "all checks passed"
}
