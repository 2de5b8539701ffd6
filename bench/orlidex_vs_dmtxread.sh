#!/usr/bin/env bash
# Times Orlidex against Debian's `dmtxread -N4` on the same images, as whole processes: images
# that dmtxwrite's symbols are laid onto (sizes from 640x480 to 2592x1944, none to four
# symbols, turned, on a mottled ground, with noise, JPEG and BMP), and a 12-megapixel photo-like
# picture. Prints the median time of each per image, whether both read the same texts, and the
# median ratio Orlidex / dmtxread and the photo's time beside their goals.
# Usage: bench/orlidex_vs_dmtxread.sh [path/to/Orlidex]   (RUNS=n runs per image, default 3;
# SIZES="WxH ..." the sizes of the dmtxwrite images, default 640x480 to 2592x1944)
# Needs dmtx-utils and ImageMagick (imagemagick) from Debian. Not part of the test run; the
# largest images take dmtxread ten seconds and more each, so a whole run takes several minutes.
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
printf 'Bench 3 - lot 4711' | dmtxwrite -s 20x20 -d 5 -m 10 -o "$work/c.png"
printf 'Bench 4 rectangle' | dmtxwrite -s 16x48 -d 3 -m 6 -o "$work/d.png"
images=()
for size in ${SIZES:-640x480 1280x960 2048x1536 2592x1944}; do
  w=${size%x*}; h=${size#*x}
  "$convert" -size "$size" -seed 5 plasma:grey75-grey98 -blur 0x2 "$work/ground-$size.png"
  "$convert" "$work/ground-$size.png" -quality 85 "$work/none-$size.jpg"
  "$convert" "$work/ground-$size.png" \
    \( "$work/c.png" -background white -rotate 7 \) -geometry +$((w / 3))+$((h / 3)) -composite \
    -attenuate 0.4 +noise Gaussian -quality 90 "$work/one-$size.jpg"
  "$convert" "$work/ground-$size.png" \
    "$work/a.png" -geometry +$((w / 5))+$((h / 4)) -composite \
    \( "$work/b.png" -background white -rotate 20 \) -geometry +$((w / 2))+$((h / 2)) -composite \
    -quality 85 "$work/two-$size.jpg"
  "$convert" "$work/two-$size.jpg" "$work/two-$size.bmp"
  "$convert" "$work/ground-$size.png" \
    \( "$work/a.png" -background white -rotate 90 \) -geometry +$((w / 12))+$((h / 10)) -composite \
    \( "$work/b.png" -background white -rotate 45 \) -geometry +$((w * 6 / 10))+$((h / 10)) -composite \
    \( "$work/c.png" -background white -rotate 180 \) -geometry +$((w / 12))+$((h * 6 / 10)) -composite \
    \( "$work/d.png" -background white -rotate 30 \) -geometry +$((w * 6 / 10))+$((h * 6 / 10)) -composite \
    -attenuate 0.3 +noise Gaussian -quality 90 "$work/four-$size.jpg"
  images+=("$work/none-$size.jpg" "$work/one-$size.jpg" "$work/two-$size.jpg" "$work/two-$size.bmp"
    "$work/four-$size.jpg")
done

# The photo: 4000x3000, a ground of light and shade, three symbols of a camera's scale (modules
# of 14 to 18 pixels), two turned, slightly blurred, with sensor noise.
printf 'Photo lot 2026-12-17' | dmtxwrite -s 22x22 -d 16 -m 32 -o "$work/p1.png"
printf 'Photo serial 000123' | dmtxwrite -s 20x20 -d 18 -m 36 -o "$work/p2.png"
printf 'Photo 3' | dmtxwrite -s 14x14 -d 14 -m 28 -o "$work/p3.png"
"$convert" -size 4000x3000 -seed 11 plasma:grey55-grey95 -blur 0x6 \
  "$work/p1.png" -geometry +600+500 -composite \
  \( "$work/p2.png" -background white -rotate 12 \) -geometry +2300+900 -composite \
  \( "$work/p3.png" -background white -rotate 63 \) -geometry +1400+2000 -composite \
  -blur 0x1.2 -attenuate 0.5 +noise Gaussian -quality 92 "$work/photo-4000x3000.jpg"

python3 - "$orlidex" "$runs" "$work/photo-4000x3000.jpg" "${images[@]}" <<'PY'
import os, re, statistics, subprocess, sys, time
orlidex, runs, photo, images = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4:]
out = os.path.join(os.path.dirname(photo), "out.txt")

def timed(cmd, n):
    times, output = [], b""
    for _ in range(n):
        start = time.perf_counter()
        output = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout
        times.append(time.perf_counter() - start)
    return statistics.median(times), output

def orlidex_texts():
    try:
        data = open(out, "rb").read()
    except FileNotFoundError:
        return []
    return re.findall(rb'^DATA\d+="(.*)"\r$', data, re.M)

def row(image, n_dmtxread):
    if os.path.exists(out):
        os.remove(out)
    t_orl, _ = timed([orlidex, image, out], runs)
    ours = orlidex_texts()
    t_dmx, printed = timed(["dmtxread", "-N4", "-n", image], n_dmtxread)
    theirs = printed.split(b"\n")[:-1] if printed else []
    same = sorted(ours) == sorted(theirs)
    ratio = t_orl / t_dmx
    print("%-24s %7d %9.3f %10.3f %6.2f  %s" % (os.path.basename(image), len(ours), t_orl, t_dmx, ratio,
                                               "same" if same else "DIFFER: %r vs %r" % (ours, theirs)))
    return ratio, same, t_orl

print("%-24s %7s %9s %10s %6s  %s" % ("image", "symbols", "Orlidex s", "dmtxread s", "ratio", "texts"))
results = [row(image, runs) for image in images]
ratios = [r for r, _, _ in results]
# dmtxread takes long over the photo: it runs once, for its texts.
_, photo_same, photo_seconds = row(photo, 1)
every = all(s for _, s, _ in results) and photo_same
print()
print("median ratio Orlidex / dmtxread -N4: %.2f (goal: at most 0.50) over %d images, %d runs each" %
      (statistics.median(ratios), len(ratios), runs))
print("12-megapixel photo: %.2f s (goal: under 3 s)" % photo_seconds)
print("texts: %s" % ("every image the same as dmtxread" if every else "SOME DIFFER from dmtxread (goal: the same)"))
PY
