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

other=()
if command -v librecad > /dev/null 2>&1; then
    other=(librecad)
    # It is a desktop program: without a display, a virtual one.
    if [ -z "${DISPLAY:-}" ] && command -v xvfb-run > /dev/null 2>&1; then other=(xvfb-run -a librecad); fi
fi

echo "load: $(uptime)"
for kind in lines mixed; do
    dxf="$work/$kind.dxf"
    "$tool" --sample "$kind" "$n" "$dxf"
    ours=$(median_ms "$tool" "$dxf" "$work/$kind-tavix.pdf")
    "$tool" "$dxf" "$work/$kind-tavix.pdf" > /dev/null
    line="$kind $n: tavix ${ours} ms, $(stat -c %s "$work/$kind-tavix.pdf") bytes"
    if [ ${#other[@]} -gt 0 ]; then
        theirs=$(median_ms "${other[@]}" dxf2pdf -o "$work/$kind-other.pdf" "$dxf")
        line="$line; librecad ${theirs} ms, $(stat -c %s "$work/$kind-other.pdf" 2> /dev/null || echo '?') bytes"
        line="$line; librecad/tavix $(awk -v a="$theirs" -v b="$ours" 'BEGIN { printf "%.2f", a / b }')"
    fi
    echo "$line"
done
[ ${#other[@]} -gt 0 ] || echo "LibreCAD is not installed: the comparison is skipped"
