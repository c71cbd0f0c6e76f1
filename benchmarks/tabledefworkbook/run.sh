#!/usr/bin/env bash
# Starts a throwaway PostgreSQL, builds a database of TABLES tables x 20 columns (a few rows each, with
# comments, a primary key and an index), then measures the table-definition workbook from the command
# line beside pg_dump --schema-only of the same database, RUNS times each in turn.
#   run.sh LEDGRIN_BINARY OUT_DIR [RUNS] [TABLES]        (as root: the cluster runs as "postgres")
set -euo pipefail
program=$(realpath "$1") out_dir=$2 runs=${3:-3} tables=${4:-3000}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/lib/pg-throwaway.sh"
pgdir=$(mktemp -d /tmp/ledgrin-bench-pg.XXXXXX)
trap 'pg_stop "$pgdir"' EXIT
pg_start "$pgdir" "${LEDGRIN_BENCH_PG_PORT:-$((55000 + RANDOM % 1000))}"
source "$here/../lib.sh"

"${pg[@]}" -c "CREATE DATABASE bench_tabledef"
psql -h "$LEDGRIN_PG_HOST" -p "$LEDGRIN_PG_PORT" -U "$LEDGRIN_PG_USER" -d bench_tabledef -v ON_ERROR_STOP=1 -q \
  -v tables="$tables" <<'SQL'
SET bench.tables = :'tables';
DO $$
DECLARE
  t int;
  cols text;
BEGIN
  SELECT string_agg(format('c%s %s', c, CASE c % 4 WHEN 0 THEN 'varchar(40)' WHEN 1 THEN 'numeric(10,2)'
                                                   WHEN 2 THEN 'date' ELSE 'integer' END), ', ')
    INTO cols FROM generate_series(2, 20) c;
  FOR t IN 1..current_setting('bench.tables')::int LOOP
    EXECUTE format('CREATE TABLE bench_t%s (id integer PRIMARY KEY, %s)', t, cols);
    EXECUTE format('CREATE INDEX ON bench_t%s (c3, c4)', t);
    EXECUTE format('COMMENT ON TABLE bench_t%s IS %L', t, '表' || t || 'のコメント');
    FOR c IN 2..20 LOOP
      EXECUTE format('COMMENT ON COLUMN bench_t%s.c%s IS %L', t, c, '項目' || c);
    END LOOP;
    EXECUTE format('INSERT INTO bench_t%s (id, c3, c4) SELECT n, n * 10, %L || n FROM generate_series(1, 5) n', t, 'v');
  END LOOP;
END $$;
VACUUM ANALYZE;
SQL
ado="Provider=PostgreSQL;Data Source=$LEDGRIN_PG_HOST:$LEDGRIN_PG_PORT;Location=bench_tabledef;User ID=$LEDGRIN_PG_USER;Password=$LEDGRIN_PG_PASSWORD"

mkdir -p "$out_dir"
export LEDGRIN_WORK=$out_dir/work
# One untimed run of each first, so that both meet a warm server.
"$program" -S:"$out_dir/tabledef.xlsx" -C:"$ado" 2>/dev/null
pg_dump -h "$LEDGRIN_PG_HOST" -p "$LEDGRIN_PG_PORT" -U "$LEDGRIN_PG_USER" -d bench_tabledef --schema-only -f "$out_dir/schema.sql"
echo "   $tables tables; load average: $(cut -d' ' -f1-3 /proc/loadavg)"
for run in $(seq "$runs"); do
  # The program's progress lines (standard error) are left out of the figures.
  measure "workbook (ledgrin -S: -C:), run $run" "$program" -S:"$out_dir/tabledef.xlsx" -C:"$ado" 2>/dev/null
  measure "pg_dump --schema-only, run $run" pg_dump -h "$LEDGRIN_PG_HOST" -p "$LEDGRIN_PG_PORT" \
    -U "$LEDGRIN_PG_USER" -d bench_tabledef --schema-only -f "$out_dir/schema.sql"
done
echo "   workbook: $(wc -c < "$out_dir/tabledef.xlsx") bytes; pg_dump: $(wc -c < "$out_dir/schema.sql") bytes"
