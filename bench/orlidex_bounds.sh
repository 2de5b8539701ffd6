#!/usr/bin/env bash
# Orlidex on images near its size limit: a 160-byte JPEG that claims 9999 x 9999 pixels, and a
# real 9999 x 9999 picture with a symbol. Prints the wall time and the peak memory of each run
# beside the goals (10 s, 200 MB) and what the program said.
# Usage: bench/orlidex_bounds.sh [path/to/Orlidex]   Needs ImageMagick and dmtx-utils.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
orlidex=${1:-$here/build/install/Orlidex}
[[ -x $orlidex ]] || { echo "no Orlidex at $orlidex (give its path)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp "$here/fuzz/corpus/picturefile/claims-9999.jpg" "$work/claims.jpg"
printf 'Bench 9999' | dmtxwrite -d 40 -m 1 -o "$work/symbol.png"
convert -size 6000x6000 xc:white "$work/symbol.png" -geometry +2500+3000 -composite -quality 85 "$work/real.jpg"

for image in claims.jpg real.jpg; do
  /usr/bin/time -f '%e %M' -o "$work/time" "$orlidex" "$work/$image" "$work/out.txt" 2>"$work/err" || true
  read -r seconds kb < <(tail -n 1 "$work/time")
  printf '%-12s %6.2f s (goal 10 s)  %6d MB (goal 200 MB)  %s\n' "$image" "$seconds" $((kb / 1024)) \
    "$( [[ -f $work/out.txt ]] && head -c 80 "$work/out.txt" | tr '\r\n' '  ' || head -c 120 "$work/err")"
  rm -f "$work/out.txt"
done
