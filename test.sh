#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every check and test.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")"

tools/install-packages.sh
tools/format.sh --check
tools/check-includes.sh
for preset in release asan; do
    cmake --preset $preset
    cmake --build --preset $preset --parallel "$(nproc)"
    ctest --preset $preset --parallel "$(nproc)"
done
