#!/usr/bin/env bash
# Installs what is missing, builds the optimised app and starts velta.
# Arguments go to velta (for example --headless --screenshot shot.png).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" app
exec "$root/build/app/app/velta" "$@"
