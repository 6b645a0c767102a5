#!/usr/bin/env bash
# Builds the release preset and starts the server on a working copy of the sample world.
# The copy lives in build/world-run (made on the first start; delete it to start afresh), so the
# checkout's world/ is never changed. The database HeroDB.db is made there from
# world/Database/*.sql. Extra arguments go to the server. It prints where the web console is and
# where its access key lies.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release
cmake --build --preset release
run_dir=build/world-run
if [ ! -d "$run_dir" ]; then
  mkdir -p "$run_dir"
  cp -a world/. "$run_dir"/
fi
# The game-data tables: built from the world's SQL text, and again whenever that text is newer.
db="$run_dir/HeroDB.db"
if [ ! -f "$db" ] || [ world/Database/schema.sql -nt "$db" ] || [ world/Database/data.sql -nt "$db" ]; then
  rm -f "$db"
  cat world/Database/schema.sql world/Database/data.sql | sqlite3 "$db"
fi
cd "$run_dir"
# A key of section Server of !Setup.txt, or its default.
server_setting() {
  local value
  value=$(awk -F= -v key="$1" '{ sub(/\r$/, "") } /^\[/ { section = tolower($0) }
    section == "[server]" && tolower($1) == tolower(key) { print $2; exit }' '!Setup.txt' 2>/dev/null || true)
  echo "${value:-$2}"
}
web_addr=$(server_setting WebAddr 127.0.0.1)
web_port=$(server_setting WebPort 8090)
echo "Web console: http://$web_addr:$web_port/"
echo "Access key:  $PWD/WebConsole.key (written on the first start; keep it to yourself)"
exec ../release/src/app/korvane "$@"
