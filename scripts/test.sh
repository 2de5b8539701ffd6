#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; then runs them once more built with
# AddressSanitizer and UndefinedBehaviorSanitizer (scripts/sanitize.sh), and every fuzz target
# for FUZZ_SECONDS each (scripts/fuzz.sh, default 20), side by side. SANITIZE=0 or
# FUZZ_SECONDS=0 leave a step out. Each step's wall time is printed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
# The builds share the compiler cache: paths inside the clone count from its top, so that a
# second clone (or the sanitizer build of a file unchanged since) is a cache hit, and the
# precompiled headers are cacheable. The debug builds (sanitizers, fuzzing) leave the build
# folder out of the cache key, so that a clone's objects serve the next clone too (their debug
# information then names the folder of the clone that compiled them first). The inode cache
# keeps the hash of a file already read (the large precompiled headers above all), so that a
# cache hit costs a fraction of a second instead of seconds.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}
export CCACHE_INODECACHE=${CCACHE_INODECACHE:-true}

step_names=()
step_seconds=()
report() {
  local code=$?
  ((${#step_names[@]})) || exit $code
  echo
  echo "Wall time of each step:"
  local i total=0
  for i in "${!step_names[@]}"; do
    printf '  %-28s %4dm%02ds\n' "${step_names[$i]}" $((step_seconds[i] / 60)) $((step_seconds[i] % 60))
    total=$((total + step_seconds[i]))
  done
  printf '  %-28s %4dm%02ds\n' "total" $((total / 60)) $((total % 60))
  ((code == 0)) || echo "(stopped by a failure in the last step)"
  exit $code
}
trap report EXIT
# step NAME COMMAND...: runs the command and keeps its wall time (also when it fails).
step() {
  local name=$1 start=$SECONDS
  shift
  step_names+=("$name")
  step_seconds+=(0)
  local code=0
  "$@" || code=$?
  step_seconds[-1]=$((SECONDS - start))
  return $code
}
plain_tests() { (cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" --timeout 600 "$@"); }

step "packages" bash scripts/deps.sh
# The layout and the format first: a folder that includes a later one, or a source that differs
# from .clang-format, fails before anything is built.
step "layout and format" bash -c 'bash scripts/check-layout.sh && bash scripts/check-format.sh'
# The tests run as parts of each test program (TEST_PARTS, default 8; 0: one process per
# test, so that ctest arguments such as -R name single tests).
export TEST_PARTS=${TEST_PARTS:-8}
step "build" bash scripts/build.sh -DTORVANE_TEST_PARTS="$TEST_PARTS"
step "tests" plain_tests "$@"
if [[ ${SANITIZE:-1} != 0 ]]; then
  step "sanitizer build and tests" bash scripts/sanitize.sh "$@"
fi
fuzz_seconds=${FUZZ_SECONDS:-20}
if [[ $fuzz_seconds != 0 ]]; then
  step "fuzz (${fuzz_seconds}s a target)" bash scripts/fuzz.sh "$fuzz_seconds"
fi
