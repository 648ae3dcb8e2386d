#!/usr/bin/env bash
# Installs what is missing, builds Alertwing and its host, and runs one
# remote-notification payload through the plug-in.
#   scripts/run-alertwing.sh PAYLOAD.json [--budget SECONDS] [--container DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" app --target alertwing-host >/dev/null
exec "$root/build/app/extension/alertwing-host" "$@"
