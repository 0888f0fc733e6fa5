#!/usr/bin/env bash
# Checks the include layers of the program's sources:
#  - a folder includes nothing from a higher layer (editing, output and exchange are peers
#    and include none of each other);
#  - wxWidgets is included only by *_ui.h and *_ui.cpp files and by program/;
#  - a core file (not *_ui.*) includes no *_ui.h header;
#  - the storage engine (database/storage/) is included only inside database/, save by the
#    output passes that sort through temporary trees of their own;
#  - a window (*_ui file) reaches a database through its document: no GetDatabase() call;
#  - the rooms of a layer include each other without a loop. A room is a folder inside the
#    layer (foundation/text, database/index, ...) or a unit at the layer's root (a header with
#    its source: database/db_document.h and .cpp are database/db_document). A loop that cannot
#    be broken yet is listed in scripts/layer-loops.txt and tolerated while its rooms stay
#    within the listed ones; a listed loop that is gone must leave the list.
# Prints, for each layer, its back-up arrows (the includes that close a loop, found by putting
# the loop's rooms on floors) and the rooms that stand in loops; then each loop with its rooms
# and the include lines of its back-up arrows; then each breach. Exits 1 if there is any.
# Tests, benchmarks and fuzz targets are free.
set -euo pipefail
ROOT="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
cd "$ROOT"
KNOWN="$ROOT/scripts/layer-loops.txt"

past=0
while IFS= read -r hit; do
    [[ -z "$hit" ]] && continue
    echo "${hit%%:*}:$(cut -d: -f2 <<<"$hit"): a window reaches past the document (GetDatabase())"
    past=$((past + 1))
done < <(git grep --untracked -n -E '\bGetDatabase\(\)' -- '*_ui.h' '*_ui.cpp' \
             ':!tests/' ':!bench/' ':!fuzz/' || true)

git grep --untracked -n -E '^[[:space:]]*#[[:space:]]*include' -- '*.h' '*.cpp' '*.inc' |
awk -v bad="$past" -v loopList="$KNOWN" '
BEGIN {
    # Each line of the list: the rooms of one tolerated loop.
    while ((getline line < loopList) > 0) {
        sub(/#.*/, "", line)
        if (split(line, parts, " ") == 0) continue
        ++listed
        for (i in parts) allowed[listed, parts[i]] = 1
        listedText[listed] = line
    }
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
    if (dep == top) {
        from = RoomOf(file); to = RoomOf(target)
        if (from != to) {
            AddRoom(from); AddRoom(to)
            if (!((from, to) in arrow)) {
                arrow[from, to] = 1
                next_[from] = next_[from] SUBSEP to
            }
            lines[from, to] = lines[from, to] "\n      " file ":" num " -> " target
        }
    }
}
# A folder inside a layer is one room; a file at the root of a layer is a room with its namesakes
# (the header, its source and its inline part).
function RoomOf(path,    parts, n) {
    n = split(path, parts, "/")
    if (n > 2) return parts[1] "/" parts[2]
    sub(/\.(h|cpp|inc)$/, "", path)
    return path
}
function AddRoom(room) {
    if (room in known) return
    known[room] = 1
    order[++rooms] = room
}
# Tarjan: the strongly connected components; component[room] numbers them.
function Walk(v,    list, n, i, w) {
    seen[v] = ++counter; low[v] = counter
    stack[++depth] = v; stacked[v] = 1
    n = split(substr(next_[v], 2), list, SUBSEP)
    for (i = 1; i <= n; i++) {
        w = list[i]
        if (!(w in seen)) {
            Walk(w)
            if (low[w] < low[v]) low[v] = low[w]
        } else if ((w in stacked) && seen[w] < low[v]) low[v] = seen[w]
    }
    if (low[v] == seen[v]) {
        ++components
        do {
            w = stack[depth--]; delete stacked[w]; component[w] = components
        } while (w != v)
    }
}
# Puts the rooms of loop c on floors, top first (Eades, Lin and Smyth: rooms nothing left
# includes go up, rooms that include nothing left go down, else the room with most arrows out
# over arrows in goes up), and marks each arrow that runs from a lower room to a higher one.
function Floors(c,    left, i, j, a, b, top, bottom, up, down, best, score, found) {
    left = 0
    for (i = 1; i <= rooms; i++) if (component[order[i]] == c) { placed[order[i]] = 0; left++ }
    top = 0; bottom = rooms + 1
    while (left > 0) {
        found = 0
        for (i = 1; i <= rooms && !found; i++) {
            a = order[i]
            if (component[a] != c || placed[a]) continue
            up = 0; down = 0
            for (j = 1; j <= rooms; j++) {
                b = order[j]
                if (component[b] != c || placed[b] || b == a) continue
                if ((a, b) in arrow) down++
                if ((b, a) in arrow) up++
            }
            if (down == 0) { floor_[a] = --bottom; placed[a] = 1; left--; found = 1 }
            else if (up == 0) { floor_[a] = ++top; placed[a] = 1; left--; found = 1 }
        }
        if (found) continue
        best = ""
        for (i = 1; i <= rooms; i++) {
            a = order[i]
            if (component[a] != c || placed[a]) continue
            score = 0
            for (j = 1; j <= rooms; j++) {
                b = order[j]
                if (component[b] != c || placed[b] || b == a) continue
                if ((a, b) in arrow) score++
                if ((b, a) in arrow) score--
            }
            if (best == "" || score > bestScore) { best = a; bestScore = score }
        }
        floor_[best] = ++top; placed[best] = 1; left--
    }
    for (i = 1; i <= rooms; i++) for (j = 1; j <= rooms; j++) {
        a = order[i]; b = order[j]
        if (component[a] == c && component[b] == c && ((a, b) in arrow) && floor_[a] > floor_[b])
            backUp[a, b] = 1
    }
}
function LayerOf(room) { sub(/\/.*/, "", room); return room }
END {
    for (i = 1; i <= rooms; i++) if (!(order[i] in seen)) Walk(order[i])
    for (i = 1; i <= rooms; i++) size[component[order[i]]]++
    for (i = 1; i <= rooms; i++)
        if (size[component[order[i]]] > 1 && !(component[order[i]] in floored)) {
            floored[component[order[i]]] = 1
            Floors(component[order[i]])
        }
    for (k in backUp) { split(k, ab, SUBSEP); ups[LayerOf(ab[1])]++ }
    for (i = 1; i <= rooms; i++) {
        r = order[i]; c = component[r]
        if (size[c] < 2) continue
        inLoops[LayerOf(r)]++
        if (!(c in loopSeen)) { loopSeen[c] = 1; loops[LayerOf(r)]++ }
    }
    print "back-up arrows and rooms in loops, per layer:"
    split("platform resources foundation database styles editing output exchange app program",
          layers, " ")
    for (i = 1; i <= 10; i++)
        printf "  %-10s %3d back-up arrow(s), %3d room(s) in %d loop(s)\n", layers[i],
               ups[layers[i]] + 0, inLoops[layers[i]] + 0, loops[layers[i]] + 0
    for (i = 1; i <= rooms; i++) {
        c = component[order[i]]
        if (size[c] < 2 || (c in loopShown)) continue
        loopShown[c] = 1
        members = ""
        for (j = 1; j <= rooms; j++) if (component[order[j]] == c) members = members " " order[j]
        tolerated = 0
        for (k = 1; k <= listed && !tolerated; k++) {
            tolerated = k
            for (j = 1; j <= rooms; j++)
                if (component[order[j]] == c && !((k, order[j]) in allowed)) tolerated = 0
        }
        if (tolerated) stillThere[tolerated] = 1
        print (tolerated ? "a listed loop of " : "a loop of ") size[c] " rooms in " \
              LayerOf(order[i]) ":" members
        for (j = 1; j <= rooms; j++) {
            a = order[j]
            if (component[a] != c) continue
            for (m = 1; m <= rooms; m++)
                if (((a, order[m]) in backUp))
                    print "    back up: " a " -> " order[m] ":" lines[a, order[m]]
        }
        if (!tolerated) bad++
    }
    for (k = 1; k <= listed; k++) if (!(k in stillThere)) {
        print "a listed loop is gone; take it out of scripts/layer-loops.txt:" listedText[k]
        bad++
    }
    if (bad) { print bad " breach(es) of the layers"; exit 1 }
    printf "layers: clean"
    if (listed) printf " but for %d listed loop(s)", listed
    print ""
}'
