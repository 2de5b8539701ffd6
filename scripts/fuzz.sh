#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/ and runs each for SECONDS (default 60) on
# a copy of its seeds. A crash, a sanitizer report or an input that takes over one second fails
# the run; the input is printed (base64) and kept in build-fuzz/artifacts/.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]   (FUZZ_JOBS=n builds with n jobs)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
command -v clang++ >/dev/null || { echo "fuzz: clang++ is missing (scripts/deps.sh installs it)" >&2; exit 1; }

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTORVANE_FUZZ=ON -DTORVANE_TESTS=OFF -DTORVANE_BENCH=OFF >/dev/null
cmake --build build-fuzz --target fuzz_targets -j"${FUZZ_JOBS:-$(nproc)}"

bin=build-fuzz/fuzz/bin
artifacts=build-fuzz/artifacts
mkdir -p "$artifacts"
targets=("$@")
if ((${#targets[@]} == 0)); then
  for exe in "$bin"/*_fuzz; do
    name=${exe##*/}
    targets+=("${name%_fuzz}")
  done
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen

failed=()
for name in "${targets[@]}"; do
  exe=$bin/${name}_fuzz
  seeds=fuzz/corpus/$name
  work=build-fuzz/corpus/$name
  [[ -x $exe ]] || { echo "fuzz: no target $name" >&2; failed+=("$name"); continue; }
  mkdir -p "$work"
  dirs=("$work")
  if [[ -d $seeds ]]; then dirs+=("$seeds"); else echo "fuzz: $name has no seeds in $seeds" >&2; fi
  echo "=== fuzz $name for ${seconds}s"
  before=$(ls "$artifacts" | wc -l)
  if ! "$exe" -max_total_time="$seconds" -timeout=1 -rss_limit_mb=2048 -malloc_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$artifacts/$name-" "${dirs[@]}" \
      >"build-fuzz/$name.log" 2>&1; then
    tail -n 60 "build-fuzz/$name.log"
    failed+=("$name")
  fi
  if (($(ls "$artifacts" | wc -l) > before)); then
    for input in $(ls -t "$artifacts" | head -n $(($(ls "$artifacts" | wc -l) - before))); do
      echo "--- input $artifacts/$input (base64):"
      base64 "$artifacts/$input"
    done
  fi
  grep -E "^(#[0-9]+\s+DONE|stat::number_of_executed_units)" "build-fuzz/$name.log" | tail -n 1 || true
done

if ((${#failed[@]})); then
  echo "fuzz: FAILED: ${failed[*]}" >&2
  exit 1
fi
echo "fuzz: every target ran ${seconds}s clean (${#targets[@]} targets)"
