#!/usr/bin/env bash
# What scripts/demo does on a machine without a display: its walk through the wizard, on a
# virtual X screen, against the demo's sample database and the simulator set up as the demo
# sets them up. The walk must reach the exit, answer every message box on the way (the run
# ends with errors, so there are several), save a picture of each step and open nothing on
# the desktop.
#
#   demo-walk.sh WALK ADMIN
set -euo pipefail
walk=${1:?usage: demo-walk.sh WALK ADMIN}
admin=${2:?usage: demo-walk.sh WALK ADMIN}
source "$(dirname "$0")/demo-setup.sh"
start_demo "$admin" tabwright-demo-walk-test
export ORACLE_SIM_STATE=$state

pictures=$work/pictures
status=0
printf '%s\n' "$host" "$MYSQL_LOGIN" "$MYSQL_PASSWORD" "$ORACLE_CONNECT" "$ORACLE_USER" \
    "$ORACLE_PASSWORD" |
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
        xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24" \
        "$walk" "$pictures" "$MYSQL_DATABASE" >"$work/output" 2>&1 || status=$?
cat "$work/output"

[[ $status -eq 0 ]] || fail "the walk ended with status $status"
grep -qF 'Checked Select All.' "$work/output" || fail "the walk did not check Select All"
grep -q '^Message "MySQL to ORACLE conversion completed with errors: .*": answered OK' \
    "$work/output" || fail "the walk did not answer the completion box"
grep -q '^Message "Do you want to exit from .*": answered Yes' "$work/output" ||
    fail "the walk did not leave with Exit and Yes"
# Leaving with Yes asks for the help document's page, which the walk only prints.
grep -q '^The window asks the desktop to open file://.*/tabwright-help\.html#what ' \
    "$work/output" || fail "leaving did not ask for the help document's page"
if grep -qF -e "$MYSQL_PASSWORD" -e "$ORACLE_PASSWORD" "$work/output"; then
    fail "a password appears in what the walk printed"
fi

# One picture for every step printed, each a real PNG of the window's size or larger.
mapfile -t named < <(sed -n 's/.*\[\([0-9][0-9]-[^]]*\.png\)\]$/\1/p' "$work/output")
((${#named[@]} >= 9)) || fail "only ${#named[@]} pictures were named"
for picture in "${named[@]}"; do
    kind=$(file -b "$pictures/$picture" 2>/dev/null || true)
    if [[ $kind =~ ^PNG\ image\ data,\ ([0-9]+)\ x\ ([0-9]+) ]]; then
        ((BASH_REMATCH[1] >= 600 && BASH_REMATCH[2] >= 500)) ||
            fail "$picture is only ${BASH_REMATCH[1]} x ${BASH_REMATCH[2]}"
    else
        fail "$picture is not a PNG picture: $kind"
    fi
done

# The simulator holds what the run copied.
[[ $(sqlite3 "$ORACLE_SIM_STATE" "SELECT COUNT(*) FROM rows") -gt 1000 ]] ||
    fail "the simulator holds too few rows after the walk"

finish "the demo walks through the wizard by itself"
