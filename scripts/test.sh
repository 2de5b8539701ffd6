#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; then runs them once more built with
# AddressSanitizer and UndefinedBehaviorSanitizer (scripts/sanitize.sh), and every fuzz target
# for FUZZ_SECONDS each (scripts/fuzz.sh, default 20). SANITIZE=0 or FUZZ_SECONDS=0 leave a
# step out.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
# The layout first: a folder that includes a later one fails before anything is built.
bash scripts/check-layout.sh
bash scripts/build.sh
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" --timeout 600 "$@")
if [[ ${SANITIZE:-1} != 0 ]]; then
  bash scripts/sanitize.sh "$@"
fi
fuzz_seconds=${FUZZ_SECONDS:-20}
if [[ $fuzz_seconds != 0 ]]; then
  bash scripts/fuzz.sh "$fuzz_seconds"
fi
