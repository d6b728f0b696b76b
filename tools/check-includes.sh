#!/usr/bin/env bash
# Fails when a source folder includes one that it must not know.
set -euo pipefail
cd "$(dirname "$0")/../src"

status=0
may_include() {
    local folder=$1 allowed
    allowed=$(IFS='|' && echo "$*")
    [[ -d $folder ]] || return 0
    if grep -rn '^#include "' "$folder" | grep -vE "#include \"($allowed)/"; then
        echo "src/$folder may include only: $*" >&2
        status=1
    fi
}

# In each of these lists a folder may include itself, those before it, base/ and host/.
in_order() {
    local below=()
    for folder in "$@"; do
        may_include "$folder" "${below[@]}" base host
        below+=("$folder")
    done
}

may_include base
may_include host base
may_include packer base host
in_order game/core game/environment game/ui game/railway game/app game/screens
may_include game base host
in_order engine/scene engine/services engine/video engine/audio launcher
exit $status
