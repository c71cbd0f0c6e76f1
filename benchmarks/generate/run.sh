#!/usr/bin/env bash
# Creates the tables of 100,000 and 1,000,000 rows of 10 mixed columns in PostgreSQL (once), then
# measures "Insert文作成" beside pg_dump --data-only --inserts of the same table.
#   run.sh BENCH_BINARY OUT_DIR        (PostgreSQL from LEDGRIN_PG_HOST/PORT/USER/PASSWORD/DB)
set -euo pipefail
bench=$1 out_dir=$2
source "$(dirname "$0")/../lib.sh"

for rows in 100000 1000000; do
  table=bench_gen_$rows
  if [ "$("${pg[@]}" -At -c "SELECT to_regclass('$table') IS NOT NULL")" != t ]; then
    "${pg[@]}" -c "CREATE TABLE $table AS SELECT n AS id, n * 7919::bigint AS big,
      (n % 100000) / 100.0::numeric(12,2) AS amount, n / 3.0::float8 AS ratio, 'name ''' || n AS name,
      md5(n::text) AS code, DATE '2000-01-01' + (n % 9000) AS day,
      TIMESTAMP '2020-01-01' + n * INTERVAL '1 minute' AS stamp, n % 2 = 0 AS flag,
      CASE WHEN n % 5 = 0 THEN NULL ELSE n % 1000 END AS maybe FROM generate_series(1, $rows) n;
      ALTER TABLE $table ADD PRIMARY KEY (id)"
    "${pg[@]}" -c "VACUUM ANALYZE $table"
  fi
done

mkdir -p "$out_dir"
for rows in 100000 1000000; do
  table=bench_gen_$rows
  rm -f "$out_dir/$table.sql"*
  measure "Insert文作成, $rows rows" "$bench" "$pg_ado" "$table" "$out_dir/$table.sql"
  measure "pg_dump --data-only --inserts, $rows rows" pg_dump -h "$LEDGRIN_PG_HOST" -p "$LEDGRIN_PG_PORT" \
    -U "$LEDGRIN_PG_USER" -d "$LEDGRIN_PG_DB" --data-only --inserts -t "$table" -f "$out_dir/$table.dump.sql"
  echo "   script: $(ls "$out_dir/$table.sql"* | wc -l) files, $(cat "$out_dir/$table.sql"* | wc -c) bytes;" \
       "pg_dump: $(wc -c < "$out_dir/$table.dump.sql") bytes"
done
