#!/usr/bin/env bash
# Builds the release preset and starts the server on a working copy of the sample world.
# The copy lives in build/world-run (made on the first start; delete it to start afresh), so the
# checkout's world/ is never changed. The database HeroDB.db is made there from
# world/Database/*.sql. Extra arguments go to the server.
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
# Where the logs go: the directories the configuration names (Windows form, relative to here).
setting() {
  local value
  value=$(sed -n "s/^$1=//p" '!Setup.txt' 2>/dev/null | tr -d '\r' | tr '\\' '/' | head -n 1)
  value=${value:-$2}
  echo "$PWD/${value#./}"
}
echo "Korvane runs in $PWD"
echo "  main log:       $(setting LogDir ./Log/) (a file per start, named by its date and time; standard output shows the log view)"
echo "  connection log: $(setting ConLogDir ./ConLogDir/)"
exec ../release/src/app/korvane "$@"
