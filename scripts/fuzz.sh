#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UBSan) and runs each
# for a while: `bash scripts/fuzz.sh 20` gives every target 20 seconds (the CI run);
# `bash scripts/fuzz.sh 3600` is the long run. Findings are written to build/fuzz/findings;
# copy each into tests/fuzz/corpus/<target>/ once mended, so every build replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
bash scripts/setup.sh
CC=clang CXX=clang++ cmake -S . -B build/fuzz -DVEXMOOR_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/fuzz -j"$(nproc)" --target $(cd tests/fuzz && ls fuzz_*.cpp | sed 's/\.cpp$//' | grep -v '^fuzz_support$')
mkdir -p build/fuzz/findings
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
status=0
for source in tests/fuzz/fuzz_*.cpp; do
  name=$(basename "$source" .cpp)
  [ "$name" = fuzz_support ] && continue
  work="build/fuzz/corpus/$name"
  mkdir -p "$work"
  seeds="tests/fuzz/corpus/$name"
  echo "== $name ($seconds s)"
  if ! build/fuzz/tests/fuzz/"$name" -max_total_time="$seconds" -print_final_stats=1 \
       -artifact_prefix="build/fuzz/findings/$name-" "$work" "$seeds" 2>build/fuzz/"$name".log; then
    tail -40 build/fuzz/"$name".log
    status=1
  fi
  grep -E 'stat::number_of_executed_units' build/fuzz/"$name".log || true
done
exit $status
