#!/usr/bin/env bash
# Makes the folder given a working copy of the sample world: world/ is copied into it on the first
# call (delete the folder to start afresh), so the checkout's world/ is never changed, and its
# game-data database HeroDB.db is built from world/Database/*.sql, again whenever that text is
# newer than the database.
set -euo pipefail
cd "$(dirname "$0")/.."
run_dir=$1
if [ ! -d "$run_dir" ]; then
  mkdir -p "$run_dir"
  cp -a world/. "$run_dir"/
fi
db="$run_dir/HeroDB.db"
if [ ! -f "$db" ] || [ world/Database/schema.sql -nt "$db" ] || [ world/Database/data.sql -nt "$db" ]; then
  rm -f "$db"
  cat world/Database/schema.sql world/Database/data.sql | sqlite3 "$db"
fi
