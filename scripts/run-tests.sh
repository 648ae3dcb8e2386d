#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: with
# AddressSanitizer and UndefinedBehaviorSanitizer (build/test), and in the
# optimised build (build/release), where faults the sanitisers hide show.
# Arguments go to both CTest runs (for example -R Archive). Each stage
# reports how long it took, so a slow stage shows in the CI log.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${VELTA_JOBS:-$(nproc)}

stage() {
  local name=$1 start=$SECONDS
  shift
  "$@"
  echo "== $name: $((SECONDS - start)) s"
}

stage "install" "$root/scripts/install-deps.sh"

# The app's folders depend one way; an include against the order fails the
# run before anything is built.
python3 "$root/scripts/check-layers.py"

stage "sanitised build" "$root/scripts/build.sh" test
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
stage "sanitised tests" ctest --test-dir "$root/build/test" --output-on-failure --parallel "$jobs" --timeout 600 "$@"

stage "optimised build" "$root/scripts/build.sh" release
stage "optimised tests" ctest --test-dir "$root/build/release" --output-on-failure --parallel "$jobs" --timeout 600 "$@"
