#!/usr/bin/env bash
# Installs what is missing, builds, then runs Folivant with the given arguments.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/deps.sh"
"$here/scripts/build.sh" --target folivant >&2
exec "$here/build/folivant" "$@"
