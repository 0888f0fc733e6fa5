#!/usr/bin/env bash
# Formats every C++ source of the tree with the repository's .clang-format.
#   scripts/format.sh           rewrite files in place
#   scripts/format.sh --check   change nothing; list drifting files and exit 1 if there are any
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
CLANG_FORMAT="${CLANG_FORMAT:-clang-format}"
command -v "$CLANG_FORMAT" >/dev/null || { echo "format: $CLANG_FORMAT is not installed"; exit 1; }

# Tracked files plus new ones not yet added; build trees and ignored files stay out.
mapfile -t files < <(git ls-files --cached --others --exclude-standard -- \
  '*.h' '*.cpp' | while read -r f; do [ -f "$f" ] && echo "$f"; done)

if [ "${1:-}" = "--check" ]; then
  mapfile -t drift < <(printf '%s\n' "${files[@]}" |
    xargs -P "$(nproc)" -n 20 "$CLANG_FORMAT" --dry-run -Werror 2>&1 |
    grep -oE '^[^:]+\.(h|cpp):[0-9]+:[0-9]+: error' | cut -d: -f1 | sort -u || true)
  if [ ${#drift[@]} -ne 0 ]; then
    echo "Not formatted (run scripts/format.sh):"
    printf '  %s\n' "${drift[@]}"
    exit 1
  fi
  echo "format: ${#files[@]} files clean"
else
  printf '%s\n' "${files[@]}" | xargs -P "$(nproc)" -n 20 "$CLANG_FORMAT" -i
fi
