#!/usr/bin/env bash
# Runs clang's thread-safety analysis over the program's sources that use the attributes of
# platform/thread_annotations.h: every source that includes platform/mutex.h or
# platform/thread_annotations.h, itself or through its own header. Syntax only, with the
# build's own flags from its compile_commands.json, so it costs seconds, not a second build.
# Prints clang's findings and exits 1 if there is any.
# Usage: check-thread-safety.sh <build folder> [source folder]
set -euo pipefail
BUILD="$(cd "${1:?usage: check-thread-safety.sh <build folder> [source folder]}" && pwd)"
# Absolute, as the compile database names its files so.
ROOT="$(cd "${2:-$(dirname "${BASH_SOURCE[0]}")/..}" && pwd)"
CLANG="${QX_CLANG:-$(command -v clang++ || true)}"
if [ -z "$CLANG" ] || ! command -v jq >/dev/null; then
  echo "thread safety: needs clang++ and jq (scripts/install-deps.sh installs them)"
  exit 1
fi
DB="$BUILD/compile_commands.json"
if [ ! -f "$DB" ]; then
  echo "thread safety: $DB is missing: configure the build first"
  exit 1
fi
cd "$ROOT"

sources=()
while IFS= read -r file; do
  case "$file" in
    *.cpp) sources+=("$ROOT/$file") ;;
    *.h) if [ -f "${file%.h}.cpp" ]; then sources+=("$ROOT/${file%.h}.cpp"); fi ;;
  esac
done < <(git grep --untracked -l -E '#include "platform/(mutex|thread_annotations)\.h"' \
           -- '*.h' '*.cpp' ':!tests' ':!bench' ':!fuzz')
if [ ${#sources[@]} -eq 0 ]; then
  echo "thread safety: no source uses the attributes"
  exit 1
fi

# Each source's compile command, with GCC's output, warning and precompiled-header flags left
# out: clang cannot read GCC's precompiled headers, so a *_ui file includes what its header
# precompiles.
check() {
  local dir="$1" command="$2" args=() kept=() skip=0 arg
  eval "args=($command)"
  for arg in "${args[@]:1}"; do
    if [ "$skip" = 1 ]; then skip=0; continue; fi
    case "$arg" in
      -o) skip=1 ;;
      -c | -W*) ;;
      */cmake_pch.hxx) kept+=("wx/wx.h") ;;
      *) kept+=("$arg") ;;
    esac
  done
  (cd "$dir" && "$CLANG" "${kept[@]}" -fsyntax-only -Wthread-safety -Werror)
}

failed=0
checked=0
while IFS= read -r dir && IFS= read -r command; do
  checked=$((checked + 1))
  check "$dir" "$command" || failed=1
done < <(printf '%s\n' "${sources[@]}" | sort -u | jq -R . | jq -rs --slurpfile db "$DB" \
           '. as $wanted | $db[0][] | select(.file as $f | $wanted | index([$f])) |
            .directory, .command')
if [ "$checked" -eq 0 ]; then
  echo "thread safety: none of the sources is in $DB"
  exit 1
fi
if [ "$failed" = 1 ]; then
  echo "thread safety: clang found lock misuse (above)"
  exit 1
fi
echo "thread safety: $checked sources clean"
