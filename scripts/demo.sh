#!/usr/bin/env bash
# Installs what is needed, builds the program and runs it against the local
# demo service.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
build="$root/build"
"$root/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTELVIO_BUILD_TESTS=OFF

log="$(mktemp)"
"$build/tools/demo-service/telvio-demo-service" >"$log" &
service_pid=$!
trap 'kill "$service_pid" 2>/dev/null || true; rm -f "$log"' EXIT
for _ in $(seq 100); do [ -s "$log" ] && break; sleep 0.1; done
url="$(head -n 1 "$log")"
[ -n "$url" ] || { echo "the demo service did not start" >&2; exit 1; }
echo "demo service at $url"
TELVIO_SERVICE_URL="$url" "$build/src/telvio" "$@"
