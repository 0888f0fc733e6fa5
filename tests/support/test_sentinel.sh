#!/usr/bin/env bash
# The sentinel world every test runs in (cmake/QxTestWorld.cmake).
#   setup DIR: makes it afresh, empty;
#   check DIR: lists whatever the tests left in it (each test's own world inside its temporary
#              folder goes when the test ends) and fails when there is anything.
set -euo pipefail
mode=$1 dir=$2
case $mode in
setup)
  rm -rf "$dir"
  mkdir -p "$dir/home" "$dir/tmp" "$dir/work"
  mkdir -m 700 "$dir/run"
  ;;
check)
  left=$(cd "$dir" && find . -mindepth 2 | sort)
  if [[ -n $left ]]; then
    echo "Written outside the tests' own folders (in $dir):"
    echo "$left"
    exit 1
  fi
  echo "Nothing was written outside the tests' own folders."
  ;;
*)
  echo "usage: test_sentinel.sh setup|check DIR" >&2
  exit 2
  ;;
esac
