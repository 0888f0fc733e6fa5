#!/usr/bin/env bash
# Installs what is missing, builds the program and what it ships (no tests, benchmarks or fuzz
# drivers), and starts it.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
qx_configure
qx_build_targets shipped
exec "$BUILD_DIR/quillex" "$@"
