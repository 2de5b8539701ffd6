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
exempt=" tests fuzz bench tools "
folders=()
for folder in "${order[@]}"; do
  [[ $exempt == *" $folder "* || ! -d $folder ]] || folders+=("$folder")
done

# One pass over every include of every folder: an include of "<later folder>/..." is named.
report=$( ((${#folders[@]})) && grep -rn --include='*.h' --include='*.cpp' \
  -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "${folders[@]}" |
  awk -v order="${order[*]}" '
    BEGIN { n = split(order, names, " "); for (i = 1; i <= n; i++) rank[names[i]] = i }
    {
      split($0, parts, ":"); file = parts[1]; line = parts[2]
      text = substr($0, length(file) + length(line) + 3)
      folder = file; sub(/\/.*/, "", folder)
      target = text
      if (!match(target, /^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^\/"]*\//)) next
      target = substr(target, RSTART, RLENGTH - 1); sub(/.*"/, "", target)
      if (!(target in rank) || rank[target] <= rank[folder]) next
      sub(/^[[:space:]]+/, "", text)
      printf "%s:%s: %s/ may not include %s/ (it comes later in TORVANE_FOLDERS): %s\n", file, line, folder, target, text
    }') || true

if [[ -n $report ]]; then
  echo "$report"
  echo "check-layout: folder dependencies broken (order: ${order[*]})" >&2
  exit 1
fi
echo "check-layout: folder dependencies follow ${order[*]}"
