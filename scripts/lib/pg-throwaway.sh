#!/usr/bin/env bash
# Sourced by scripts: pg_start DIR PORT starts a throwaway PostgreSQL cluster owned by "postgres" in DIR,
# listening only on 127.0.0.1:PORT with a password login; pg_stop DIR stops it and removes DIR.
# After pg_start the connection settings are exported as LEDGRIN_PG_HOST/PORT/USER/PASSWORD/DB.

pg_bin() {
  local dir
  dir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  [ -n "$dir" ] || { echo "PostgreSQL server binaries not found" >&2; return 1; }
  echo "$dir"
}

pg_start() {
  local dir=$1 port=$2 bin
  bin=$(pg_bin) || return 1
  mkdir -p "$dir"
  chown postgres:postgres "$dir"
  chmod 700 "$dir"
  local pwfile="$dir/pw"
  echo "ledgrin_test_pw" > "$pwfile"
  chown postgres "$pwfile"
  runuser -u postgres -- "$bin/initdb" -D "$dir/data" -U ledgrin --pwfile="$pwfile" -E UTF8 \
    --locale=C.UTF-8 --auth=scram-sha-256 >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; return 1; }
  runuser -u postgres -- "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
    -o "-c listen_addresses=127.0.0.1 -c port=$port -c unix_socket_directories=$dir -c fsync=off -c synchronous_commit=off -c full_page_writes=off" \
    start >/dev/null || { cat "$dir/server.log" >&2; return 1; }
  export LEDGRIN_PG_HOST=127.0.0.1 LEDGRIN_PG_PORT=$port LEDGRIN_PG_USER=ledgrin \
         LEDGRIN_PG_PASSWORD=ledgrin_test_pw LEDGRIN_PG_DB=postgres
}

pg_stop() {
  local dir=$1 bin
  bin=$(pg_bin) || return 0
  if [ -d "$dir/data" ]; then
    runuser -u postgres -- "$bin/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true
  fi
  rm -rf "$dir"
}
