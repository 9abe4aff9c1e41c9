# What the tests of scripts/demo share; each sources this file, then calls start_demo.

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# The values the demo tells the operator to type.
eval "$(grep -E '^readonly (MYSQL|ORACLE)_[A-Z_]+=' "$repo/scripts/demo")"

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Ends the test: it fails when any check failed, and otherwise prints the text given.
finish() {
    if ((failures > 0)); then
        echo "$failures check(s) failed" >&2
        exit 1
    fi
    echo "$1"
}

# Starts the demo's throwaway MariaDB with its sample database and sets up the Oracle
# simulator as the demo does. Leaves work (a new folder named after NAME, removed on exit with
# the server), host (the server's address) and state (the simulator's file).
#
#   start_demo ADMIN NAME
start_demo() {
    local admin=$1
    work=$(mktemp -d "/tmp/$2.XXXXXX")
    trap 'bash "$repo/tests/fixtures/mariadb-server.sh" stop "$work/mariadb"; rm -rf "$work"' EXIT

    bash "$repo/tests/fixtures/mariadb-server.sh" start "$work/mariadb" 3306 "$repo/scripts/demo-data"
    host=$(<"$work/mariadb/host")

    state=$work/oracle-sim.sqlite
    "$admin" "$state" create
    "$admin" "$state" add-service "$ORACLE_SERVICE" localhost 1521
    printf '%s\n' "$ORACLE_PASSWORD" | "$admin" "$state" add-account "$ORACLE_SERVICE" "${ORACLE_USER^^}"
}
