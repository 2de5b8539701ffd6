#!/usr/bin/env bash
# Times `jobtool import` of ezdxf drawings beside ezdxf only reading the same files, process start
# included on both sides, each figure the best of several runs:
# - a drawing of 20,000 lines and 3,000 arcs (goal: the import at least 20 times faster than
#   ezdxf's read) and one ten times larger (goal: its import within 11 times the first's time);
# - a mixed drawing of 100,000 lines, 10,000 arcs, 2,000 ellipses and 5,000 texts (about 1.3
#   million job lines), with the same ratio beside it (MIXED_SCALE=n: also one n times larger);
# - jobtool's start: the best of 20 runs of `jobtool` without a verb (goal: under 50 ms).
# OLD=path/to/another/jobtool times a second build beside the first in the same run, for a
# before-and-after figure. ROUNDS=n measures the first ratio n times (each a best of several runs)
# and prints their median and spread, as the machine's load moves it; GOAL_ONLY=1 leaves out the
# larger drawings.
# Usage: bench/dxf_import_vs_ezdxf.sh [path/to/jobtool]
# Needs python3-ezdxf from Debian. Not part of the test run; making the large files takes minutes.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
jobtool=${1:-$here/build/install/jobtool}
old=${OLD:-}
[[ -x $jobtool ]] || { echo "no jobtool at $jobtool (give its path)" >&2; exit 1; }
[[ -z $old || -x $old ]] || { echo "no jobtool at $old (OLD)" >&2; exit 1; }
work=$(mktemp -d)
placed=()
# The texts are stroked with the installation's FONT1.fnt; a test font stands in when it is missing.
for tool in "$jobtool" $old; do
    font=$(dirname "$tool")/FONT1.fnt
    if [[ ! -e $font ]]; then cp "$here/tests/data/fonts/SEG16.fnt" "$font" && placed+=("$font"); fi
done
trap 'rm -rf "$work"; rm -f "${placed[@]}"' EXIT

/usr/bin/python3 - "$jobtool" "$work" "${MIXED_SCALE:-0}" "$old" "${ROUNDS:-1}" "${GOAL_ONLY:-0}" <<'PY'
import os, random, statistics, subprocess, sys, time
import ezdxf

jobtool, work, mixed_scale, old = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
rounds, goal_only = max(1, int(sys.argv[5])), sys.argv[6] == "1"
tools = [("jobtool", jobtool)] + ([("old jobtool", old)] if old else [])

def make_goal(path, n):
    random.seed(1214)
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    r = random.random
    for _ in range(20000 * n):
        x, y = r() * 300, r() * 200
        msp.add_line((x, y), (x + r() * 5, y + r() * 5))
    for _ in range(3000 * n):
        msp.add_arc((r() * 300, r() * 200), 0.5 + r() * 5, r() * 360, r() * 360)
    doc.saveas(path)

def make_mixed(path, n):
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

def timed(cmd, runs, ok=(0,)):
    best = None
    for _ in range(runs):
        start = time.perf_counter()
        rc = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
        t = time.perf_counter() - start
        if rc not in ok:
            sys.exit("%s failed (%d)" % (" ".join(cmd), rc))
        best = t if best is None else min(best, t)
    return best

def ezdxf_read(path):
    return timed(["/usr/bin/python3", "-c", "import ezdxf, sys; ezdxf.readfile(sys.argv[1])", path], 3)

def imports(path, runs=7):
    return {name: timed([tool, "import", path, path + ".job"], runs) for name, tool in tools}

def mb(path):
    return os.path.getsize(path) / 1e6

for name, tool in tools:
    start = timed([tool], 20, ok=(2,))
    print("%s start (no verb): %.1f ms (goal < 50 ms)" % (name, start * 1000))

small, large = os.path.join(work, "goal.dxf"), os.path.join(work, "goal10.dxf")
make_goal(small, 1)
ratios = {name: [] for name, _ in tools}
for _ in range(rounds):
    read = ezdxf_read(small)
    first = imports(small)
    for name, t in first.items():
        ratios[name].append(read / t)
        print("20,000 lines + 3,000 arcs (%.1f MB): ezdxf read %.3f s, %s import %.4f s, ratio %.1f (goal >= 25)"
              % (mb(small), read, name, t, read / t), flush=True)
if rounds > 1:
    for name, r in ratios.items():
        print("%s ratio over %d rounds: median %.1f, from %.1f to %.1f (goal >= 25), load average %s"
              % (name, rounds, statistics.median(r), min(r), max(r), " ".join(open("/proc/loadavg").read().split()[:3])))
os.remove(small + ".job")
if goal_only:
    sys.exit(0)
make_goal(large, 10)
tenfold = imports(large, 3)
for name, t in tenfold.items():
    print("ten times larger (%.1f MB): %s import %.3f s, %.1f times the first (goal <= 11)"
          % (mb(large), name, t, t / first[name]))
os.remove(large)
os.remove(large + ".job")

mixed = os.path.join(work, "mixed.dxf")
make_mixed(mixed, 1)
read = ezdxf_read(mixed)
base = imports(mixed, 3)
for name, t in base.items():
    print("mixed 117,000 entities (%.1f MB): ezdxf read %.3f s, %s import %.3f s, ratio %.1f"
          % (mb(mixed), read, name, t, read / t))
if mixed_scale > 1:
    big = os.path.join(work, "mixed_large.dxf")
    make_mixed(big, mixed_scale)
    for name, t in imports(big, 3).items():
        print("mixed %d times larger (%.1f MB): %s import %.3f s, %.1f times the mixed one"
              % (mixed_scale, mb(big), name, t, t / base[name]))
PY
