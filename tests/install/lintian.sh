#!/usr/bin/env bash
# lintian on the package in OUT: any tag above info fails, and so does any hardening tag, which
# lintian reports at info level.
set -euo pipefail
out=${1:?usage: lintian.sh OUT}
debs=("$out"/*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || { echo "expected one .deb in $out" >&2; exit 1; }
status=0
report=$(lintian --fail-on warning --display-info "${debs[0]}" 2>&1) || status=$?
echo "$report"
[[ $status -eq 0 ]] || { echo "FAIL: lintian reported a tag above info" >&2; exit 1; }
if grep -E '^[A-Z]: [^ ]+: hardening-' <<<"$report"; then
    echo "FAIL: lintian finds the program not hardened" >&2
    exit 1
fi
