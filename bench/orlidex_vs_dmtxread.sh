#!/usr/bin/env bash
# Times Orlidex against Debian's `dmtxread -N4` on the same images, as whole processes, and
# prints the median time of each per image and the median ratio Orlidex / dmtxread.
# Usage: bench/orlidex_vs_dmtxread.sh [path/to/Orlidex]   (RUNS=n runs per image, default 3)
# Needs dmtx-utils and ImageMagick (imagemagick) from Debian. Not part of the test run; the
# largest images take libdmtx over ten seconds each, so a whole run takes several minutes.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
orlidex=${1:-$here/build/install/Orlidex}
runs=${RUNS:-3}
convert=/usr/bin/convert
[[ -x $orlidex ]] || { echo "no Orlidex at $orlidex (give its path)" >&2; exit 1; }
for tool in dmtxwrite dmtxread python3 "$convert"; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf 'Bench 1, "one"' | dmtxwrite -s 24x24 -d 6 -m 12 -o "$work/a.png"
printf 'Bench 2: 0123456789' | dmtxwrite -s 18x18 -d 8 -m 16 -o "$work/b.png"
images=()
for size in 640x480 1280x960 2048x1536 2592x1944; do
  w=${size%x*}; h=${size#*x}
  "$convert" -size "$size" -seed 5 plasma:grey75-grey98 -blur 0x2 "$work/ground-$size.png"
  "$convert" "$work/ground-$size.png" -quality 85 "$work/none-$size.jpg"
  "$convert" "$work/ground-$size.png" \
    "$work/a.png" -geometry +$((w / 5))+$((h / 4)) -composite \
    \( "$work/b.png" -background white -rotate 20 \) -geometry +$((w / 2))+$((h / 2)) -composite \
    -quality 85 "$work/two-$size.jpg"
  "$convert" "$work/two-$size.jpg" "$work/two-$size.bmp"
  images+=("$work/none-$size.jpg" "$work/two-$size.jpg" "$work/two-$size.bmp")
done

python3 - "$orlidex" "$runs" "${images[@]}" <<'PY'
import os, statistics, subprocess, sys, time
orlidex, runs, images = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
out = os.path.join(os.path.dirname(images[0]), "out.txt")

def median_time(cmd):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        times.append(time.perf_counter() - start)
    return statistics.median(times)

def symbols_found():
    try:
        return open(out, "rb").read().count(b"REGION")
    except FileNotFoundError:
        return 0

ratios = []
print("%-22s %8s %10s %10s %7s" % ("image", "symbols", "Orlidex s", "dmtxread s", "ratio"))
for image in images:
    t_orl = median_time([orlidex, image, out])
    found = symbols_found()
    t_dmx = median_time(["dmtxread", "-N4", image])
    ratio = t_orl / t_dmx
    ratios.append(ratio)
    print("%-22s %8d %10.3f %10.3f %7.2f" % (os.path.basename(image), found, t_orl, t_dmx, ratio))
print("median ratio Orlidex / dmtxread: %.2f over %d images, %d runs each" %
      (statistics.median(ratios), len(images), runs))
PY
