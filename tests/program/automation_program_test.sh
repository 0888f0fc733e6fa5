#!/usr/bin/env bash
# The program's automation objects end to end, on a session bus of the test's own: the bus
# starts the program hidden through its activation file, the command-line client adds 1,000
# records to a new database, reads the workforms, and leaves objects unreleased; the program
# frees them and ends. Clients nobody here wrote (gdbus, dbus-send) get D-Bus errors with the
# program's message, another client's objects are out of their reach, no window ever appears,
# a script keeps its objects from line to line, and transfers started one after the other
# with no pause all succeed. Needs a display (the program is a window program even when hidden).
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
client=$1 search=$2 tmp=$3 quillex=$4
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
# The windows the X server shows (none while the program runs hidden, not even its splash).
viewable() {
  xwininfo -root -children | awk '/^ +0x/ {print $1}' | while read -r id; do
    xwininfo -id "$id" 2>/dev/null | grep -q "Map State: IsViewable" && echo "$id"
  done
}
dbus_error() { # expected error name, then the command
  local name=$1; shift
  local out
  if out=$("$@" 2>&1); then fail "no error from $*: $out"; fi
  grep -q "$name" <<< "$out" || fail "expected $name from $*: $out"
  echo "$out"
}

out=$(dbus_error InvalidArgs gdbus call --session --dest Quillex5.Server \
  --object-path /Quillex5/Factory --method Quillex5.Factory.Create Quillex5.NoSuchThing)
grep -q "There is no automation object Quillex5.NoSuchThing." <<< "$out" || fail "message: $out"
dbus_error UnknownMethod dbus-send --session --print-reply --dest=Quillex5.Server \
  /Quillex5/obj/999 Quillex5.IApplication.GetWorkformServer > /dev/null

# A script holds its objects from line to line; meanwhile another client cannot reach them.
( printf 'app = create Quillex5.IApplication\nimp = call app GetImportInterface %s\n' \
    "$tmp/script.qdt"; sleep 4; printf 'call imp BeginImport false true\ncall imp EndImport\n'
  printf 'release imp\nrelease app\n' ) | "$client" script > "$tmp/script.out" &
script_pid=$!
for _ in $(seq 100); do [[ $(wc -l < "$tmp/script.out") -ge 2 ]] && break; sleep 0.1; done
app=$(head -1 "$tmp/script.out")
[[ $app == /Quillex5/obj/* ]] || fail "script: $(cat "$tmp/script.out")"
dbus_error AccessDenied gdbus call --session --dest Quillex5.Server --object-path "$app" \
  --method Quillex5.IApplication.GetWorkformServer > /dev/null
[[ -z $(viewable) ]] || fail "a window is shown: $(viewable)"
wait "$script_pid" || fail "script: $(cat "$tmp/script.out")"
grep -q "^(true,)$" "$tmp/script.out" || fail "script: $(cat "$tmp/script.out")"
[[ -f $tmp/script.qdt ]] || fail "the script's database was not made"
wait_gone

# A failing call answers its reason; nothing shows on the screen.
printf 'PMID- 1\nTI  - First\nAU  - Smith J\n\nPMID- 2\nTI  - Second\n\n' > "$tmp/m.txt"
config=$(dirname "$quillex")/Config/Pubmed.cfg
out=$(dbus_error Quillex5.Error.Failed "$client" transfer "$tmp/m.txt" "$config" /no/such/folder/x.qdt)
grep -q "cannot be found" <<< "$out" || fail "reason: $out"
[[ -z $(viewable) ]] || fail "a window is shown: $(viewable)"
wait_gone

# One program after another, with no pause between: each client meets a whole program.
for i in $(seq 20); do
  "$client" transfer "$tmp/m.txt" "$config" "$tmp/twenty.qdt" > /dev/null || fail "transfer $i"
done
# The last program may still hold the database open until it ends.
wait_gone
[[ $("$search" "$tmp/twenty.qdt" "title = first" | wc -l) == 20 ]] || fail "not 20 transfers"
echo "automation end to end: ok"
INNER
dbus-run-session -- bash "$tmp/inner.sh" "$client" "$search" "$tmp" "$quillex"
