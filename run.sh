#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Options go to the game: try --help.
set -euo pipefail
project=$(dirname "$(readlink -f "$0")")

(
    cd "$project"
    tools/install-packages.sh
    [[ -f build/release/build.ninja ]] || cmake --preset release
    cmake --build --preset release --target playable
) >&2
exec "$project/build/release/ferrovane" "$@"
