#!/usr/bin/env bash
# Checks that every C++ file of the tree is laid out as the formatter lays it
# out (.clang-format at the root); lists the files that are not and fails.
# Run `clang-format -i FILE` (or `git clang-format` on a change) to fix them.
set -uo pipefail
cd "$(dirname "$0")/../.."

if git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
  mapfile -t files < <(git ls-files -co --exclude-standard -- '*.cpp' '*.h' '*.hpp')
else
  mapfile -t files < <(find . -path './build*' -prune -o -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' \) -print)
fi

# clang-format names each file it would change in a "file:line:col: error:" line.
mapfile -t unformatted < <(printf '%s\0' "${files[@]}" \
  | xargs -0 -P "$(nproc 2>/dev/null || echo 2)" -n 16 clang-format --dry-run --Werror 2>&1 \
  | sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: .*/\1/p' | sort -u)
if [ ${#unformatted[@]} -gt 0 ]; then
  echo "format: ${#unformatted[@]} file(s) not laid out by clang-format:" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi
echo "format: ${#files[@]} files laid out by clang-format"
