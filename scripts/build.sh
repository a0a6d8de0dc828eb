#!/usr/bin/env bash
# Installs what is missing, then configures and builds the whole project into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
# ccache: paths relative to the source tree (so clones and worktrees share hits) and precompiled headers.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
