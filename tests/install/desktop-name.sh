#!/usr/bin/env bash
# The installed program names the installed desktop entry as its desktop file, so that window
# managers (Wayland's app_id included) match its window to the entry and its icon. A probe
# preloaded into the program reports the name once the window is open.
#   desktop-name.sh ROOT PROBE    (ROOT: the installed tree's /usr)
set -euo pipefail
root=${1:?usage: desktop-name.sh ROOT PROBE}
probe=${2:?usage: desktop-name.sh ROOT PROBE}
entries=("$root"/share/applications/*.desktop)
[[ ${#entries[@]} -eq 1 && -f ${entries[0]} ]] || { echo "FAIL: expected one desktop entry" >&2; exit 1; }
expected=$(basename "${entries[0]}" .desktop)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
(cd "$work" && env -u ORACLE_HOME -u LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen \
    LD_PRELOAD="$probe" timeout 20 "$root/bin/tabwright" >"$work/output" 2>&1) || status=$?
cat "$work/output"
[[ $status -eq 0 ]] || { echo "FAIL: the probed program ended with status $status" >&2; exit 1; }
grep -qx 'visible-window=Vorlane Database Converter - MySQL to ORACLE' "$work/output" ||
    { echo "FAIL: the probe saw no open main window" >&2; exit 1; }
grep -qxF "desktop-file-name=$expected" "$work/output" ||
    { echo "FAIL: the program does not name its desktop entry $expected" >&2; exit 1; }
echo "the program names its desktop entry $expected"
