#!/usr/bin/env bash
# Installs what is needed, builds, and starts Veltaro on the plan given (or the sample plan).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh
plan="${1:-}"
if [ -x build/bin/veltaro ]; then
  if [ -z "$plan" ] && [ -f "build/share/veltaro/Qvo Moda.vtx" ]; then
    plan="build/share/veltaro/Qvo Moda.vtx"
  fi
  exec build/bin/veltaro ${plan:+"$plan"}
fi
# Until the desktop program exists: describe the plan, or a new one from the template.
if [ -z "$plan" ]; then
  plan="$(mktemp -d)/Nuevo plan.vtx"
  build/bin/veltaro-cli new "$plan"
fi
exec build/bin/veltaro-cli info "$plan"
