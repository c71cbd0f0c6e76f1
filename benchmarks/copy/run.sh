#!/usr/bin/env bash
# Starts a throwaway PostgreSQL, builds 1,000,000 rows x 10 mixed columns in a PostgreSQL database and
# in a SQLite file, then times the batch copy (`ledgrin -B:`) into a second PostgreSQL database (directly
# and through the PostgreSQL ODBC driver) and into a SQLite file beside the pipes of the same rows,
# RUNS times each in turn.
#   run.sh LEDGRIN_BINARY OUT_DIR [RUNS]        (as root: the cluster runs as "postgres")
# LEDGRIN_BENCH_ROWS sets another number of rows (to see that memory does not grow with it).
set -euo pipefail
program=$(realpath "$1") out_dir=$(realpath -m "$2") runs=${3:-3} rows=${LEDGRIN_BENCH_ROWS:-1000000}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/lib/pg-throwaway.sh"
pgdir=$(mktemp -d /tmp/ledgrin-bench-pg.XXXXXX)
trap 'pg_stop "$pgdir"' EXIT
pg_start "$pgdir" "${LEDGRIN_BENCH_PG_PORT:-$((55000 + RANDOM % 1000))}"
source "$here/../lib.sh"
mkdir -p "$out_dir"

on() { # database, then psql arguments
  local db=$1
  shift
  psql -h "$LEDGRIN_PG_HOST" -p "$LEDGRIN_PG_PORT" -U "$LEDGRIN_PG_USER" -d "$db" -v ON_ERROR_STOP=1 -q "$@"
}
ado() { echo "Provider=PostgreSQL;Data Source=$LEDGRIN_PG_HOST:$LEDGRIN_PG_PORT;Location=$1;User ID=$LEDGRIN_PG_USER;Password=$LEDGRIN_PG_PASSWORD"; }

"${pg[@]}" -c "CREATE DATABASE bench_src" -c "CREATE DATABASE bench_dst"
columns="id integer PRIMARY KEY, big bigint, amount numeric(12,2), ratio double precision, name varchar(40),
  code varchar(32), day date, stamp timestamp, flag boolean, maybe integer"
on bench_src <<SQL
CREATE TABLE t ($columns);
INSERT INTO t SELECT n, n * 7919::bigint, (n % 100000) / 100.0, n / 3.0, '名前 ' || n, md5(n::text),
  DATE '2000-01-01' + (n % 9000), TIMESTAMP '2020-01-01' + n * INTERVAL '1.5 second', n % 2 = 0,
  CASE WHEN n % 5 = 0 THEN NULL ELSE n % 1000 END
  FROM generate_series(1, $rows) n;
VACUUM ANALYZE t;
SQL
on bench_dst -c "CREATE TABLE t ($columns)"

# The same rows in a SQLite file, through a CSV export of the PostgreSQL table.
export sqlite_db=$out_dir/src.db
rm -f "$sqlite_db" "$out_dir/rows.csv"
on bench_src -c "\\copy t TO '$out_dir/rows.csv' CSV"
sqlite3 "$sqlite_db" <<SQL
CREATE TABLE t ($columns);
.mode csv
.import '$out_dir/rows.csv' t
UPDATE t SET maybe = NULL WHERE maybe = '';
SQL
rm -f "$out_dir/rows.csv"

# One copy-information file per source: the whole table, the destination emptied first.
cpi() { # name source-connection [destination-connection]
  printf '%s\r\n' "CONNECTSTR_S=$2" "CONNECTSTR_D=${3:-$(ado bench_dst)}" "TABLE_S=t" "TABLE_D=t" \
    "ComCnsDBType_D=POSTGRESQL" "OUTTABLETRNCATE=1" > "$out_dir/$1.CPI"
  echo "$out_dir/$1.CPI" > "$out_dir/$1.CIS"
}
odbc_dst="Provider=MSDASQL;Driver={PostgreSQL Unicode};Server=$LEDGRIN_PG_HOST;Port=$LEDGRIN_PG_PORT;Database=bench_dst;UID=$LEDGRIN_PG_USER;PWD=$LEDGRIN_PG_PASSWORD"
export sqlite_dst=$out_dir/dst.db
rm -f "$sqlite_dst"
sqlite3 "$sqlite_dst" "CREATE TABLE t ($columns)"
cpi pg "$(ado bench_src)"
cpi sqlite "Provider=SQLite;Data Source=$sqlite_db"
cpi odbc "$(ado bench_src)" "$odbc_dst"
cpi tosqlite "$(ado bench_src)" "Provider=SQLite;Data Source=$sqlite_dst"

export LEDGRIN_WORK=$out_dir/work
empty() { on bench_dst -c "TRUNCATE t"; }
pg_pipe() {
  on bench_src -c "COPY t TO STDOUT" | on bench_dst -c "COPY t FROM STDIN"
}
sqlite_pipe() {
  sqlite3 -csv "$sqlite_db" "SELECT * FROM t" | on bench_dst -c "COPY t FROM STDIN CSV"
}
tosqlite_pipe() {
  rm -f "$sqlite_dst.csv"
  mkfifo "$sqlite_dst.csv"
  on bench_src -c "COPY t TO STDOUT CSV" > "$sqlite_dst.csv" &
  sqlite3 "$sqlite_dst" -cmd "DELETE FROM t" ".import --csv '$sqlite_dst.csv' t"
  wait
  rm -f "$sqlite_dst.csv"
}
check() { # the rows arrived
  [ "$(on bench_dst -At -c "SELECT count(*) FROM t")" = "$rows" ] || { echo "rows missing" >&2; exit 1; }
}
check_sqlite() {
  [ "$(sqlite3 "$sqlite_dst" "SELECT count(*) FROM t")" = "$rows" ] || { echo "rows missing" >&2; exit 1; }
}

# One untimed run of each first, so that every run meets a warm server and a warm file cache.
"$program" -B:"$out_dir/pg.CIS"; check
empty; pg_pipe; check
for run in $(seq "$runs"); do
  echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
  measure "PostgreSQL to PostgreSQL: ledgrin -B:, run $run" "$program" -B:"$out_dir/pg.CIS"; check
  empty; measure "PostgreSQL to PostgreSQL: COPY pipe, run $run" bash -c "$(declare -f on pg_pipe); pg_pipe"; check
  measure "SQLite to PostgreSQL: ledgrin -B:, run $run" "$program" -B:"$out_dir/sqlite.CIS"; check
  empty; measure "SQLite to PostgreSQL: sqlite3 | COPY pipe, run $run" bash -c "$(declare -f on sqlite_pipe); sqlite_pipe"; check
  measure "PostgreSQL to PostgreSQL through ODBC: ledgrin -B:, run $run" "$program" -B:"$out_dir/odbc.CIS"; check
  measure "PostgreSQL to SQLite: ledgrin -B:, run $run" "$program" -B:"$out_dir/tosqlite.CIS"; check_sqlite
  measure "PostgreSQL to SQLite: COPY CSV | sqlite3 .import, run $run" \
    bash -c "$(declare -f on tosqlite_pipe); tosqlite_pipe"; check_sqlite
done
