#!/usr/bin/env bash
# Builds and starts the local back end (devtools/velta-backend) on the
# generated sample content, for running the app against it:
#   scripts/run-backend.sh [--port N] [--content DIR] [--host ADDRESS]
#                          [--hostile-templates] [--fail-templates STATUS]
# The port defaults to 8090 (--port 0 takes a free one); the content to the
# optimised build's backend-content folder. Ctrl+C stops it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" app --target velta-backend
args=("$@")
case " $* " in
  *" --port "*) ;;
  *) args=(--port 8090 "${args[@]}") ;;
esac
exec "$root/build/app/devtools/velta-backend" "${args[@]}"
