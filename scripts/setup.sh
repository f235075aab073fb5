#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need.
# TELVIO_MAQUINA_DESCARTAVEL=1 (.ci/run sets it) is for a machine that only
# builds and tests: dpkg does not wait for each file to reach the disk and
# leaves out documentation and manual pages (so man-db has nothing to index),
# and apt fetches no translated package descriptions. On a machine someone
# keeps, a crash during the install could leave it half written.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
mapfile -t packages < <(grep -vE '^\s*(#|$)' "$here/packages.txt")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  apt_options=()
  if [ "${TELVIO_MAQUINA_DESCARTAVEL:-0}" = 1 ]; then
    apt_options=(-o Acquire::Languages=none -o DPkg::Options::=--force-unsafe-io
                 -o 'DPkg::Options::=--path-exclude=/usr/share/doc/*' -o 'DPkg::Options::=--path-exclude=/usr/share/man/*'
                 -o 'DPkg::Options::=--path-exclude=/usr/share/info/*')
  fi
  $sudo_cmd apt-get "${apt_options[@]}" update
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get "${apt_options[@]}" install -y --no-install-recommends "${missing[@]}"
fi
