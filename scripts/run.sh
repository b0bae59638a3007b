#!/usr/bin/env bash
# Installs what is needed, builds, and starts Veltaro on the plan given, else on the sample plan,
# else on a new plan from the template.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh
plan="${1:-}"
if [ -z "$plan" ] && [ -f "build/share/veltaro/Qvo Moda.vtx" ]; then
  plan="build/share/veltaro/Qvo Moda.vtx"
fi
if [ -n "$plan" ]; then
  exec build/bin/veltaro "$plan"
fi
exec build/bin/veltaro --nuevo
