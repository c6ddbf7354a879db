#!/bin/bash
# DXF loads each in a fresh process (dxf2pdf --load, built with
# -DTAVIX_BENCHMARKS=ON): the median of seven of the load times the tool
# prints, for the generated lines and mixed drawings, beside the warm
# figures of BM_DxfImport and BM_DxfImportMixed (cad_bench).
#   cold-load.sh [build dir, default build-rel] [entities, default 100000]
set -euo pipefail

build=${1:-build-rel}
n=${2:-100000}
tool="$build/bin/dxf2pdf"
[ -x "$tool" ] || { echo "no $tool: configure a Release build with -DTAVIX_BENCHMARKS=ON" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

echo "load: $(uptime)"
for kind in lines mixed; do
    dxf="$work/$kind.dxf"
    "$tool" --sample "$kind" "$n" "$dxf" 2> /dev/null
    times=()
    for _ in 1 2 3 4 5 6 7; do
        times+=("$("$tool" --load "$dxf" 2> /dev/null | sed -n 's/^load \([0-9]*\) ms.*/\1/p')")
    done
    echo "$kind $n, fresh process: $(printf '%s\n' "${times[@]}" | sort -n | sed -n 4p) ms (median of 7)"
done
if [ -x "$build/bin/cad_bench" ]; then
    "$build/bin/cad_bench" --benchmark_filter="BM_DxfImport(Mixed)?/$n\$" --benchmark_repetitions=5 \
        --benchmark_report_aggregates_only=true 2> /dev/null | grep -E 'median' || true
fi
