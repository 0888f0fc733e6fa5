#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
qx_build
exec "$BUILD_DIR/quillex" "$@"
