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
  local name=$1 start=$SECONDS status=0
  shift
  "$@" || status=$?
  echo "== $name: $((SECONDS - start)) s"
  return "$status"
}

stage "install" "$root/scripts/install-deps.sh"

# The window walks put the app in a real window: one Xvfb serves the whole
# run (its screen tall enough for the phone-shaped window at one pixel a
# point), named to the tests in VELTA_TEST_DISPLAY and stopped at the end.
start_display() {
  [ -n "${VELTA_TEST_DISPLAY:-}" ] && return
  local named
  named=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1024x1024x24 -nolisten tcp -noreset 3>"$named" >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
  for _ in $(seq 600); do
    [ -s "$named" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ ! -s "$named" ]; then
    echo "Xvfb did not start" >&2
    exit 1
  fi
  VELTA_TEST_DISPLAY=":$(head -n 1 "$named")"
  export VELTA_TEST_DISPLAY
  rm -f "$named"
  echo "== display: Xvfb on $VELTA_TEST_DISPLAY"
}
start_display
# Mesa's software GL, behind the window walks' renderer, gives each frame to
# a thread a core by default; on a busy machine a frame then waits until
# every one of them has been scheduled. Drawn on the calling thread, a walk
# on two loaded cores took 0.76 of the time.
export LP_NUM_THREADS=${LP_NUM_THREADS:-0}

# The app's folders depend one way; an include against the order fails the
# run before anything is built.
python3 "$root/scripts/check-layers.py"

stage "sanitised build" "$root/scripts/build.sh" test

# The optimised build compiles while the sanitised tests run, at the lowest
# priority: the tests wait on servers, child programs and the display often
# enough to leave a tenth of the cores idle, and the build takes that time
# instead of queueing behind them. The tests keep the cores whenever they
# want them.
build_log="$root/build/release-build.log"
mkdir -p "$root/build"
build_start=$SECONDS
setsid nice -n 19 "$root/scripts/build.sh" release >"$build_log" 2>&1 &
build_pid=$!
trap 'kill -- "-$build_pid" 2>/dev/null || true; kill "${xvfb_pid:-}" 2>/dev/null || true' EXIT

# Reports name functions only when a test failed. Every process that loads
# fontconfig holds allocations the leak checker cannot follow (suppressed by
# module in tests/lsan.supp), and before it reaches the fontconfig frame the
# checker names the allocator's own frame in the test program: that starts
# llvm-symbolizer on the program, about a third of a processor-second each
# time, some 460 times a run (7 % of the stage). A failed test runs again
# with names in its report; the run fails either way.
symbolised=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export ASAN_OPTIONS=$symbolised:symbolize=0
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# One test more than there are cores: the walks wait on their child
# programs and the display, and once the optimised build is done nothing
# else would take that time.
# A test's time limit only catches a test that hangs: on a busy two-core
# machine the window walks took ten times what they take alone, past ten
# minutes, so the limit is half an hour.
test_limit=1800
if ! stage "sanitised tests" ctest --test-dir "$root/build/test" --output-on-failure --parallel "$((jobs + 1))" --timeout "$test_limit" "$@"; then
  echo "== the failed sanitised tests again, their reports naming functions"
  ASAN_OPTIONS=$symbolised ctest --test-dir "$root/build/test" --output-on-failure --rerun-failed --timeout "$test_limit" || true
  exit 1
fi

waited=$SECONDS
if ! wait "$build_pid"; then
  cat "$build_log"
  echo "optimised build failed" >&2
  exit 1
fi
tail -n 3 "$build_log"
echo "== optimised build: $((SECONDS - build_start)) s from its start beside the sanitised tests, $((SECONDS - waited)) s after them"
# The optimised tests spend much of their time waiting on servers, child
# programs and the display; two tests a core keep the cores busy.
stage "optimised tests" ctest --test-dir "$root/build/release" --output-on-failure --parallel "$((jobs * 2))" --timeout "$test_limit" "$@"
