#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: with
# AddressSanitizer and UndefinedBehaviorSanitizer (build/test), and in the
# optimised build (build/release), where faults the sanitisers hide show.
# Arguments go to both CTest runs (for example -R Archive).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${VELTA_JOBS:-$(nproc)}
"$root/scripts/install-deps.sh"

# The app's folders depend one way; an include against the order fails the
# run before anything is built.
python3 "$root/scripts/check-layers.py"

"$root/scripts/build.sh" test
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
(cd "$root/build/test" && ctest --output-on-failure --parallel "$jobs" --timeout 600 "$@")

"$root/scripts/build.sh" release
(cd "$root/build/release" && ctest --output-on-failure --parallel "$jobs" --timeout 600 "$@")
