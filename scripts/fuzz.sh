#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/ (every target in batches, a unity build)
# and runs each for SECONDS (default 60) on a copy of its seeds, as many side by side as the
# machine has cores (FUZZ_JOBS=n: n at once, and n build jobs). A crash, a sanitizer report or
# an input that takes over one second fails the run; the input is printed (base64) and kept in
# build-fuzz/artifacts/.
# A time-out or memory limit hit while the targets run side by side may be the machine's, not
# the input's: once every target has ended, such an input is run again alone, three times, and
# fails the run only if it is slow or large again. A target that ended without leaving an input
# (killed from outside) is run once more alone.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}
export CCACHE_INODECACHE=${CCACHE_INODECACHE:-true}
seconds=${1:-60}
shift || true
jobs=${FUZZ_JOBS:-$(nproc)}
command -v clang++ >/dev/null || { echo "fuzz: clang++ is missing (scripts/deps.sh installs it)" >&2; exit 1; }

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTORVANE_FUZZ=ON -DTORVANE_TESTS=OFF -DTORVANE_BENCH=OFF -DCMAKE_UNITY_BUILD=ON >/dev/null
cmake --build build-fuzz --target fuzz_targets -j"$jobs"

bin=build-fuzz/fuzz/bin
artifacts=build-fuzz/artifacts
status=build-fuzz/status
mkdir -p "$artifacts"
rm -rf "$status"
mkdir -p "$status"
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
# The targets' scratch folders live in memory where there is such a folder: the readers of the
# data server commit durably (fdatasync), and a flush stalled by a busy disk must not count as
# a slow input.
if [[ -z ${TMPDIR:-} && -d /dev/shm && -w /dev/shm ]] &&
  (($(df -Pk /dev/shm | awk 'NR == 2 { print $4 }') > 2 * 1024 * 1024)); then
  export TMPDIR=/dev/shm
fi
limits=(-timeout=1 -rss_limit_mb=2048 -malloc_limit_mb=2048)

# One target: its log in build-fuzz/<name>.log, its crashing inputs under its own prefix, and
# "ok" or "failed" in build-fuzz/status/<name>.
run_one() {
  local name=$1
  local exe=$bin/${name}_fuzz seeds=fuzz/corpus/$name work=build-fuzz/corpus/$name
  local log=build-fuzz/$name.log
  if [[ ! -x $exe ]]; then
    echo "fuzz: no target $name" >"$log"
    echo failed >"$status/$name"
    return
  fi
  mkdir -p "$work"
  local dirs=("$work")
  if [[ -d $seeds ]]; then dirs+=("$seeds"); else echo "fuzz: $name has no seeds in $seeds" >&2; fi
  rm -rf "$artifacts/$name"
  mkdir -p "$artifacts/$name"
  if "$exe" -max_total_time="$seconds" "${limits[@]}" -print_final_stats=1 -artifact_prefix="$artifacts/$name/" "${dirs[@]}" >"$log" 2>&1 \
      && [[ -z $(ls -A "$artifacts/$name") ]]; then
    echo ok >"$status/$name"
  else
    echo failed >"$status/$name"
  fi
}

echo "=== fuzz ${#targets[@]} targets for ${seconds}s each, $jobs at once"
running=0
for name in "${targets[@]}"; do
  if ((running >= jobs)); then
    wait -n || true
    running=$((running - 1))
  fi
  run_one "$name" &
  running=$((running + 1))
done
wait || true

# What libFuzzer said stopped a target, in one line.
reason() {
  grep -m1 -oE "ERROR: libFuzzer: [a-z0-9 -]+|ERROR: [A-Za-z]+Sanitizer: [A-Za-z-]+|runtime error: .{0,80}" \
    "build-fuzz/$1.log" 2>/dev/null || echo "ended with no report"
}

# A failed target whose inputs are all time-outs or memory limits is checked again on the quiet
# machine: each input alone, three times. What passes was the machine's load, and is reported
# as such. A target that left no input at all is run again alone for the same time.
recheck() {
  local name=$1 exe=$bin/${1}_fuzz input kind
  local inputs=("$artifacts/$name"/*)
  [[ -x $exe ]] || return 1
  if [[ ! -f ${inputs[0]} ]]; then
    echo "=== fuzz $name: $(reason "$name"), no input left; run again alone"
    mv "build-fuzz/$name.log" "build-fuzz/$name.first.log"
    run_one "$name"
    [[ $(cat "$status/$name") == ok ]]
    return
  fi
  for input in "${inputs[@]}"; do
    kind=${input##*/}
    kind=${kind%%-*}
    [[ $kind == timeout || $kind == oom || $kind == slow ]] || return 1
  done
  for input in "${inputs[@]}"; do
    "$exe" "${limits[@]}" -runs=3 "$input" >"build-fuzz/$name.recheck.log" 2>&1 || return 1
  done
  echo "=== fuzz $name: $(reason "$name") while the targets ran side by side;" \
    "alone, each of its ${#inputs[@]} input(s) ran three times within the limits"
  rm -f "${inputs[@]}"
  echo ok >"$status/$name"
}

for name in "${targets[@]}"; do
  if [[ $(cat "$status/$name" 2>/dev/null) != ok ]]; then
    recheck "$name" || true
  fi
done

# The reports, in the order of the targets, once all have ended.
failed=()
for name in "${targets[@]}"; do
  log=build-fuzz/$name.log
  if [[ $(cat "$status/$name" 2>/dev/null) != ok ]]; then
    echo "=== fuzz $name FAILED"
    tail -n 60 "$log" 2>/dev/null || true
    for input in "$artifacts/$name"/*; do
      [[ -f $input ]] || continue
      echo "--- input $input (base64):"
      base64 "$input"
    done
    failed+=("$name ($(reason "$name"))")
  else
    echo "=== fuzz $name: $(grep -E "^(#[0-9]+\s+DONE|stat::number_of_executed_units)" "$log" | tail -n 1)"
  fi
done

if ((${#failed[@]})); then
  printf 'fuzz: FAILED: %s\n' "${failed[@]}" >&2
  exit 1
fi
echo "fuzz: every target ran ${seconds}s clean (${#targets[@]} targets)"
