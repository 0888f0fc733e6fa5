#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (UI tests under Xvfb).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
start=$(date +%s)
qx_build
built=$(date +%s)
# One private X server for the UI tests; core tests do not need it but do not mind it.
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir "$BUILD_DIR" --output-on-failure --timeout 600 -j "${QX_JOBS:-$(nproc)}" "$@"
end=$(date +%s)
echo "build: $((built - start)) s, tests: $((end - built)) s"
