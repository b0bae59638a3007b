#!/usr/bin/env bash
# A new user's first hour under a virtual display: starts the program on a copy of the sample
# plan, shows every node of the tree, changes a price, saves, closes and reopens the plan, and
# writes a picture of the window at every node into the folder given (default: first-hour/).
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-first-hour}"
mkdir -p "$out"
./scripts/build.sh >/dev/null
export VELTARO_SCREENSHOT_DIR="$(cd "$out" && pwd)"
export VELTARO_TEST_BIN="$PWD/build/bin"
xvfb-run -a -s "-screen 0 1600x1000x24" build/bin/tst_firsthour
echo "Pictures in $out/"
