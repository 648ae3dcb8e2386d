#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (build/fuzz) and runs one
# of them, or each in turn, for a given number of seconds.
#   scripts/fuzz.sh TARGET SECONDS    e.g. scripts/fuzz.sh binary_plist 120
#   scripts/fuzz.sh all SECONDS
#   scripts/fuzz.sh list
# Needs clang and its libFuzzer runtime: on Debian 12 the packages clang and
# libclang-rt-14-dev (scripts/deps/build.txt).
# The saved inputs in tests/fuzz/corpus/<target>/ are the starting points,
# except regression-expanding-* (archives built to expand past the readers'
# limits, slow by design; CTest runs them); new inputs that reach more code
# collect in build/fuzz/corpus/<target>/. Targets that read JSON may grow an
# input to 1 MiB, enough for answers nested hundreds of thousands deep.
# An input runs at most 60 s, a movie at most 30 s (and grows to 64 KiB).
# An input that crashes a target is kept in build/fuzz/crashes/<target>/ and
# the script ends with status 1; "all" runs every target first and then
# names the ones that crashed. VELTA_JOBS sets the compile jobs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir="$root/build/fuzz"
targets=()
for d in "$root"/tests/fuzz/corpus/*/; do targets+=("$(basename "$d")"); done
json_targets=" backend_answer store_answer template_answer service_answer settings_file song_answer handover_json "
# Movies: decoding stops early in the target, so an input that takes many
# seconds is a fault. Under the sanitizers a large table FFmpeg makes is
# slow (a 5 KB movie whose header asks for 117 MB, refused by FFmpeg right
# after, took 7 s on a busy machine, where ffprobe refuses it as fast as it
# opens a good movie), hence 30 s rather than a few.
movie_targets=" movie_file "

usage() { echo "usage: $0 TARGET|all SECONDS   (targets: ${targets[*]})" >&2; exit 2; }
[ $# -ge 1 ] || usage
if [ "$1" = list ]; then printf '%s\n' "${targets[@]}"; exit 0; fi
[ $# -eq 2 ] || usage
which=$1
seconds=$2

# clang must be able to link a libFuzzer program.
check_clang() {
  local probe
  probe=$(mktemp -d)
  echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$probe/probe.cpp"
  if ! command -v clang++ >/dev/null 2>&1 ||
     ! clang++ -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" >"$probe/log" 2>&1; then
    echo "fuzz.sh needs clang with libFuzzer: install the packages clang and libclang-rt-14-dev" >&2
    [ -s "$probe/log" ] && head -5 "$probe/log" >&2
    rm -rf "$probe"
    exit 2
  fi
  rm -rf "$probe"
}

if [ ! -f "$dir/CMakeCache.txt" ]; then
  check_clang
  gen=()
  command -v ninja >/dev/null 2>&1 && gen=(-G Ninja)
  CC=clang CXX=clang++ cmake -S "$root" -B "$dir" "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELTA_TESTS=OFF -DVELTA_FUZZ=ON
fi
cmake --build "$dir" --parallel "${VELTA_JOBS:-$(nproc)}" --target velta_fuzzers

# Leaks are checked as in the tests: fontconfig's own lasting state is not one.
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# Runs one target; its status is libFuzzer's (0: nothing found).
run() {
  local name=$1
  local program="$dir/tests/fuzz/fuzz_$name"
  [ -x "$program" ] || { echo "no fuzz target $name" >&2; return 2; }
  mkdir -p "$dir/corpus/$name" "$dir/crashes/$name"
  rm -rf "$dir/seeds/$name"
  mkdir -p "$dir/seeds/$name"
  find "$root/tests/fuzz/corpus/$name" -maxdepth 1 -type f ! -name 'regression-expanding-*' \
    -exec cp {} "$dir/seeds/$name/" \;
  local options=(-timeout=60)
  [[ "$json_targets" == *" $name "* ]] && options+=(-max_len=1048576)
  [[ "$movie_targets" == *" $name "* ]] && options+=(-timeout=30 -max_len=65536)
  echo "== $name for ${seconds}s"
  "$program" -max_total_time="$seconds" -rss_limit_mb=2560 -print_final_stats=1 "${options[@]}" \
    -artifact_prefix="$dir/crashes/$name/" "$dir/corpus/$name" "$dir/seeds/$name"
}

if [ "$which" = all ]; then
  failed=()
  for t in "${targets[@]}"; do run "$t" || failed+=("$t"); done
  if [ ${#failed[@]} -gt 0 ]; then
    echo "== found something: ${failed[*]} (inputs in $dir/crashes/)" >&2
    exit 1
  fi
  echo "== nothing found"
else
  run "$which"
fi
