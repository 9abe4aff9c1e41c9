#!/usr/bin/env bash
# The program is built with the hardening flags of Debian's own packages: hardening-check (from
# devscripts) finds fortified functions, the stack protector, a position-independent
# executable, read-only relocations and immediate binding.
#
# Control-flow protection is marked in the program's ELF note only when every object linked in
# carries the mark, the C library's start files included, and Debian 12's do not. Where this
# toolchain can mark a program at all, the mark is required; otherwise the protection's
# instructions must be in the program's code.
set -euo pipefail
program=${1:?usage: hardening.sh PROGRAM}
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

if ! report=$(hardening-check --nocfprotection "$program"); then
    fail "hardening-check found flags missing"
fi
echo "$report"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'int main(void) { return 0; }\n' >"$work/probe.c"
toolchain_marks=no
if cc -O2 -fcf-protection "$work/probe.c" -o "$work/probe" 2>/dev/null &&
    readelf -n "$work/probe" | grep -q 'x86 feature: IBT, SHSTK'; then
    toolchain_marks=yes
fi
if [[ $toolchain_marks == yes ]]; then
    readelf -n "$program" | grep -q 'x86 feature: IBT, SHSTK' ||
        fail "the program is not marked for control-flow protection"
    echo " Control flow integrity: marked"
elif [[ $(uname -m) == x86_64 ]]; then
    entries=$(objdump -d --no-show-raw-insn "$program" | grep -c 'endbr64' || true)
    ((entries > 0)) || fail "the program's code has no control-flow protection (endbr64)"
    echo " Control flow integrity: $entries endbr64 branch targets (this toolchain's start files carry no mark)"
fi

if ((failures > 0)); then
    echo "$failures hardening check(s) failed for $program" >&2
    exit 1
fi
echo "$program is hardened"
