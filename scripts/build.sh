#!/usr/bin/env bash
# Configures and builds Veltaro in ./build (ccache keeps rebuilds short).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${VELTARO_CMAKE_ARGS:-}
cmake --build build --parallel "$(nproc)"
