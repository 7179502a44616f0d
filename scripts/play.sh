#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
source "$root/scripts/lib.sh"
configure_preset release >/dev/null
cmake --build "$root/build/release" --target tavlo
exec "$root/build/release/tavlo"
