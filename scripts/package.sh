#!/usr/bin/env bash
# Builds the Debian package build/folivant_<version>_amd64.deb: installs what
# is missing, builds, and packs what `cmake --install` installs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh >&2
cd build
cpack -G DEB >&2
ls "$PWD"/folivant_*_amd64.deb
