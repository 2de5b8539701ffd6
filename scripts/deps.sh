#!/usr/bin/env bash
# Installs the Debian packages the build, the programs and the tests need; skips what is there.
set -euo pipefail
pkgs=(
  build-essential cmake ninja-build pkg-config ccache clang-format
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-charts-dev qt6-image-formats-plugins
  libqt6opengl6-dev libxkbcommon-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libdmtx-dev libpng-dev dmtx-utils imagemagick
  pstoedit plotutils python3-ezdxf
  socat xdg-utils poppler-utils sane-utils
  clang libclang-rt-14-dev
  python3
)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""; [[ $(id -u) -eq 0 ]] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
