#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it from the checkout.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target vexmoor
exec ./build/vexmoor "$@"
