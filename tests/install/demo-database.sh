#!/usr/bin/env bash
# The demo's promise, without the window: its sample database loads into a throwaway MariaDB
# the way scripts/demo loads it, holds every MySQL column type, keys, a view and awkward
# names, and converts into the simulator with exactly the six values the demo prints.
#
#   demo-database.sh DRIVER ADMIN
set -euo pipefail
driver=${1:?usage: demo-database.sh DRIVER ADMIN}
admin=${2:?usage: demo-database.sh DRIVER ADMIN}
source "$(dirname "$0")/demo-setup.sh"
start_demo "$admin" tabwright-demo-test

root_query() {
    mariadb --no-defaults --socket="$work/mariadb/mysqld.sock" --user=root \
        --default-character-set=utf8mb4 --batch --skip-column-names -e "$1"
}

types=$(root_query "SELECT DISTINCT LOWER(DATA_TYPE) FROM information_schema.COLUMNS
                    WHERE TABLE_SCHEMA = '$MYSQL_DATABASE'")
for type in tinyint smallint mediumint int bigint decimal float double bit date time datetime \
    timestamp year char varchar binary varbinary tinyblob blob mediumblob longblob tinytext \
    text mediumtext longtext enum set point linestring polygon geometry; do
    grep -qxF "$type" <<<"$types" || fail "no column of type $type"
done
keys=$(root_query "SELECT DISTINCT COLUMN_KEY FROM information_schema.COLUMNS
                   WHERE TABLE_SCHEMA = '$MYSQL_DATABASE' AND COLUMN_KEY <> ''")
for key in PRI UNI MUL; do
    grep -qxF "$key" <<<"$keys" || fail "no column with key $key"
done
[[ $(root_query "SELECT COUNT(*) FROM information_schema.VIEWS
                 WHERE TABLE_SCHEMA = '$MYSQL_DATABASE'") -ge 1 ]] || fail "no view"

# Tables as the selection page lists them, and the rows each holds.
mapfile -t tables < <(root_query "SELECT TABLE_NAME FROM information_schema.TABLES
                                   WHERE TABLE_SCHEMA = '$MYSQL_DATABASE' ORDER BY TABLE_NAME")
table_list=$(printf '%s\n' "${tables[@]}")
grep -q ' ' <<<"$table_list" || fail "no table name with a blank"
LC_ALL=C grep -q $'[\x80-\xff]' <<<"$table_list" || fail "no non-ASCII table name"
declare -A source_rows
total=0
for table in "${tables[@]}"; do
    source_rows[$table]=$(root_query "SELECT COUNT(*) FROM \`$MYSQL_DATABASE\`.\`$table\`")
    total=$((total + source_rows[$table]))
done
((total >= 2000 && total <= 10000)) || fail "the sample holds $total rows, not a few thousand"

# A conversion of every table with the six values, into the simulator as the demo sets it up.
output=$(printf '%s\n%s\n' "$MYSQL_PASSWORD" "$ORACLE_PASSWORD" |
    ORACLE_SIM_STATE=$state "$driver" "$host" "$MYSQL_LOGIN" "$ORACLE_CONNECT" "$ORACLE_USER" \
        "$MYSQL_DATABASE" "${tables[@]}" | grep -vE '^(StartActivityTimer|StopActivityTimer)$|^SetTitle ')
printf '%s\n' "$output"
if grep -qF -e "$MYSQL_PASSWORD" -e "$ORACLE_PASSWORD" <<<"$output"; then
    fail "a password appears in what the run showed"
fi

# Every table arrives with all its rows, except what the demo tells the operator to expect:
# rows whose binary values (product thumbnails, most rows of all_types) are no UTF-8 text or
# hold zero bytes are left out, and the spatial columns of store_locations have no Oracle type.
arrived_tables=$("$admin" "$state" tables)
for table in "${tables[@]}"; do
    upper=${table^^}
    expected=${source_rows[$table]}
    case $table in
    all_types) expected=1 ;;
    products) expected=$(root_query "SELECT COUNT(*) FROM \`$MYSQL_DATABASE\`.products
                                     WHERE thumbnail IS NULL") ;;
    store_locations) expected=absent ;;
    esac
    if grep -qxF "SYSTEM"$'\t'"$upper" <<<"$arrived_tables"; then
        arrived=$(sqlite3 "$state" "SELECT COUNT(*) FROM rows WHERE table_id =
                  (SELECT id FROM tables WHERE owner = 'SYSTEM' AND name = '${upper//\'/\'\'}')")
    else
        arrived=absent
    fi
    [[ $arrived == "$expected" ]] || fail "$table: $arrived rows arrived, $expected expected"
done

# A few awkward values, byte for byte.
suppliers=$("$admin" "$state" rows SYSTEM 'LIEFERANTEN_ÜBERSICHT')
for value in 'Gärtnerei Blümchen GmbH' "L'Atelier du Thé" '"Quoted" Supplies Ltd.' '東京キッチン'; do
    grep -qF "$value" <<<"$suppliers" || fail "supplier $value did not arrive"
done
customers=$("$admin" "$state" rows SYSTEM CUSTOMERS)
grep -qF 'Stammkunde 😀 seit 2019' <<<"$customers" || fail "the emoji in the customers' notes did not arrive"

finish "the demo database converts as the demo says"
