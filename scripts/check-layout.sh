#!/usr/bin/env bash
# Folder dependencies: a subsystem folder includes only itself and the folders before it in
# the top CMakeLists.txt's TORVANE_FOLDERS list. tests/, fuzz/, bench/ and tools/ may include
# any folder. Prints every offending include and fails when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

read -r -a order < <(sed -n 's/^set(TORVANE_FOLDERS \(.*\))$/\1/p' CMakeLists.txt)
if ((${#order[@]} == 0)); then
  echo "check-layout: no TORVANE_FOLDERS list in CMakeLists.txt" >&2
  exit 2
fi
declare -A rank
for i in "${!order[@]}"; do rank[${order[$i]}]=$i; done
exempt=" tests fuzz bench tools "

failed=0
for folder in "${order[@]}"; do
  [[ $exempt == *" $folder "* ]] && continue
  [[ -d $folder ]] || continue
  while IFS=: read -r file line text; do
    target=$(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^/"]*\)\/.*/\1/p' <<<"$text")
    [[ -n $target && -n ${rank[$target]+x} ]] || continue
    if ((rank[$target] > rank[$folder])); then
      echo "$file:$line: $folder/ may not include $target/ (it comes later in TORVANE_FOLDERS): ${text#"${text%%[![:space:]]*}"}"
      failed=1
    fi
  done < <(grep -rn --include='*.h' --include='*.cpp' -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$folder" || true)
done

if ((failed)); then
  echo "check-layout: folder dependencies broken (order: ${order[*]})" >&2
  exit 1
fi
echo "check-layout: folder dependencies follow ${order[*]}"
