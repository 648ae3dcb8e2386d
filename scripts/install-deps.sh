#!/usr/bin/env bash
# Installs every Debian package Velta's build, app and tests need.
# The lists live in scripts/deps/*.txt (one package a line, # comments).
# Quick when everything is present: apt runs only for what is missing.
# Also makes a locale with a decimal comma (de_DE.UTF-8) when none is
# generated, so the tests that number formatting ignores it can run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

mapfile -t wanted < <(cat "$here"/deps/*.txt | sed 's/#.*//' | tr -s ' \t' '\n' | sed '/^$/d' | sort -u)
missing=()
for pkg in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$pkg")
done
sudo=""
need_root() {
  [ "$(id -u)" -eq 0 ] && return 0
  if command -v sudo >/dev/null 2>&1; then sudo="sudo"; else
    echo "Need root to $1" >&2; exit 1
  fi
}

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing ${#missing[@]} missing packages: ${missing[*]}"
  need_root "install: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

comma_locale=de_DE.UTF-8
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  echo "Generating the $comma_locale locale"
  need_root "generate the $comma_locale locale"
  $sudo localedef -i de_DE -c -f UTF-8 "$comma_locale"
fi
