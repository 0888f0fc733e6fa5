# Shared by the build, run and test scripts: install what is missing, then configure and build.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${QX_BUILD_DIR:-$ROOT/build}"

bash "$ROOT/scripts/install-deps.sh"

# ccache must not refuse precompiled headers or files that embed the build time.
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
# Relative paths let worktrees of one repository share cached objects.
export CCACHE_BASEDIR="$ROOT"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"

# Configures with the given CMake options.
qx_configure() {
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja "$@" >/dev/null
}

# Builds the named targets and what they need.
qx_build_targets() {
  cmake --build "$BUILD_DIR" -j "${QX_JOBS:-$(nproc)}" --target "$@"
}

# Configures with the given CMake options and builds everything.
qx_build() {
  qx_configure "$@"
  cmake --build "$BUILD_DIR" -j "${QX_JOBS:-$(nproc)}"
}
