#!/usr/bin/env bash
# The installed tabwright-cli answers --help (for itself and each command) and --version with
# status 0 in a bare environment: no display, no Oracle client, no configuration. Its manual
# page describes every option the help lists.
#   cli-options.sh PROGRAM VERSION MANPAGE
set -euo pipefail
program=$(realpath -s "${1:?usage: cli-options.sh PROGRAM VERSION MANPAGE}")
version=${2:?usage: cli-options.sh PROGRAM VERSION MANPAGE}
manpage=${3:?usage: cli-options.sh PROGRAM VERSION MANPAGE}
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

bare() {
    (cd "$work" && env -i PATH=/usr/bin:/bin HOME="$work" ORACLE_HOME="$work/no-oracle" \
        timeout 10 "$program" "$@")
}

for command in "" databases tables convert; do
    status=0
    output=$(bare $command --help 2>"$work/err") || status=$?
    echo "$ tabwright-cli $command --help"
    echo "$output"
    [[ $status -eq 0 ]] || fail "$command --help ended with status $status"
    [[ ! -s $work/err ]] || fail "$command --help wrote to standard error: $(<"$work/err")"
    [[ $(head -n 1 <<<"$output") == "Usage: tabwright-cli ${command:+$command }"* ]] ||
        fail "$command --help printed no usage line"
done

output=$(bare --version)
[[ $output == "tabwright-cli (Tabwright) $version" ]] || fail "--version printed '$output'"

# A usage error before any server is reached: status 2, nothing read from standard input.
status=0
bare convert 2>/dev/null </dev/null || status=$?
[[ $status -eq 2 ]] || fail "convert without a database ended with status $status"

page=$(zcat -f "$manpage")
for option in help version mysql-server mysql-login oracle-service oracle-user read-whole-tables; do
    roff=${option//-/\\\\-}
    grep -qE "^\\.B[IR]? .*\\\\-\\\\-$roff" <<<"$page" || fail "the manual page does not describe --$option"
done
for heading in 'EXIT STATUS' PASSWORDS; do
    grep -qx "\\.SH $heading" <<<"$page" || fail "the manual page has no section $heading"
done

if ((failures > 0)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "tabwright-cli answers --help and --version without a display or an Oracle client"
