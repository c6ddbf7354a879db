#!/usr/bin/env bash
# Checks that every ELF program and library under the given files and folders
# carries the distribution's hardening, as lintian judges it:
#   position-independent (a program is a shared object to the loader),
#   full RELRO (a read-only relocation segment and immediate binding),
#   stack protector (it calls __stack_chk_fail),
# and, for the files together, source fortification: when they call C
# library functions that have a checked variant, they call checked variants
# too. (Judged per file, as lintian does, this misjudges C++ code whose
# copies all go through the compiler's own built-ins, which are never
# checked: the KelvoText library, built fortified, calls memcpy but no
# checked function.)
# Lists what each file lacks and fails; fails too when it finds no ELF file.
#   scripts/check-hardening.sh build-rel/bin
#   scripts/check-hardening.sh <folder a package was unpacked into>
set -uo pipefail

[ $# -gt 0 ] || { echo "usage: $0 FILE|FOLDER..." >&2; exit 2; }

# The C library's functions that have a checked __NAME_chk variant.
libc=$(ldconfig -p 2>/dev/null | sed -n 's/^\s*libc\.so\.6 (.*x86-64.*) => //p' | head -n 1)
[ -n "$libc" ] || libc=$(gcc -print-file-name=libc.so.6)
fortifiable=$(readelf --dyn-syms -W "$libc" | awk '{print $8}' | sed -n 's/^__\(.*\)_chk@.*/\1/p' | sort -u)
[ -n "$fortifiable" ] || { echo "check-hardening: no checked functions found in $libc" >&2; exit 2; }

status=0
checked=0
checkedCalls=""
plainCalls=""
while IFS= read -r -d '' f; do
  [ "$(head -c 4 "$f" | od -An -c | tr -d ' ')" = '177ELF' ] || continue
  checked=$((checked + 1))
  lacks=()
  readelf -hW "$f" | grep -q 'Type: *DYN' || lacks+=("position independence")
  readelf -lW "$f" | grep -q 'GNU_RELRO' || lacks+=("RELRO")
  readelf -dW "$f" | grep -Eq '\(BIND_NOW\)|\(FLAGS_1\).*\bNOW\b|\(FLAGS\).*\bBIND_NOW\b' || lacks+=("immediate binding")
  imports=$(readelf --dyn-syms -W "$f" | awk '$7 == "UND" {print $8}' | sed 's/@.*//' | sort -u)
  grep -qx '__stack_chk_fail' <<< "$imports" || lacks+=("stack protector")
  grep -q '^__.*_chk$' <<< "$imports" && checkedCalls=yes
  [ -n "$(comm -12 <(echo "$fortifiable") <(echo "$imports"))" ] && plainCalls="$plainCalls $f"
  if [ ${#lacks[@]} -gt 0 ]; then
    printf '%s: no %s\n' "$f" "$(IFS=,; echo "${lacks[*]}" | sed 's/,/, no /g')" >&2
    status=1
  fi
done < <(find "$@" -type f -print0)

if [ $checked -eq 0 ]; then
  echo "check-hardening: no ELF file under $*" >&2
  exit 1
fi
if [ -n "$plainCalls" ] && [ -z "$checkedCalls" ]; then
  echo "check-hardening: no source fortification: no checked function called by${plainCalls}" >&2
  status=1
fi
[ $status -eq 0 ] && echo "check-hardening: $checked ELF files hardened"
exit $status
