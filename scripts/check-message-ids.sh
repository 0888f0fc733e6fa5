#!/usr/bin/env bash
# Checks that the string table's ids have one name each, beside the table:
#  - no product file outside resources/ defines a constant whose value is an id of the table
#    (resources/strings_*.inc), save the framework's own names below resources
#    (platform/framework_messages.h, platform/docview/file_commands.h) and the few constants
#    listed below whose value only happens to equal an id;
#  - within the message headers (resources/strings_*.h and platform/framework_messages.h) every
#    name has a text in the table, no number has two names and no name two numbers;
#  - within the command headers (resources/command_ids.h, platform/docview/file_commands.h) no
#    command number has two names.
# Prints each breach and exits 1 if there is any. Tests, benchmarks and fuzz targets are free.
set -euo pipefail
ROOT="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
cd "$ROOT"

# file:name of constants let be: a buffer size that equals an id, and the editor component's own
# command names (foundation/editor), which keep theirs until that component is reached.
not_ids='styles/output_style.cpp:kArchiveBufferSize foundation/editor/undo_manager.h:kUndoCommandId'
for name in kCopy kCut kFind kPaste kReplace kUndo; do
    not_ids+=" foundation/editor/edit_commands.h:$name"
done

{
    # The table's ids, one line each: "id <number>".
    git grep --untracked -h -o -E '^\{[0-9]+,' -- 'resources/strings_*.inc' | tr -d '{,' |
        sed 's/^/id /'
    # Every constant defined with a number: "def <file> <line> <name> <number>".
    git grep --untracked -n -P \
        '^\s*(inline\s+)?(static\s+)?constexpr\s+(unsigned|int|uint32_t|std::uint32_t)\s+\w+\s*=\s*\d+\s*;' \
        -- '*.h' '*.cpp' ':!tests/' ':!bench/' ':!fuzz/' |
        sed -E 's/^([^:]+):([0-9]+):.*constexpr\s+[a-z:_0-9]+\s+(\w+)\s*=\s*([0-9]+).*/def \1 \2 \3 \4/'
} | awk -v allowed="$not_ids" '
BEGIN {
    n = split(allowed, list, " ")
    for (i = 1; i <= n; i++) notId[list[i]] = 1
    home["platform/framework_messages.h"] = 1
    home["platform/docview/file_commands.h"] = 1
    bad = 0
}
$1 == "id" { table[$2] = 1; next }
$1 == "def" { file[NR] = $2; line[NR] = $3; name[NR] = $4; num[NR] = $5; next }
END {
    for (r in file) {
        f = file[r]
        if (f != "resources/command_ids.h" && f != "platform/docview/file_commands.h") continue
        v = num[r] + 0
        if ((v "") in commandName && commandName[v ""] != name[r]) {
            print f ":" line[r] ": command " v " has two names, " commandName[v ""] " and " name[r]
            bad++
        }
        commandName[v ""] = name[r]
    }
    for (r in file) {
        f = file[r]; v = num[r] + 0
        named = (f ~ /^resources\/strings_[a-z_]+\.h$/ || f == "platform/framework_messages.h")
        if (!((v "") in table)) {
            if (named) { print f ":" line[r] ": " name[r] " = " v " has no text in the table"; bad++ }
            continue
        }
        if (named) {
            if ((v "") in nameOf && nameOf[v ""] != name[r]) {
                print f ":" line[r] ": " v " has two names, " nameOf[v ""] " and " name[r]; bad++
            }
            if (name[r] in numOf && numOf[name[r]] != v) {
                print f ":" line[r] ": " name[r] " names two numbers, " numOf[name[r]] " and " v; bad++
            }
            nameOf[v ""] = name[r]; numOf[name[r]] = v
            continue
        }
        if (f ~ /^resources\// || (f in home) || ((f ":" name[r]) in notId)) continue
        print f ":" line[r] ": " name[r] " = " v " copies a string table id; name it in resources/"
        bad++
    }
    if (bad) { print bad " breach(es) of the message ids"; exit 1 }
    print "message ids: clean"
}'
