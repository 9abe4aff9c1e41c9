#!/usr/bin/env bash
# The README's example of an unattended run, pasted into a shell as it stands (but for its
# build step, which is the build's under test), against the demo's MariaDB and the simulator;
# what it prints is what the README shows, rates apart.
#   cli-readme.sh BUILD
set -euo pipefail
build=$(realpath "${1:?usage: cli-readme.sh BUILD}")
repo=$(cd "$(dirname "$0")/../.." && pwd)
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

section=$(sed -n '/^## Unattended runs$/,/^## /p' "$repo/README.md")
example=$(awk '/^```sh$/ { code = 1; next } code && /^```$/ { exit } code { print }' <<<"$section")
[[ -n $example ]] || { echo "FAIL: the README has no example under Unattended runs" >&2; exit 1; }
shown=$(awk '/^The conversion prints/ { after = 1; next }
             after && /^    / { print substr($0, 5); seen = 1; next }
             seen { exit }' <<<"$section")
[[ -n $shown ]] || fail "the README shows no output of the example"

# The repository's folder as the example expects it, with the build under test as build/.
place=$(mktemp -d /tmp/tabwright-cli-readme.XXXXXX)
ln -s "$build" "$place/build"
ln -s "$repo/tests" "$place/tests"
ln -s "$repo/scripts" "$place/scripts"
# Should the example stop part-way, its server is stopped all the same.
# shellcheck disable=SC2016 # expanded by the shell that runs the example
guard='trap '\''[[ -n ${work:-} ]] && bash tests/fixtures/mariadb-server.sh stop "$work/mariadb" >/dev/null; rm -rf "${work:-/nonexistent}"'\'' EXIT'
script=$(printf '%s\n%s\n' "$guard" "$(grep -v '^cmake --build ' <<<"$example")")
output=$(cd "$place" && env -u ORACLE_SIM_STATE -u ORACLE_HOME bash -c "$script" 2>&1) || true
rm -rf "$place"
echo "$output"

tables=$(sed -n '/^Lieferanten/,/^store_locations$/p' <<<"$output")
for table in customers orders 'order items' all_types; do
    grep -qxF "$table" <<<"$tables" || fail "the tables command did not list $table"
done
# The README's lines, with any rate.
while IFS= read -r line; do
    pattern=$(sed -E 's/[][\.*^$+?(){}|]/\\&/g; s#[0-9]+ rows/s$#[0-9]+ rows/s#' <<<"$line")
    grep -qxE "$pattern" <<<"$output" || fail "the example did not print: $line"
done <<<"$shown"

if ((failures > 0)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "the README's example of an unattended run works as shown"
