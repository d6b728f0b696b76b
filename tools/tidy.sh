#!/usr/bin/env bash
# Runs clang-tidy with the project's settings over src/, from the release build's compile commands.
# Our GCC warning flags are unknown to clang, so that one diagnostic is left out.
set -euo pipefail
cd "$(dirname "$0")/.."

[[ -f build/release/compile_commands.json ]] || cmake --preset release >/dev/null
exec run-clang-tidy-14 -p build/release -quiet -j "${JOBS:-$(nproc)}" \
    -extra-arg=-Wno-unknown-warning-option "$PWD/src/" "$@"
