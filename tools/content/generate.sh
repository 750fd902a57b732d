#!/usr/bin/env bash
# Regenerates the built-in content (see generate.py). Uses Debian's python3, which has the
# packages that `bash tools/setup.sh --content-tools` installs.
set -euo pipefail
py=/usr/bin/python3
[ -x "$py" ] || py=python3
exec "$py" "$(dirname "$0")/generate.py" "$@"
