#!/usr/bin/env bash
# The installed command's two options: --help prints a short usage and --version the
# four-part version, both on a console without any display and without opening a window; any
# other command line opens the window as no options do. The manual page lists both options.
#   options.sh PROGRAM VERSION MANPAGE
set -euo pipefail
program=$(realpath -s "${1:?usage: options.sh PROGRAM VERSION MANPAGE}")
version=${2:?usage: options.sh PROGRAM VERSION MANPAGE}
manpage=${3:?usage: options.sh PROGRAM VERSION MANPAGE}
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# No display and the X11 platform forced: a program that reached for a window would abort.
console() {
    (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u ORACLE_HOME -u LD_LIBRARY_PATH \
        QT_QPA_PLATFORM=xcb timeout 10 "$program" "$@")
}

# Runs the program on the console with one option and shows what it printed, which stays in
# output; an option must end with status 0.
run_option() {
    local status=0
    output=$(console "$1" 2>&1) || status=$?
    echo "$ tabwright $1"
    echo "$output"
    [[ $status -eq 0 ]] || fail "$1 ended with status $status"
}

for option in --help -h; do
    run_option "$option"
    grep -q '^Usage: .*tabwright \[options\]$' <<<"$output" || fail "$option printed no usage line"
    for listed in --help --version; do
        grep -qe "$listed" <<<"$output" || fail "$option does not list $listed"
    done
    grep -qiE 'qt\.qpa|could not connect' <<<"$output" && fail "$option reached for a display"
done

for option in --version -v; do
    run_option "$option"
    [[ $output == "Tabwright $version" ]] || fail "$option printed '$output', not 'Tabwright $version'"
done

# Anything else is no information request: the window opens and stays open.
for arguments in "--no-such-option" "-reverse" "some-file"; do
    status=0
    (cd "$work" && env -u ORACLE_HOME -u LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen \
        timeout 3 "$program" $arguments >"$work/output" 2>&1) || status=$?
    [[ $status -eq 124 ]] || fail "tabwright $arguments ended with status $status instead of opening the window"
done

page=$(zcat -f "$manpage")
for listed in 'help' 'version'; do
    grep -qE "^\\.B.*\\\\-\\\\-$listed" <<<"$page" || fail "the manual page does not describe --$listed"
done

if ((failures > 0)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "--help and --version answer without a window"
