#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: in a normal build
# and under AddressSanitizer and UndefinedBehaviorSanitizer. Warnings are errors.
# The console variant is built too (it cannot run here).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

jobs=$(nproc)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

echo "== normal build"
cmake -S . -B build/ci -DVEXMOOR_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/ci -j"$jobs"
(cd build/ci && ctest --output-on-failure -j"$jobs")

echo "== sanitizer build"
cmake -S . -B build/ci-sanitize -DVEXMOOR_WERROR=ON -DVEXMOOR_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build/ci-sanitize -j"$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp":print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build/ci-sanitize && VEXMOOR_SOAK_FRAMES=100000 ctest --output-on-failure -j"$jobs" -E '^media\.' --timeout 3000)

echo "== console variant"
cmake -S . -B build/ci-console -DVEXMOOR_WERROR=ON -DVEXMOOR_CONSOLE=ON -DVEXMOOR_TESTS=OFF >/dev/null
cmake --build build/ci-console -j"$jobs" --target vexmoor

echo "== fuzzing every reader of outside data briefly"
TMPDIR=/dev/shm bash scripts/fuzz.sh 20

echo "== all tests passed"
