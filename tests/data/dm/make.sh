#!/usr/bin/env bash
# Makes the Data Matrix test images of this folder with Debian's dmtx-utils (dmtxwrite) and
# ImageMagick 6 (convert, montage), and records beside each image, as <image>.txt, what
# `dmtxread -N4 -R` reads from it. Run once; the images and records are committed.
#
# Record format: lines starting with "#" are comments; then one line per symbol in the order
# dmtxread found them: "x00,y00,x10,y10,x11,y11,x01,y01 HEX", the corners as dmtxread reports
# them (pixels, y from the top row) and the decoded bytes in hexadecimal.
set -euo pipefail
cd "$(dirname "$0")"
convert=/usr/bin/convert   # the Debian package's own, whatever else is on PATH
montage=/usr/bin/montage
for tool in dmtxwrite dmtxread stdbuf python3 "$convert" "$montage"; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rm -f ./*.png ./*.jpg ./*.gif ./*.bmp ./*.txt

# Every image is written with -strip (no time stamps or other metadata), so a rerun makes the
# same files.
im() { "$convert" "$@"; }

# sym NAME SIZE MODULE TEXTFILE [dmtxwrite options...]: a symbol image in $work/NAME.png
sym() {
  local name=$1 size=$2 module=$3 text=$4; shift 4
  dmtxwrite -s "$size" -d "$module" -m $((module * 2)) "$@" -o "$work/$name.png" <"$text"
}
text() { printf "$2" >"$work/$1.in"; echo "$work/$1.in"; }

# record IMAGE [FROM]: what dmtxread reads from FROM (default IMAGE), recorded for IMAGE
record() {
  python3 - "$1" "${2:-$1}" <<'PY'
import re, subprocess, sys
image, source = sys.argv[1], sys.argv[2]
# stdout carries the messages, stderr the corners; unbuffered, they interleave in the order
# dmtxread writes them: the corners of a symbol, then its message.
out = subprocess.run(["stdbuf", "-o0", "-e0", "dmtxread", "-N4", "-R", source],
                     stdout=subprocess.PIPE, stderr=subprocess.STDOUT).stdout
corners = re.compile(rb"(-?\d+),(-?\d+):(-?\d+),(-?\d+):(-?\d+),(-?\d+):(-?\d+),(-?\d+):")
found = list(corners.finditer(out))
lines = ["# dmtxread -N4 -R %s" % source.split("/")[-1]]
for i, m in enumerate(found):
    end = found[i + 1].start() if i + 1 < len(found) else len(out)
    data = out[m.end():end]
    lines.append(",".join(g.decode() for g in m.groups()) + " " + data.hex())
if not found and out:
    sys.exit("unexpected dmtxread output for %s: %r" % (source, out))
open(image + ".txt", "w").write("\n".join(lines) + "\n")
PY
}

# --- Symbol sizes, square 10x10 to 144x144 and rectangular up to 16x48 ---------------------
sym size-10x10 10x10 6 "$(text s10 '"Q"')"
sym size-16x16 16x16 5 "$(text s16 'Size 16, "ok"')"
sym size-24x24 24x24 4 "$(text s24 'Twenty-four\nmodules, a "square"')"
sym size-32x32 32x32 3 "$(text s32 'Torvane 32x32: \x80\xa9\xe9\xff, done')"
sym size-48x48 48x48 3 "$(text s48 'forty-eight by forty-eight modules, with "quotes", commas, and a line\r\nend')"
sym size-64x64 64x64 2 "$(text s64 'sixty-four')"
sym size-88x88 88x88 2 "$(text s88 'eighty-eight')"
sym size-104x104 104x104 2 "$(text s104 'one hundred and four')"
for i in $(seq 1 30); do printf 'Line %02d of the largest symbol, "quoted", 0123456789\n' "$i"; done >"$work/s144.in"
sym size-144x144 144x144 2 "$work/s144.in"
sym size-8x18 8x18 6 "$(text r818 'A,"B"')"
sym size-12x36 12x36 5 "$(text r1236 'twelve by 36,\n"r"')"
sym size-16x48 16x48 4 "$(text r1648 'sixteen by forty-eight, "rect"')"
im "$work/size-10x10.png" -strip size-10x10.png
im "$work/size-16x16.png" -strip -monochrome BMP3:size-16x16.bmp
im "$work/size-24x24.png" -strip size-24x24.gif
im "$work/size-32x32.png" -strip -quality 85 size-32x32.jpg
for n in size-48x48 size-64x64 size-88x88 size-104x104 size-144x144 size-8x18 size-16x48; do
  im "$work/$n.png" -strip "$n.png"
done
im "$work/size-12x36.png" -strip -type TrueColor BMP3:size-12x36.bmp

# --- Texts: quote, line feed, comma, high bytes, a zero byte, Base 256 --------------------
sym text-quote-comma s 4 "$(text tq 'He said "go", then "stop"')"
sym text-linefeed s 4 "$(text tl 'first line\nsecond line\r\nthird\n')"
sym text-high-bytes s 4 "$(text th '\x80\x81\x9f\xa0 caf\xe9 \xc4rger \xff')"
sym text-base256 s 4 "$(text tb '\x00\x01\x7f\x80\xfe\xff end' )" -e 8
sym text-zero-byte s 4 "$(text tz 'before\x00after')"
for n in text-quote-comma text-linefeed text-high-bytes text-base256 text-zero-byte; do
  im "$work/$n.png" -strip "$n.png"
done

# --- Rotations, each in the four formats the decode window offers or writes -----------------
sym turn 20x20 4 "$(text turn 'Turned, "yes"\n\xb0')"
for angle in 7 30 45 90 180; do
  im "$work/turn.png" -background white -rotate "$angle" +repage "$work/turn-$angle.png"
  a=$(printf '%03d' "$angle")
  im "$work/turn-$angle.png" -strip "rot-$a.png"
  im "$work/turn-$angle.png" -strip -quality 85 "rot-$a.jpg"
  im "$work/turn-$angle.png" -strip "rot-$a.gif"
  im "$work/turn-$angle.png" -strip -type Palette BMP3:"rot-$a.bmp"
done

# --- Scaled and noisy -----------------------------------------------------------------------
sym scale 18x18 6 "$(text sc 'scaled, "s"')"
im "$work/scale.png" -resize 45% -strip scale-45.png
im "$work/scale.png" -filter Triangle -resize 173% -strip -quality 85 scale-173.jpg
im "$work/scale.png" -resize 70% -background white -rotate 30 +repage -strip scale-70-rot-030.gif
sym noise 20x20 5 "$(text no 'noise, "n"\nok')"
im "$work/noise.png" +level 20%,80% -seed 7 -attenuate 0.8 +noise Gaussian -strip noise.png
im "$work/noise.png" +level 20%,80% -background white -rotate 45 +repage \
   -seed 11 -attenuate 0.6 +noise Gaussian -strip -quality 80 noise-rot-045.jpg
im "$work/noise.png" -background white -rotate 7 +repage +level 15%,85% \
   -seed 13 -attenuate 0.5 +noise Gaussian -strip -type TrueColor BMP3:noise-rot-007.bmp

# --- Several symbols: six in one image (only four are read), two in a GIF -------------------
for w in one two three four five six; do sym "m-$w" s 4 "$(text "m$w" "symbol $w")"; done
"$montage" "$work"/m-{one,two,three,four,five,six}.png -tile 3x2 -geometry +6+6 "$work/six.png"
im "$work/six.png" -strip six-symbols.png
"$montage" "$work"/m-{one,two}.png -tile 2x1 -geometry +4+4 "$work/two.png"
im "$work/two.png" -strip two-symbols.gif
# A symbol whose finder pattern stands but whose data are wiped, beside one that reads.
sym wiped 16x16 5 "$(text wi 'never read')"
im "$work/wiped.png" -fill white -draw "rectangle 22,22 77,77" "$work/wiped-x.png"
sym good 16x16 5 "$(text go 'read, "after"')"
"$montage" "$work/wiped-x.png" "$work/good.png" -tile 2x1 -geometry +4+4 "$work/wg.png"
im "$work/wg.png" -strip wiped-and-good.png

# --- Colour: modules that differ from the ground in blue alone ------------------------------
sym colour s 4 "$(text co 'only blue differs')"
im "$work/colour.png" -fill yellow -opaque black -strip yellow-on-white.png
im "$work/colour.png" -type TrueColor -fill 'rgb(0,0,255)' -opaque white -strip -quality 90 -sampling-factor 1x1 black-on-blue.jpg

# --- Nothing to read ---------------------------------------------------------------------
im -size 240x180 -seed 3 plasma:grey40-grey90 -strip -quality 80 no-symbol.jpg
im -size 160x120 xc:white -fill black -draw "rectangle 20,20 60,100" -draw "rectangle 80,20 140,60" \
   -strip no-symbol.png

for f in *.png *.jpg *.gif *.bmp; do record "$f"; done

# --- Transparent ground: dark modules on transparent pixels whose colour is black -----------
# dmtxread reads the colour under the transparency (all black) and finds nothing here, so the
# record is taken from the opaque original, which has the same geometry.
sym clear s 4 "$(text cl 'on a transparent ground')"
im "$work/clear.png" -strip "$work/clear-opaque.png"
im "$work/clear.png" -alpha set -channel RGBA -fill 'rgba(0,0,0,0)' -opaque white -strip transparent-ground.png
record transparent-ground.png "$work/clear-opaque.png"
sed -i "1s|.*|# dmtxread -N4 -R on the same symbol without transparency|" transparent-ground.png.txt
