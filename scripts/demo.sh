#!/usr/bin/env bash
# Installs what is missing, builds the program and runs the bundled demo scenario.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} > /dev/null
cmake --build "$build_dir" -j "$(nproc)" --target zorv
exec "$build_dir/zorv" demo "$@"
