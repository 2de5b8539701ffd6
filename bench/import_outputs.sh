#!/usr/bin/env bash
# Runs `jobtool import` over every drawing in a folder with each option set and several units
# settings, keeping each job, message and exit code, so that two builds' outputs can be compared
# with `diff -r` after a change meant to keep them byte for byte.
# Usage: bench/import_outputs.sh JOBTOOL DRAWINGS_FOLDER OUT_FOLDER   (FONT1.fnt: tests/data/fonts/SEG16.fnt)
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bin=$(realpath "$1"); drawings=$(realpath "$2"); out=$(realpath -m "$3")
rm -rf "$out"; mkdir -p "$out"
homes=$(mktemp -d); trap 'rm -rf "$homes"' EXIT
opts=("" "--mirror-x" "--mirror-y" "--mirror-x --mirror-y" "--mirror-x-text --mirror-y-text" "--layers-1-16" "--points"
    "--mirror-y --layers-1-16 --mirror-y-text")
units=("0.0000" "#0.00" "0" "#,##0.0" "0.0;(0.0)")
cd "$drawings"
for f in *.dxf *.plt; do
    [[ -e $f ]] || continue
    i=0
    for o in "${opts[@]}"; do
        i=$((i + 1))
        TORVANE_HOME=$(dirname "$bin") "$bin" import "$f" "$out/$f.$i.JOB" $o 2>"$out/$f.$i.err"; echo $? >"$out/$f.$i.rc"
    done
    for u in "${units[@]}"; do
        i=$((i + 1))
        mkdir -p "$homes/$i"; cp "$here/tests/data/fonts/SEG16.fnt" "$homes/$i/FONT1.fnt"
        printf '[Settings]\r\nUnitsFormat=%s\r\n' "$u" >"$homes/$i/Torvane.ini"
        TORVANE_HOME=$homes/$i "$bin" import "$f" "$out/$f.$i.JOB" 2>"$out/$f.$i.err"; echo $? >"$out/$f.$i.rc"
    done
done
