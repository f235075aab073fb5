#!/usr/bin/env bash
# Installs what is needed, builds the program and runs it against the local
# demo service. TELVIO_DEMO_ATUALIZACAO=opcional|obrigatoria also offers a
# signed update: a demo key pair is made once in the build folder and its
# public half becomes the build's update key.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
build="$root/build"
extra=()
service_args=()
if [ -n "${TELVIO_DEMO_ATUALIZACAO:-}" ]; then
  mkdir -p "$build"
  key="$build/demo-update-key.pem"
  [ -s "$key" ] || (umask 077 && openssl genpkey -algorithm ed25519 -out "$key")
  extra=(-DTELVIO_UPDATE_PUBLIC_KEY="$(openssl pkey -in "$key" -pubout -outform DER | tail -c 32 | base64)")
  service_args=(--update-key "$key")
fi
"$root/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTELVIO_BUILD_TESTS=OFF "${extra[@]}"

log="$(mktemp)"
"$build/tools/demo-service/telvio-demo-service" "${service_args[@]}" >"$log" &
service_pid=$!
trap 'kill "$service_pid" 2>/dev/null || true; rm -f "$log"' EXIT
lines=1
[ -n "${TELVIO_DEMO_ATUALIZACAO:-}" ] && lines=2
# The first start also makes the demo's film with ffmpeg (kept in the build folder).
for _ in $(seq 1200); do [ "$(wc -l <"$log")" -ge "$lines" ] && break; kill -0 "$service_pid" 2>/dev/null || break; sleep 0.1; done
url="$(sed -n 1p "$log")"
[ -n "$url" ] || { echo "the demo service did not start" >&2; exit 1; }
echo "demo service at $url"
certificate="$(sed -n 2p "$log")"
if [ -n "$certificate" ]; then
  export TELVIO_CERTIFICADO_LOCAL="$certificate"
  padrao="the application-data folder's instalador-simulado.jsonl"
  echo "the installer is recorded, not run, in ${TELVIO_REGISTRO_INSTALADOR:-$padrao}"
fi
TELVIO_SERVICE_URL="$url" "$build/src/telvio" "$@"
