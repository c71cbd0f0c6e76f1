# Sourced by the benchmarks' run.sh scripts: the PostgreSQL server of LEDGRIN_PG_* and timing.
export PGPASSWORD=$LEDGRIN_PG_PASSWORD
pg=(psql -h "$LEDGRIN_PG_HOST" -p "$LEDGRIN_PG_PORT" -U "$LEDGRIN_PG_USER" -d "$LEDGRIN_PG_DB" -v ON_ERROR_STOP=1 -q)
pg_ado="Provider=PostgreSQL;Data Source=$LEDGRIN_PG_HOST:$LEDGRIN_PG_PORT;Location=$LEDGRIN_PG_DB;User ID=$LEDGRIN_PG_USER;Password=$LEDGRIN_PG_PASSWORD"

measure() { # label command...: wall, user and system time and peak memory of the whole command
  local label=$1 out
  shift
  echo "== $label"
  out=$(mktemp)
  /usr/bin/time -v -o "$out" "$@"
  grep -E "Elapsed|User time|System time|Maximum resident" "$out"
  rm -f "$out"
}
