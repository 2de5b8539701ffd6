#!/usr/bin/env bash
# Orlidex on images near its size limit: a 160-byte JPEG that claims 9999 x 9999 pixels, a real
# 9999 x 9999 picture with a symbol, and a real 10,000 x 10,000 grey PNG with a symbol (the kind
# of PNG that Qt's reader holds whole; Orlidex reads it in bands). Prints the wall time and the
# peak memory of each run beside the goals (10 s, 200 MB) and what the program said.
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
# Written row by row: ImageMagick's own limits refuse a picture this large.
convert "$work/symbol.png" -colorspace Gray -depth 8 "$work/symbol.pgm"
/usr/bin/python3 - "$work/symbol.pgm" "$work/grey10k.png" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
fields = data.split(maxsplit=4)
w, h = int(fields[1]), int(fields[2])
pixels = fields[4]
size, left, top = 10000, 4200, 5100
def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
with open(sys.argv[2], 'wb') as f:
    f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 0, 0, 0, 0)))
    c = zlib.compressobj(6)
    white = b'\x00' + b'\xff' * size
    pending = b''
    for y in range(size):
        row = white
        if top <= y < top + h:
            r = pixels[(y - top) * w:(y - top + 1) * w]
            row = b'\x00' + b'\xff' * left + r + b'\xff' * (size - left - w)
        pending += c.compress(row)
        if len(pending) > 1 << 20:
            f.write(chunk(b'IDAT', pending)); pending = b''
    f.write(chunk(b'IDAT', pending + c.flush()) + chunk(b'IEND', b''))
PY

for image in claims.jpg real.jpg grey10k.png; do
  /usr/bin/time -f '%e %M' -o "$work/time" "$orlidex" "$work/$image" "$work/out.txt" 2>"$work/err" || true
  read -r seconds kb < <(tail -n 1 "$work/time")
  printf '%-12s %6.2f s (goal 10 s)  %6d MB (goal 200 MB)  %s\n' "$image" "$seconds" $((kb / 1024)) \
    "$( [[ -f $work/out.txt ]] && head -c 80 "$work/out.txt" | tr '\r\n' '  ' || head -c 120 "$work/err")"
  rm -f "$work/out.txt"
done
