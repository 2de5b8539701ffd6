#!/usr/bin/env bash
# Times `jobtool import` of an ezdxf drawing (100,000 lines, 10,000 arcs, 2,000 ellipses and
# 5,000 texts) beside ezdxf only reading the same file, and the import of a drawing ten times
# that size. Goals: the import at least 20 times faster than ezdxf's read; the ten-times file
# within 12 times the time of the first.
# Usage: bench/dxf_import_vs_ezdxf.sh [path/to/jobtool]   (SCALE=n: the second file n times larger)
# Needs python3-ezdxf from Debian. Not part of the test run; making the large file takes minutes.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
jobtool=${1:-$here/build/install/jobtool}
scale=${SCALE:-10}
[[ -x $jobtool ]] || { echo "no jobtool at $jobtool (give its path)" >&2; exit 1; }
work=$(mktemp -d)
font=$(dirname "$jobtool")/FONT1.fnt
placed=""
# The texts are stroked with the installation's FONT1.fnt; a test font stands in when it is missing.
if [[ ! -e $font ]]; then cp "$here/tests/data/fonts/SEG16.fnt" "$font" && placed=1; fi
trap 'rm -rf "$work"; [[ -n $placed ]] && rm -f "$font"' EXIT

/usr/bin/python3 - "$jobtool" "$work" "$scale" <<'PY'
import math, os, random, subprocess, sys, time
import ezdxf

jobtool, work, scale = sys.argv[1], sys.argv[2], int(sys.argv[3])

def make(path, n):
    random.seed(1214)
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    r = random.random
    for _ in range(100000 * n):
        x, y = r() * 300, r() * 200
        msp.add_line((x, y), (x + r() * 5, y + r() * 5))
    for _ in range(10000 * n):
        msp.add_arc((r() * 300, r() * 200), 0.5 + r() * 5, r() * 360, r() * 360)
    for _ in range(2000 * n):
        msp.add_ellipse((r() * 300, r() * 200), major_axis=(1 + r() * 3, 0), ratio=0.3 + r() * 0.6)
    for _ in range(5000 * n):
        msp.add_text("AB12", dxfattribs={"insert": (r() * 300, r() * 200), "height": 0.5})
    doc.saveas(path)

def timed(cmd):
    best = None
    for _ in range(3):
        start = time.perf_counter()
        subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL)
        t = time.perf_counter() - start
        best = t if best is None else min(best, t)
    return best

small = os.path.join(work, "small.dxf")
large = os.path.join(work, "large.dxf")
make(small, 1)
read = timed(["/usr/bin/python3", "-c", "import ezdxf, sys; ezdxf.readfile(sys.argv[1])", small])
imp = timed([jobtool, "import", small, os.path.join(work, "small.job")])
print("file of %.1f MB: ezdxf read %.3f s, jobtool import %.3f s, ratio %.1f (goal >= 20)"
      % (os.path.getsize(small) / 1e6, read, imp, read / imp))
make(large, scale)
imp_large = timed([jobtool, "import", large, os.path.join(work, "large.job")])
print("file %d times larger (%.1f MB): jobtool import %.3f s, %.1f times the first (goal <= %d)"
      % (scale, os.path.getsize(large) / 1e6, imp_large, imp_large / imp, scale * 12 // 10))
PY
