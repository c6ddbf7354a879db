#!/bin/bash
# DXF -> PDF of the same generated drawings by this engine (dxf2pdf, built
# with -DTAVIX_BENCHMARKS=ON) and, when it is installed, by LibreCAD's
# converter; the median of five runs of each, the PDF sizes and the ratio.
#   dxf2pdf-side-by-side.sh [build dir, default build-rel] [entities, default 100000]
set -euo pipefail

build=${1:-build-rel}
n=${2:-100000}
tool="$build/bin/dxf2pdf"
[ -x "$tool" ] || { echo "no $tool: configure a Release build with -DTAVIX_BENCHMARKS=ON" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Median of five wall-clock times of a command, in milliseconds.
median_ms() {
    local times=()
    for _ in 1 2 3 4 5; do
        local t0 t1
        t0=$(date +%s%N)
        "$@" > /dev/null 2>&1 || { echo "failed: $*" >&2; return 1; }
        t1=$(date +%s%N)
        times+=($(( (t1 - t0) / 1000000 )))
    done
    printf '%s\n' "${times[@]}" | sort -n | sed -n 3p
}

# Both run on Qt's offscreen platform: no display, and no display server's
# start-up counted against either.
export QT_QPA_PLATFORM=offscreen
other=()
if command -v librecad > /dev/null 2>&1; then other=(librecad); fi

echo "load: $(uptime)"
for kind in lines mixed; do
    dxf="$work/$kind.dxf"
    "$tool" --sample "$kind" "$n" "$dxf"
    ours=$(median_ms "$tool" "$dxf" "$work/$kind-tavix.pdf")
    "$tool" "$dxf" "$work/$kind-tavix.pdf" > /dev/null
    line="$kind $n: tavix ${ours} ms, $(stat -c %s "$work/$kind-tavix.pdf") bytes"
    if [ ${#other[@]} -gt 0 ]; then
        # LibreCAD 2.2's converter takes no output name: it writes the PDF
        # beside the DXF, under the DXF's name. Fitted to the same sheet as
        # ours: A4 landscape, 10 mm margins.
        theirs=$(median_ms "${other[@]}" dxf2pdf --fit --paper 297x210 --margins 10,10,10,10 "$dxf")
        line="$line; librecad ${theirs} ms, $(stat -c %s "${dxf%.dxf}.pdf" 2> /dev/null || echo '?') bytes"
        line="$line; librecad/tavix $(awk -v a="$theirs" -v b="$ours" 'BEGIN { printf "%.2f", a / b }')"
    fi
    echo "$line"
done
[ ${#other[@]} -gt 0 ] || echo "LibreCAD is not installed: the comparison is skipped"
