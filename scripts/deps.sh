#!/usr/bin/env bash
# Installs the Debian packages Folivant needs to build, run and test — only
# those that are missing. Silent and quick when everything is there.
set -euo pipefail

PACKAGES=(
  # build, and pack (dpkg-shlibdeps of build-essential needs file)
  build-essential cmake ninja-build pkg-config file
  qt6-base-dev qt6-svg-dev libzip-dev zlib1g-dev libpugixml-dev libhunspell-dev
  # run
  hunspell-en-us fp-utils-3.2.2
  # test
  libgtest-dev googletest libchm-bin xvfb xauth imagemagick chromium
  clang libclang-rt-14-dev clang-format zip unzip
  # validators of the installed desktop files
  desktop-file-utils appstream libxml2-utils shared-mime-info groff-base
)

missing=()
for p in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
((${#missing[@]} == 0)) && exit 0

echo "Installing missing packages: ${missing[*]}" >&2
SUDO=()
[[ $(id -u) -eq 0 ]] || SUDO=(sudo)
"${SUDO[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${SUDO[@]}" apt-get install -y -qq "${missing[@]}" >&2
