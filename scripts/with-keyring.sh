#!/usr/bin/env bash
# Inside a D-Bus session: starts gnome-keyring's secret service with an
# unlocked login keyring, then runs the given command.
set -euo pipefail
eval "$(printf 'telvio-tests' | gnome-keyring-daemon --unlock --components=secrets)"
export GNOME_KEYRING_CONTROL
exec "$@"
