#!/usr/bin/env bash
# Checks the include layers of the program's sources:
#  - a folder includes nothing from a higher layer (editing, output and exchange are peers
#    and include none of each other);
#  - wxWidgets is included only by *_ui.h and *_ui.cpp files and by program/;
#  - a core file (not *_ui.*) includes no *_ui.h header;
#  - the storage engine (database/storage/) is included only inside database/, save by the
#    output passes that sort through temporary trees of their own;
#  - a window (*_ui file) reaches a database through its document: no GetDatabase() call;
#  - the folders inside a layer (foundation/text, foundation/files, ...) include each other
#    without a loop; a layer's root files are its base and are not counted. A loop is printed
#    with the include lines that close it.
# Prints each breach and exits 1 if there is any. Tests, benchmarks and fuzz targets are free.
set -euo pipefail
ROOT="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
cd "$ROOT"

past=0
while IFS= read -r hit; do
    [[ -z "$hit" ]] && continue
    echo "${hit%%:*}:$(cut -d: -f2 <<<"$hit"): a window reaches past the document (GetDatabase())"
    past=$((past + 1))
done < <(git grep --untracked -n -E '\bGetDatabase\(\)' -- '*_ui.h' '*_ui.cpp' \
             ':!tests/' ':!bench/' ':!fuzz/' || true)

git grep --untracked -n -E '^[[:space:]]*#[[:space:]]*include' -- '*.h' '*.cpp' '*.inc' |
awk -v bad="$past" '
BEGIN {
    split("platform=0 resources=1 foundation=2 database=3 styles=4 editing=5 output=5 " \
          "exchange=5 app=6 program=7", pairs, " ")
    for (i in pairs) { split(pairs[i], kv, "="); rank[kv[1]] = kv[2] }
    split("output/citations/reference_list_sort.h output/citations/reference_list_sort.cpp " \
          "output/subject/subject_index.h output/subject/subject_bibliography_pass.h",
          trees, " ")
    for (i in trees) sortTrees[trees[i]] = 1
}
{
    file = $0; sub(/:.*/, "", file)
    rest = substr($0, length(file) + 2)
    num = rest; sub(/:.*/, "", num)
    inc = substr(rest, length(num) + 2)
    top = file; sub(/\/.*/, "", top)
    if (!(top in rank)) next
    ui = (file ~ /_ui\.(h|cpp)$/ || top == "program")
    if (inc ~ /<wx\//) {
        if (!ui) { print file ":" num ": wxWidgets outside a *_ui file"; bad++ }
        next
    }
    if (!match(inc, /"[^"]+"/)) next
    target = substr(inc, RSTART + 1, RLENGTH - 2)
    dep = target; sub(/\/.*/, "", dep)
    if (!(dep in rank)) next
    if (dep != top && rank[dep] >= rank[top]) {
        print file ":" num ": " top " includes " target " from layer " dep; bad++
    }
    if (target ~ /_ui\.h$/ && !ui) { print file ":" num ": core file includes UI header " target; bad++ }
    if (target ~ /^database\/storage\// && top != "database" && !(file in sortTrees)) {
        print file ":" num ": " top " includes the storage engine " target; bad++
    }
    if (dep == top && split(file, fp, "/") > 2 && split(target, tp, "/") > 2 && fp[2] != tp[2]) {
        from = top "/" fp[2]; to = top "/" tp[2]
        folder[from] = 1; folder[to] = 1
        if (!((from, to) in reach)) reach[from, to] = 1
        lines[from, to] = lines[from, to] "\n    " file ":" num " -> " target
    }
}
END {
    # Which folder reaches which (transitive closure; a layer has a few dozen folders).
    for (k in folder) for (i in folder) if ((i, k) in reach) for (j in folder)
        if ((k, j) in reach) reach[i, j] = 1
    for (a in folder) {
        if (a in shown || !((a, a) in reach)) continue
        loop = ""
        for (b in folder) if ((a, b) in reach && (b, a) in reach) { loop = loop " " b; shown[b] = 1 }
        print "a loop between the folders" loop ":"
        for (b in folder) if (b in shown && (a, b) in reach && (b, a) in reach)
            for (c in folder) if ((b, c) in lines && (a, c) in reach && (c, a) in reach)
                print "  " b " -> " c ":" lines[b, c]
        bad++
    }
    if (bad) { print bad " breach(es) of the layers"; exit 1 }
    print "layers: clean"
}'
