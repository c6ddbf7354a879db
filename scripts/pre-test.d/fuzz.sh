#!/usr/bin/env bash
# Fuzzes what the user opens, for a bounded time each (TAVIX_FUZZ_SECONDS,
# 30 by default) in a separate clang build: the native reader and the DXF
# importer (reading alone, and reading then painting, measuring and
# picking), the companion data file, the battery list, the message files
# and INI files, and the rows of a Jet file's data pages.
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
cmake --build "$build" -j"${TAVIX_FUZZ_JOBS:-4}" > "$build/build.log" 2>&1 || { cat "$build/build.log"; echo "fuzz: build failed" >&2; exit 1; }

mkdir -p "$build/artifacts"
status=0
# The view targets start from the inputs of their reader.
corpus_of() { case $1 in native_view) echo native ;; dxf_view) echo dxf ;; *) echo "$1" ;; esac; }
for target in native dxf native_view dxf_view tvd zbt messages ini jet; do
  work=$(mktemp -d)
  for s in "$(corpus_of "$target")" "$target"; do
    cp "$fuzz/corpus/$s/"* "$fuzz/regressions/$s/"* "$work/" 2>/dev/null
  done
  log="$build/fuzz_$target.log"
  if "$build/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -max_len=65536 -artifact_prefix="$build/artifacts/$target-" -print_final_stats=1 \
       "$work" > "$log" 2>&1; then
    echo "fuzz $target: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') runs in ${seconds}s, no crash"
  else
    echo "fuzz $target: FAILED" >&2
    tail -n 40 "$log" >&2
    status=1
  fi
  rm -rf "$work"
done
exit $status
