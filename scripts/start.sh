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
scripts/world-copy.sh "$run_dir"
cd "$run_dir"
# A key of a section of !Setup.txt, or its default.
setting() {
  local value
  value=$(awk -F= -v section="[$1]" -v key="$2" '{ sub(/\r$/, "") } /^\[/ { current = tolower($0) }
    current == tolower(section) && tolower($1) == tolower(key) { print $2; exit }' '!Setup.txt' 2>/dev/null || true)
  echo "${value:-$3}"
}
# A directory the configuration names (Windows form, relative to here), as a path.
directory() {
  local value
  value=$(setting Share "$1" "$2" | tr '\\' '/')
  echo "$PWD/${value#./}"
}
web_addr=$(setting Server WebAddr 127.0.0.1)
web_port=$(setting Server WebPort 8090)
echo "Korvane runs in $PWD"
echo "  main log:       $(directory LogDir ./Log/) (a file per start, named by its date and time; standard output shows the log view)"
echo "  connection log: $(directory ConLogDir ./ConLogDir/)"
echo "Web console: http://$web_addr:$web_port/"
echo "Access key:  $PWD/WebConsole.key (written on the first start; keep it to yourself)"
exec ../release/src/app/korvane "$@"
