#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package with CPack from the build folder and checks its control fields and
# its contents with dpkg-deb, runs the packed corvane-cli, and has lintian check the package
# when it is installed: no error and no warning.
# Arguments: CPACK BUILD_DIR.
set -uo pipefail
cpack=$1 build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/checks.sh"

(cd "$build" && "$cpack" -G DEB -B "$work/out") >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log" >&2
  exit 1
}
deb=$(ls "$work"/out/corvane_*.deb 2>/dev/null)
[ -f "$deb" ] || {
  echo "no corvane_*.deb made:" >&2
  cat "$work/cpack.log" >&2
  exit 1
}

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = corvane ] || fail "Package is '$(field Package)'"
[[ $(field Version) == 3.11* ]] || fail "Version is '$(field Version)'"
[ "$(field Section)" = hamradio ] || fail "Section is '$(field Section)'"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is '$(field Architecture)'"
[[ $(field Maintainer) =~ ^.+\ \<.+@.+\>$ ]] || fail "Maintainer '$(field Maintainer)' is no name with an address"
description=$(field Description)
contains "Description" "$description" "QX40" "corvane-cli"
[ "$(wc -l <<<"$description")" -gt 2 ] || fail "Description has no long text"
[ "$(sed -n 1p <<<"$description")" != "$(sed -n 2p <<<"$description" | sed 's/^ //')" ] ||
  fail "Description repeats its summary"
depends=$(field Depends)
for package in libqt6core6 libqt6gui6 libqt6widgets6 libqt6sql6 libqt6sql6-sqlite libqt6serialport6 \
  libqt6network6; do
  grep -qE "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done
grep -q 'libqt6test6' <<<"$depends" && fail "Depends names Qt Test: $depends"

contents=$(dpkg-deb -c "$deb")
contains "the package" "$contents" ./usr/bin/corvane ./usr/bin/corvane-cli ./usr/bin/corvane-radio-sim \
  ./usr/share/applications/org.corvane.Corvane.desktop \
  ./usr/share/icons/hicolor/scalable/apps/org.corvane.Corvane.svg \
  ./usr/share/metainfo/org.corvane.Corvane.metainfo.xml ./usr/share/man/man1/corvane.1.gz \
  ./usr/share/man/man1/corvane-cli.1.gz ./usr/share/man/man1/corvane-radio-sim.1.gz \
  ./usr/share/bash-completion/completions/corvane-cli ./usr/share/doc/corvane/copyright \
  ./usr/share/doc/corvane/changelog.gz
grep -q 'tst_\|bench_\|fuzz_' <<<"$contents" && fail "the package holds test programs"

dpkg-deb -x "$deb" "$work/root" || fail "the package does not unpack"
"$work/root/usr/bin/corvane-cli" --data-dir "$work/data" new --name Packed --desc Deb >/dev/null ||
  fail "the packed corvane-cli does not run"

if command -v lintian >/dev/null; then
  # Errors and warnings fail; the information tags are shown.
  lintian --fail-on error,warning --display-info "$deb" >"$work/lintian.log" 2>&1 ||
    fail "lintian: $(grep -E '^[EW]: ' "$work/lintian.log" || cat "$work/lintian.log")"
  grep -E '^[EWI]: ' "$work/lintian.log"
else
  echo "lintian is not installed: the package was not checked by it"
fi

finish
