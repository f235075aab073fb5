#!/usr/bin/env bash
# Installs what is needed, builds the tests with AddressSanitizer and runs them
# all in a private D-Bus session with gnome-keyring; each window test starts a
# virtual X display of its own (scripts/with-display.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
build="$root/build-tests"
"$root/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTELVIO_ASAN=ON -DTELVIO_BUILD_TESTS=ON -DTELVIO_QML_CACHEGEN=OFF

# A home of its own: preferences, caches and the keyring start empty every run.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"; chmod 700 "$XDG_RUNTIME_DIR"
unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME DISPLAY

# The sanitizers print their own stacks: QtTest's handler would attach gdb to
# every abort, which takes longer than the report and says less. Leaks are
# checked as each program exits; scripts/lsan.supp names the system libraries
# whose own leaks are not ours. GCC 12's sanitizer runtime can take a thread's
# dynamic TLS block for one of an old glibc's and read a range that is not
# there, and the leak check's tracer then dies at exit with "Tracer caught
# signal 11" whatever the program did: intercept_tls_get_addr=0 keeps it from
# reading those blocks.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0" QTEST_DISABLE_STACK_DUMP=1
dbus-run-session -- "$root/scripts/with-keyring.sh" \
  ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 300
