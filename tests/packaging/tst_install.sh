#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary prefix and uses what was installed: the files are where a
# desktop looks for them and valid, the programs run from there, and the bash completion
# completes the installed corvane-cli's commands and options.
# Arguments: CMAKE BUILD_DIR.
set -uo pipefail
cmake=$1 build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/checks.sh"

prefix=$work/prefix
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" || {
  cat "$work/install.log" >&2
  exit 1
}

files=(
  bin/corvane bin/corvane-cli bin/corvane-radio-sim
  share/applications/org.corvane.Corvane.desktop
  share/icons/hicolor/scalable/apps/org.corvane.Corvane.svg
  share/metainfo/org.corvane.Corvane.metainfo.xml
  share/man/man1/corvane.1.gz share/man/man1/corvane-cli.1.gz share/man/man1/corvane-radio-sim.1.gz
  share/bash-completion/completions/corvane-cli
  share/doc/corvane/copyright share/doc/corvane/changelog.gz share/doc/corvane/README.md
)
for f in "${files[@]}"; do
  [ -f "$prefix/$f" ] || fail "$f was not installed"
done
for f in bin/corvane bin/corvane-cli bin/corvane-radio-sim; do
  [ -x "$prefix/$f" ] || fail "$f is not executable"
done
# Nothing of the tests, benchmarks or fuzz drivers is installed.
extra=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort | comm -23 - <(printf '%s\n' "${files[@]}" | sort))
[ -z "$extra" ] || fail "installed files nobody asked for: $extra"

check "desktop entry" desktop-file-validate "$prefix/share/applications/org.corvane.Corvane.desktop"
check "AppStream metainfo" appstreamcli validate --no-net "$prefix/share/metainfo/org.corvane.Corvane.metainfo.xml"
check "icon is XML" python3 -c "import sys, xml.dom.minidom as m; m.parse(sys.argv[1])" \
  "$prefix/share/icons/hicolor/scalable/apps/org.corvane.Corvane.svg"
for page in corvane corvane-cli corvane-radio-sim; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "manual page $page.1.gz: $warnings"
done
copyright=$(cat "$prefix/share/doc/corvane/copyright")
contains "copyright" "$copyright" "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" \
  "License: GPL-3+" "/usr/share/common-licenses/GPL-3"
zcat "$prefix/share/doc/corvane/changelog.gz" | head -n 1 | grep -q "^corvane ($("$prefix/bin/corvane-cli" --version |
  cut -d' ' -f2)) " || fail "the changelog does not begin with this version"

# The installed programs, on a data directory of their own.
cli=$prefix/bin/corvane-cli
data=$work/data
[[ "$("$cli" --version)" =~ ^corvane-cli\ [0-9]+\.[0-9]+$ ]] || fail "corvane-cli --version does not print its name and version"
help=$("$cli" --help) || fail "corvane-cli --help failed"
contains "corvane-cli --help" "$help" "usage: corvane-cli" "build --setup ID --out FILE"
"$prefix/bin/corvane" --help >/dev/null || fail "corvane --help failed"
"$prefix/bin/corvane-radio-sim" --help >/dev/null || fail "corvane-radio-sim --help failed"
id=$("$cli" --data-dir "$data" new --name "Fire Brigade" --desc "Engine 1") || fail "new failed"
[ "$id" = 1 ] || fail "new printed '$id', not the ID 1"
listed=$("$cli" --data-dir "$data" list) || fail "list failed"
contains "list" "$listed" "Fire Brigade"
# A new setup has no band yet: its build fails and says so, and writes no file.
if "$cli" --data-dir "$data" build --setup 1 --out "$work/new.bin" 2>"$work/build.err"; then
  fail "the build of a setup without a band succeeded"
fi
[ -s "$work/build.err" ] || fail "the failed build said nothing"
[ ! -e "$work/new.bin" ] || fail "the failed build wrote a file"
sqlite3 "$data/qx40.mdb" "UPDATE List SET RadioType='VHF1', ChannelRaster=12.5, ChannelRangeMin=146,
  ChannelRangeMax=174, ToneSystem='CCIR', CCIRNom=100, CCIRExt=200, CCIRMin=700, CCIRMax=1300, ZVEINom=70,
  ZVEIExt=140, ZVEIMin=500, ZVEIMax=900, TxOn=100, TxOff=60, RegCallSeqMax=8, RegTimelagMin=100,
  RegTimelagMax=300, RegTimelagDec=500 WHERE ID=1; UPDATE Channels SET Rx=146025, Tx=146025 WHERE id=1;" ||
  fail "the setup could not be filled"
check "build" "$cli" --data-dir "$data" build --setup 1 --out "$work/fire.bin"
[ "$(stat -c %s "$work/fire.bin" 2>/dev/null)" = 512 ] || fail "the built image is not 512 bytes"
check "import" "$cli" --data-dir "$data" import --setup 1 --in "$work/fire.bin"

# The installed completion against the installed program.
complete_words() {
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _corvane_cli
    printf "%s\n" "${COMPREPLY[@]}"' _ "$prefix/share/bash-completion/completions/corvane-cli" "$cli" "$@"
}
contains "completion of a command" "$(complete_words "")" list new build write read-image probe-ext
contains "completion of 'wri'" "$(complete_words wri)" write write-image
[ -z "$(complete_words wri | grep -v '^write')" ] || fail "completion of 'wri' offers other commands"
contains "completion after --data-dir" "$(complete_words --data-dir "$data" "")" list
contains "completion of write's options" "$(complete_words write --)" --setup --ext --verify --port --baud --pulse \
  --no-power --log
contains "completion of a port" "$(complete_words write --port s)" sim sim:
ports=$(complete_words write --port "")
grep -q '[*?[]' <<<"$ports" && fail "completion of a port offers patterns: $ports"
for device in $(grep '^/dev/' <<<"$ports"); do
  [ -e "$device" ] || fail "completion of a port offers $device, which does not exist"
done
contains "completion of a file" "$(complete_words build --setup 1 --out "$work/fi")" "$work/fire.bin"
touch "$work/two words.bin"
[ "$(complete_words build --setup 1 --out "$work/two")" = "$work/two words.bin" ] ||
  fail "completion of a file name with a blank: $(complete_words build --setup 1 --out "$work/two")"
compared=$(cd "$work" && complete_words compare "")
contains "completion of compare's files" "$compared" fire.bin "two words.bin"
[ "$(complete_words images prune --)" = "--keep"$'\n'"--help" ] ||
  fail "completion of images prune: $(complete_words images prune -- | tr '\n' ' ')"

# Every command of the program's help, "  NAME SYNOPSIS", is completed with the options of its
# synopsis and no other (a subcommand, "images prune", with its own).
synopses=$(sed -n 's/^  \([a-z]\)/\1/p' <<<"$help")
[ -n "$synopses" ] || fail "no command found in the help"
while IFS= read -r synopsis; do
  name=$(grep -oE '^[a-z-]+( [a-z][a-z-]*)?( |$)' <<<"$synopsis")
  expected=$( (grep -o -- '--[a-z-]*' <<<"$synopsis"; echo --help) | sort -u)
  # shellcheck disable=SC2086
  offered=$(complete_words $name -- | sort -u)
  [ "$offered" = "$expected" ] || fail "completion of ${name% }'s options: $(tr '\n' ' ' <<<"$offered")"
done <<<"$synopses"

# The same in an interactive bash, where readline puts in what the completion offers: a folder
# gets its slash, a blank its backslash.
mkdir "$work/folder"
typed=$(python3 - "$prefix/share/bash-completion/completions/corvane-cli" "$cli" "$work" <<'PY'
import os, pty, select, sys, time

completion, cli, work = sys.argv[1:]
pid, fd = pty.fork()
if pid == 0:
    # By its name, as a user types it: the completion belongs to corvane-cli.
    os.environ["PATH"] = os.path.dirname(cli) + os.pathsep + os.environ["PATH"]
    os.environ["PS1"] = "$ "
    os.execvp("bash", ["bash", "--norc", "--noprofile", "-i"])


def screen(seconds=10.0, quiet=0.5):
    """What the terminal shows until it has been quiet for a moment."""
    text, deadline = b"", time.monotonic() + seconds
    while time.monotonic() < deadline:
        ready, _, _ = select.select([fd], [], [], quiet)
        if not ready:
            break
        try:
            text += os.read(fd, 4096)
        except OSError:
            break
    return text.decode(errors="replace")


os.write(fd, f"source '{completion}'; cd '{work}'\n".encode())
screen()
for typed in ("fol", "two"):
    os.write(fd, f"corvane-cli build --setup 1 --out {typed}\t".encode())
    print(screen().replace("\r", "").replace("\n", " "))
    os.write(fd, b"\x15")  # the line erased
    screen()
os.write(fd, b"exit\n")
PY
)
contains "completion of a folder and of a blank in bash" "$typed" "--out folder/" '--out two\ words.bin'

finish
