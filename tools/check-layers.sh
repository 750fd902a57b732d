#!/usr/bin/env bash
# Fails, naming the file, the line and the include, when a layer reaches above itself:
#   src/platform/  may not include game/, app/ or backends/
#   src/game/      may not include app/ or backends/
#   src/backends/  may not include game/ or app/
# Only quoted includes of the project's own folders are looked at.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
check() {
    local folder=$1 forbidden=$2
    [ -d "$folder" ] || return 0
    local found
    found=$(grep -rnE --include='*.h' --include='*.cpp' --include='*.inl' \
        "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"($forbidden)/" "$folder" || true)
    if [ -n "$found" ]; then
        while IFS= read -r line; do
            echo "layer check: $folder may not include $(echo "$forbidden" | sed 's/|/, /g'): $line" >&2
        done <<< "$found"
        status=1
    fi
}
check src/platform 'game|app|backends'
check src/game 'app|backends'
check src/backends 'game|app'
if [ "$status" -eq 0 ]; then echo "layer check: ok"; fi
exit "$status"
