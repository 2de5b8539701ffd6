#!/usr/bin/env bash
# Builds the test programs and the programs they start with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan/ and runs the tests there. Any sanitizer report fails
# the test that made it. The build is made to be run once: every target in batches (unity
# build), the subsystem libraries shared, nothing the tests do not run.
# Usage: scripts/sanitize.sh [ctest arguments]   (SANITIZE_JOBS=n builds with n jobs; the tests
# run as TEST_PARTS parts of each test program, default 8, 0 for one process per test)
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}
export CCACHE_INODECACHE=${CCACHE_INODECACHE:-true}
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTORVANE_BENCH=OFF -DTORVANE_TEST_PARTS="${TEST_PARTS:-8}" \
  -DCMAKE_UNITY_BUILD=ON -DTORVANE_SHARED_LIBS=ON \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build build-asan --target test_programs -j"${SANITIZE_JOBS:-$(nproc)}"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cd build-asan
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" --timeout 900 "$@"
