#!/usr/bin/env bash
# Installs what is missing, checks the folder layout, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
# The layout first: a folder that includes a later one fails before anything is built.
bash scripts/check-layout.sh
bash scripts/build.sh
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" --timeout 600 "$@"
