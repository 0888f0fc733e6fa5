#!/usr/bin/env bash
# The program's automation objects end to end, on a session bus of the test's own: the bus
# starts the program hidden through its activation file, the command-line client adds 1,000
# records to a new database, reads the workforms, and leaves objects unreleased; the program
# frees them and ends. Needs a display (the program is a window program even when hidden).
# Usage: automation_program_test.sh QUILLEX QX-AUTOMATION QX-SEARCH
set -euo pipefail
quillex=$1 client=$2 search=$3
tmp=$(mktemp -d "${TMPDIR:-/tmp}/qx-automation-test.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
mkdir -m 700 "$tmp/run"
# A home, settings and a single-instance socket of the test's own: another program running on
# the machine never takes this one's files.
export HOME=$tmp XDG_DATA_HOME=$tmp/share XDG_CONFIG_HOME=$tmp/config QUILLEX_CONFIG_DIR=$tmp/config
export XDG_RUNTIME_DIR=$tmp/run
"$quillex" --write-desktop-files "$tmp/share" "$quillex"
grep -q -- "--automation" "$tmp/share/dbus-1/services/Quillex5.Server.service"

cat > "$tmp/inner.sh" <<'INNER'
set -euo pipefail
client=$1 search=$2 tmp=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
owned() {
  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.NameHasOwner Quillex5.Server | grep -q true
}
# Waits up to 20 s for the program to give up the name (it ends once no object is left).
wait_gone() {
  for _ in $(seq 200); do owned || return 0; sleep 0.1; done
  fail "the program still runs with no objects left"
}

owned && fail "the name is owned before any call"
out=$("$client" generate "$tmp/refs.qdt" 1000)
echo "$out"
[[ $out == "imported 1000, discarded 0, failed 0 in "* ]] || fail "generate: $out"
wait_gone
[[ $("$search" "$tmp/refs.qdt" "title = generated" | wc -l) == 1000 ]] || fail "not 1000 records"

"$client" workforms > "$tmp/workforms.txt" || fail "workforms"
grep -q "^default image: id -1, \"<Default>\"" "$tmp/workforms.txt" || fail "no default workform"
wait_gone

printf 'ID A12\n4 First title\n\n4 Second title\n20 1999\n\n' > "$tmp/records.txt"
out=$("$client" import "$tmp/small.qdt" --mark "$tmp/records.txt")
[[ $out == "imported 2, discarded 0, failed 0" ]] || fail "import: $out"
wait_gone
ids=$("$search" "$tmp/small.qdt" "title = first or title = second")
[[ $(wc -l <<< "$ids") == 2 && $(head -1 <<< "$ids") == A12 ]] || fail "ids of the import: $ids"

# A client that leaves without Release: its objects go, and with them the program.
"$client" hold "$tmp/held.qdt" | grep -q "^/Quillex5/obj/" || fail "hold"
wait_gone
status=0
"$client" workform 5 >/dev/null 2>&1 || status=$?
[[ $status == 0 ]] || fail "workform after a restart: $status"
wait_gone
echo "automation end to end: ok"
INNER
dbus-run-session -- bash "$tmp/inner.sh" "$client" "$search" "$tmp"
