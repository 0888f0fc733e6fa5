#!/usr/bin/env bash
# Checks that the program's sources convert text to and from the toolkit's strings only through
# the text edge (foundation/text/text_edge*): no wxString UTF-8 or code-page conversion, and no
# locale-dependent one, anywhere else in product code. Prints each use and exits 1 if there is any.
# Tests, benchmarks and fuzz targets are free.
set -euo pipefail
ROOT="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
cd "$ROOT"

conversions='FromUTF8|ToUTF8|utf8_str|utf8_string|wxConvUTF8|wxCSConv|mb_str|ToStdString'
conversions+='|wxConvLibc|wxConvCurrent|wxConvLocal|wxConvFile|From8BitData|To8BitData'

# The platform layer sits below the edge and takes display text only: its windows convert in one
# file, on which the edge's own display-text conversion builds.
allowed='^platform/display_text_ui\.cpp:'

# Implicit char* <-> wxString conversions go through the process locale; the UI build forbids them.
if ! grep -qE '^ *target_compile_definitions\(qx_wx .*\bwxNO_IMPLICIT_WXSTRING_ENCODING\)' \
    cmake/QxTargets.cmake; then
    echo "cmake/QxTargets.cmake: the UI build lacks wxNO_IMPLICIT_WXSTRING_ENCODING"
    exit 1
fi

uses=$(git grep --untracked -n -E "\\b($conversions)\\b" -- \
    'app/*' 'database/*' 'editing/*' 'exchange/*' 'foundation/*' 'output/*' 'platform/*' \
    'program/*' 'resources/*' 'styles/*' ':!foundation/text/text_edge*' |
    grep -E -v "$allowed" || true)
if [ -n "$uses" ]; then
    printf '%s\n' "$uses"
    echo "$(printf '%s\n' "$uses" | wc -l) text conversion(s) outside the text edge"
    exit 1
fi
echo "text edge: clean"
