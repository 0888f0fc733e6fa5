#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs one: scripts/fuzz.sh <name> [libFuzzer flags]
# e.g. scripts/fuzz.sh styled_string -max_total_time=60
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
BUILD_DIR="$ROOT/build-fuzz"
export CC=clang CXX=clang++
qx_build -DQX_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
name="${1:?name of a fuzz target (fuzz/fuzz_<name>.cpp)}"; shift
mkdir -p "$BUILD_DIR/corpus/$name"
# libFuzzer ends at once on a folder that does not exist: the seeds go only when there are some.
seeds=("$BUILD_DIR/corpus/$name")
[[ -d "$ROOT/fuzz/corpus/$name" ]] && seeds+=("$ROOT/fuzz/corpus/$name")
exec "$BUILD_DIR/fuzz/fuzz_$name" "${seeds[@]}" "$@"
