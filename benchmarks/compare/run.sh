#!/usr/bin/env bash
# Creates two PostgreSQL databases of 1,000 tables x 20 columns (once) that differ in a few dozen
# places, then measures "ledgrin -K:" on them beside pg_dump --schema-only of both followed by diff.
#   run.sh LEDGRIN_BINARY OUT_DIR        (PostgreSQL from LEDGRIN_PG_HOST/PORT/USER/PASSWORD/DB)
set -euo pipefail
ledgrin=$1 out_dir=$2
source "$(dirname "$0")/../lib.sh"
from=bench_cmp_from to=bench_cmp_to

# Twenty columns of mixed types; table n of the To side differs where n says so.
make_db() { # name side
  local db=$1 side=$2
  if [ "$("${pg[@]}" -At -c "SELECT count(*) FROM pg_database WHERE datname = '$db'")" = 1 ]; then
    return
  fi
  "${pg[@]}" -c "CREATE DATABASE $db"
  "${pg[@]}" -d "$db" -c "
    DO \$\$
    DECLARE n int; cols text; extra text;
    BEGIN
      FOR n IN 1..1010 LOOP
        -- 10 tables only on each side
        CONTINUE WHEN ('$side' = 'from' AND n > 1000) OR ('$side' = 'to' AND n BETWEEN 991 AND 1000);
        cols := 'id int PRIMARY KEY, code varchar(20), name varchar(60), amount numeric(12,2), ratio float8,'
             || ' qty int, price numeric(10,0), memo text, day date, stamp timestamp, flag boolean,'
             || ' c12 varchar(10), c13 varchar(30), c14 numeric(8,3), c15 bigint, c16 smallint, c17 char(4),'
             || ' c18 varchar(100), c19 numeric(20,5), c20 date';
        extra := '';
        IF '$side' = 'to' THEN
          IF n % 100 = 7 THEN cols := replace(cols, 'name varchar(60)', 'name varchar(80)'); END IF;
          IF n % 100 = 21 THEN cols := replace(cols, 'c14 numeric(8,3)', 'c14 numeric(8,2)'); END IF;
          IF n % 100 = 42 THEN cols := replace(cols, 'qty int', 'qty bigint'); END IF;
          IF n % 100 = 77 THEN extra := ', c21 int'; END IF;
        END IF;
        EXECUTE format('CREATE TABLE %I (%s%s)', 'bench_' || lpad(n::text, 4, '0'), cols, extra);
      END LOOP;
    END \$\$"
}
make_db $from from
make_db $to to

mkdir -p "$out_dir"
ado() { echo "Provider=PostgreSQL;Data Source=$LEDGRIN_PG_HOST:$LEDGRIN_PG_PORT;Location=$1;User ID=$LEDGRIN_PG_USER;Password=$LEDGRIN_PG_PASSWORD"; }
printf 'CONNECTSTR_S=%s\r\nCONNECTSTR_D=%s\r\n' "$(ado $from)" "$(ado $to)" > "$out_dir/bench.CPI"

dumps() {
  local dump=(pg_dump -h "$LEDGRIN_PG_HOST" -p "$LEDGRIN_PG_PORT" -U "$LEDGRIN_PG_USER" --schema-only)
  "${dump[@]}" -d $from -f "$out_dir/from.sql"
  "${dump[@]}" -d $to -f "$out_dir/to.sql"
  diff "$out_dir/from.sql" "$out_dir/to.sql" > "$out_dir/dump.diff" || [ $? = 1 ]
}
export -f dumps
export out_dir from to

# Once each to warm the server's caches, then measured.
LEDGRIN_WORK="$out_dir" "$ledgrin" "-K:$out_dir/bench.CPI" > /dev/null || [ $? = 1 ]
dumps
measure "ledgrin -K: (1,000 tables x 20 columns each side)" \
  bash -c 'LEDGRIN_WORK="$0" "$1" "-K:$0/bench.CPI" > "$0/report.txt" || [ $? = 1 ]' "$out_dir" "$ledgrin"
measure "pg_dump --schema-only of both + diff" bash -c dumps
echo "   report: $(wc -l < "$out_dir/report.txt") lines; diff: $(wc -l < "$out_dir/dump.diff") lines"
