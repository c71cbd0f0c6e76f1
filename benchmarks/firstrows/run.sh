#!/usr/bin/env bash
# Creates the 1,000,000-row table of 10 columns in PostgreSQL and in a SQLite file (once), then
# measures the first rows painted in the data grid beside psql / sqlite3 reading every row.
#   run.sh BENCH_BINARY SQLITE_FILE        (PostgreSQL from LEDGRIN_PG_HOST/PORT/USER/PASSWORD/DB)
set -euo pipefail
bench=$1 sqlite_file=$2
rows=1000000
source "$(dirname "$0")/../lib.sh"
columns="n AS id, n * 7 AS qty, n * 1.25 AS price, 'code ' || n AS code, 'a longer text for row ' || n AS note"

if [ "$("${pg[@]}" -At -c "SELECT to_regclass('bench_first') IS NOT NULL")" != t ]; then
  "${pg[@]}" -c "CREATE TABLE bench_first AS SELECT $columns, n % 1000 AS grp, date '2020-01-01' + n % 3000 AS day,
    timestamp '2020-01-01' + n * interval '1 second' AS stamp, n % 2 = 0 AS flag,
    CASE WHEN n % 10 = 0 THEN NULL ELSE n END AS maybe FROM generate_series(1, $rows) n;
    ALTER TABLE bench_first ADD PRIMARY KEY (id)"
  "${pg[@]}" -c "VACUUM ANALYZE bench_first"
fi
if [ ! -f "$sqlite_file" ]; then
  sqlite3 "$sqlite_file" "CREATE TABLE bench_first(id INTEGER PRIMARY KEY, qty INTEGER, price NUMERIC(12,2),
    code VARCHAR(20), note VARCHAR(40), grp INTEGER, day DATE, stamp TIMESTAMP, flag BOOLEAN, maybe INTEGER);
    WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < $rows)
    INSERT INTO bench_first SELECT $columns, n % 1000, date('2020-01-01', '+' || (n % 3000) || ' days'),
      datetime('2020-01-01', '+' || n || ' seconds'), n % 2 = 0, CASE WHEN n % 10 = 0 THEN NULL ELSE n END FROM s;"
fi

measure "grid, PostgreSQL: first rows" "$bench" "$pg_ado" bench_first
measure "grid, PostgreSQL: first rows, then every row (navigator last)" "$bench" "$pg_ado" bench_first all
measure "psql -At, every row to /dev/null" "${pg[@]}" -At -c "SELECT * FROM bench_first" -o /dev/null
measure "grid, SQLite: first rows" "$bench" "Provider=SQLite;Data Source=$sqlite_file" bench_first
measure "grid, SQLite: first rows, then every row (navigator last)" "$bench" "Provider=SQLite;Data Source=$sqlite_file" bench_first all
measure "sqlite3, every row to /dev/null" sqlite3 -cmd ".output /dev/null" "$sqlite_file" "SELECT * FROM bench_first"
