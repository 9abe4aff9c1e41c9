#!/bin/sh
# Runs a command as on a desktop where a screen reader listens: in a D-Bus session of its own
# with the accessibility bus started, on a virtual X display, with Qt's accessibility bridge
# switched on. The bridge comes up once the bus is there; the command waits for it.
#   on-accessibility-bus.sh AT_SPI_BUS_LAUNCHER COMMAND [ARGUMENT...]
set -eu
launcher=$1
shift
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 TABWRIGHT_ACCESSIBILITY_BUS=1
exec dbus-run-session -- sh -c '
    launcher=$1
    shift
    "$launcher" --launch-immediately >/dev/null 2>&1 &
    bus=$!
    status=0
    xvfb-run -a "$@" || status=$?
    kill "$bus" 2>/dev/null || true
    wait "$bus" 2>/dev/null || true
    exit "$status"
' on-accessibility-bus "$launcher" "$@"
