#!/bin/bash
# DXF -> PDF of the same generated drawings by this engine (dxf2pdf, built
# with -DTAVIX_BENCHMARKS=ON) and, when it is installed, by LibreCAD's
# converter; the median of five runs of each, the PDF sizes and the ratio.
#   dxf2pdf-side-by-side.sh [build dir, default build-rel] [entities, default 100000]
# BEFORE=<another build dir> times that build's dxf2pdf on the same files
# too, in turn with the rest, for a before and after.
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
    if [ -n "${BEFORE:-}" ]; then
        before=$(median_ms "$BEFORE/bin/dxf2pdf" "$dxf" "$work/$kind-before.pdf")
        line="$line; before ${before} ms"
    fi
    if [ ${#other[@]} -gt 0 ]; then
        # LibreCAD 2.2's converter takes no output name: it writes the PDF
        # beside the DXF, under the DXF's name. It takes no paper size
        # either (--paper is ignored): its sheet is A4 portrait, ours A4
        # landscape, both fitted with 10 mm margins. The sheets are printed
        # below as each PDF gives them.
        theirs=$(median_ms "${other[@]}" dxf2pdf --fit --margins 10,10,10,10 "$dxf")
        line="$line; librecad ${theirs} ms, $(stat -c %s "${dxf%.dxf}.pdf" 2> /dev/null || echo '?') bytes"
        line="$line; librecad/tavix $(awk -v a="$theirs" -v b="$ours" 'BEGIN { printf "%.2f", a / b }')"
        if command -v pdfinfo > /dev/null 2>&1; then
            sheet() { pdfinfo "$1" 2> /dev/null | sed -n 's/^Page size: *//p'; }
            line="$line (sheets: tavix $(sheet "$work/$kind-tavix.pdf"), librecad $(sheet "${dxf%.dxf}.pdf"))"
        fi
    fi
    echo "$line"
done
[ ${#other[@]} -gt 0 ] || echo "LibreCAD is not installed: the comparison is skipped"
