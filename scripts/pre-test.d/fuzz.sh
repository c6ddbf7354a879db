#!/usr/bin/env bash
# Fuzzes the drawing engine's native reader and DXF importer for a bounded
# time (TAVIX_FUZZ_SECONDS each, 30 by default) in a separate clang build.
# Fails on any crash, leak or sanitizer report; the input that broke it is
# left in build-fuzz/artifacts/ (add it to platform/cad/fuzz/regressions/
# once fixed). Needs no network.
set -uo pipefail
cd "$(dirname "$0")/../.."

seconds=${TAVIX_FUZZ_SECONDS:-30}
build=build-fuzz
fuzz=platform/cad/fuzz

mkdir -p "$build"
if ! cmake -S "$fuzz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_COMPILER=clang++ > "$build/configure.log" 2>&1; then
  cat "$build/configure.log"; echo "fuzz: configure failed" >&2; exit 1
fi
cmake --build "$build" -j4 > "$build/build.log" 2>&1 || { cat "$build/build.log"; echo "fuzz: build failed" >&2; exit 1; }

mkdir -p "$build/artifacts"
status=0
for target in native dxf; do
  work=$(mktemp -d)
  cp "$fuzz/corpus/$target/"* "$fuzz/regressions/$target/"* "$work/" 2>/dev/null
  log="$build/fuzz_$target.log"
  if "$build/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -max_len=65536 -artifact_prefix="$build/artifacts/$target-" -print_final_stats=1 \
       "$work" > "$log" 2>&1; then
    echo "fuzz $target: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') runs, no crash"
  else
    echo "fuzz $target: FAILED" >&2
    tail -n 40 "$log" >&2
    status=1
  fi
  rm -rf "$work"
done
exit $status
