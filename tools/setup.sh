#!/usr/bin/env bash
# Installs the Debian packages the project needs; runs apt-get only for what is missing.
set -euo pipefail
packages=(
  cmake ninja-build clang libclang-rt-14-dev pkg-config
  nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev libssl-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  fonts-dejavu-core xvfb xauth xdotool python3 python3-matplotlib
)
# The content generators (tools/content/generate.sh) also need Debian's Python imaging packages,
# and npm to fetch the open art; a Node.js that brings its own npm conflicts with Debian's npm.
if [ "${1:-}" = "--content-tools" ]; then
  packages+=(python3-pil python3-numpy python3-cairosvg)
  if ! command -v npm >/dev/null 2>&1; then packages+=(npm); fi
fi
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
