#!/usr/bin/env bash
# Configures and builds one of Velta's two builds:
#   scripts/build.sh app    optimised build of the app   (build/app)
#   scripts/build.sh test   sanitised build of the tests (build/test), with
#                           clang where it is installed: it compiles the
#                           tests in three quarters of GCC's time, and the
#                           optimised builds keep GCC, so both compilers
#                           check the code
#   scripts/build.sh release  optimised build of the tests (build/release):
#                           faults the sanitisers hide (a freed address
#                           reused, uninitialised values) show here
# VELTA_JOBS sets how many compile jobs run at once (default: every core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:-app}
shift || true
case "$kind" in
  app)  dir="$root/build/app";  flags=(-DCMAKE_BUILD_TYPE=Release -DVELTA_TESTS=OFF) ;;
  test) dir="$root/build/test"; flags=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DVELTA_SANITIZE=ON -DVELTA_TESTS=ON)
        if command -v clang++ >/dev/null 2>&1; then flags+=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++); fi ;;
  release) dir="$root/build/release"; flags=(-DCMAKE_BUILD_TYPE=Release -DVELTA_TESTS=ON) ;;
  bench) dir="$root/build/bench"; flags=(-DCMAKE_BUILD_TYPE=Release -DVELTA_TESTS=OFF -DVELTA_BENCH=ON) ;;
  *) echo "usage: $0 app|test|release|bench" >&2; exit 2 ;;
esac
gen=()
command -v ninja >/dev/null 2>&1 && gen=(-G Ninja)
if [ ! -f "$dir/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$dir" "${gen[@]}" "${flags[@]}"
fi
cmake --build "$dir" --parallel "${VELTA_JOBS:-$(nproc)}" "$@"
