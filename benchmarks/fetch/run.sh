#!/usr/bin/env bash
# Starts a throwaway PostgreSQL, creates bench_rows (1,000,000 rows x 10 mixed columns), then reads it
# through the data-access layer (directly and through the PostgreSQL ODBC driver) beside
# `COPY TO STDOUT` and `psql -At`, RUNS times each in turn.
#   run.sh BENCH_FETCH_BINARY [RUNS]        (as root: the cluster runs as "postgres")
set -euo pipefail
bench=$(realpath "$1") runs=${2:-3}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/lib/pg-throwaway.sh"
pgdir=$(mktemp -d /tmp/ledgrin-bench-pg.XXXXXX)
trap 'pg_stop "$pgdir"' EXIT
pg_start "$pgdir" "${LEDGRIN_BENCH_PG_PORT:-$((55000 + RANDOM % 1000))}"
source "$here/../lib.sh"
# The ODBC driver hands texts through the locale's character set.
export LANG=C.UTF-8
unset LC_ALL

"$bench" setup
# One untimed read of each first, so that every run meets a warm server.
"$bench" fetch >/dev/null
"$bench" fetch-odbc >/dev/null
for run in $(seq "$runs"); do
  echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
  measure "layer (libpq), run $run" "$bench" fetch
  measure "COPY TO STDOUT, run $run" "${pg[@]}" -c "COPY bench_rows TO STDOUT" -o /dev/null
  measure "layer through the ODBC driver, run $run" "$bench" fetch-odbc
  measure "psql -At, run $run" "${pg[@]}" -At -c "SELECT * FROM bench_rows" -o /dev/null
done
