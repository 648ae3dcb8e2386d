#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (build/fuzz) and runs one
# of them, or each in turn, for a given number of seconds.
#   scripts/fuzz.sh TARGET SECONDS    e.g. scripts/fuzz.sh binary_plist 120
#   scripts/fuzz.sh all SECONDS
#   scripts/fuzz.sh list
# The saved inputs in tests/fuzz/corpus/<target>/ are the starting points,
# except regression-expanding-* (archives built to expand past the readers'
# limits, slow by design; CTest runs them); new inputs that reach more code
# collect in build/fuzz/corpus/<target>/.
# An input that crashes a target is kept in build/fuzz/crashes/<target>/
# and the script stops with status 1. VELTA_JOBS sets the compile jobs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir="$root/build/fuzz"
targets=()
for d in "$root"/tests/fuzz/corpus/*/; do targets+=("$(basename "$d")"); done

usage() { echo "usage: $0 TARGET|all SECONDS   (targets: ${targets[*]})" >&2; exit 2; }
[ $# -ge 1 ] || usage
if [ "$1" = list ]; then printf '%s\n' "${targets[@]}"; exit 0; fi
[ $# -eq 2 ] || usage
which=$1
seconds=$2

if [ ! -f "$dir/CMakeCache.txt" ]; then
  gen=()
  command -v ninja >/dev/null 2>&1 && gen=(-G Ninja)
  CC=clang CXX=clang++ cmake -S "$root" -B "$dir" "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELTA_TESTS=OFF -DVELTA_FUZZ=ON
fi
cmake --build "$dir" --parallel "${VELTA_JOBS:-$(nproc)}" --target velta_fuzzers

run() {
  local name=$1
  local program="$dir/tests/fuzz/fuzz_$name"
  [ -x "$program" ] || { echo "no fuzz target $name" >&2; exit 2; }
  mkdir -p "$dir/corpus/$name" "$dir/crashes/$name"
  rm -rf "$dir/seeds/$name"
  mkdir -p "$dir/seeds/$name"
  find "$root/tests/fuzz/corpus/$name" -maxdepth 1 -type f ! -name 'regression-expanding-*' \
    -exec cp {} "$dir/seeds/$name/" \;
  echo "== $name for ${seconds}s"
  "$program" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2560 -print_final_stats=1 \
    -artifact_prefix="$dir/crashes/$name/" "$dir/corpus/$name" "$dir/seeds/$name"
}

if [ "$which" = all ]; then
  for t in "${targets[@]}"; do run "$t"; done
else
  run "$which"
fi
