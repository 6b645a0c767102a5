#!/usr/bin/env bash
# Builds the server (release preset, the server program only) and starts it on a working copy of
# the sample world. The copy lives in build/world-run (made on the first start; delete it to start
# afresh), so the checkout's world/ is never changed. The database HeroDB.db is made there from
# world/Database/*.sql. It prints where the web console is and where its access key lies.
#
#   scripts/start.sh [--ports BASE] [server arguments...]
#
# --ports BASE sets, in the copy's !Setup.txt before the server starts, the gate port to BASE and
# the database, login, inter-server, log-server and console ports to BASE+1 to BASE+5, so that the
# server runs beside another copy or the demo. CMAKE_BUILD_PARALLEL_LEVEL bounds the build's jobs
# (e.g. CMAKE_BUILD_PARALLEL_LEVEL=4 scripts/start.sh). Other arguments go to the server.
set -euo pipefail
cd "$(dirname "$0")/.."
base_port=
if [ "${1:-}" = "--ports" ]; then
  base_port=${2:-}
  if ! [[ "$base_port" =~ ^[0-9]+$ ]] || [ "$base_port" -lt 1 ] || [ "$base_port" -gt 65530 ]; then
    echo "--ports needs a base port from 1 to 65530 (the six ports are BASE to BASE+5)" >&2
    exit 2
  fi
  shift 2
fi
scripts/install-deps.sh
cmake --preset release
cmake --build --preset release --target korvane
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
# Sets a key of a section of !Setup.txt (added at the section's end when missing), keeping every
# other byte of the file and its CR LF line ends.
set_setting() {
  LC_ALL=C awk -v section="[$1]" -v key="$2" -v value="$3" '
    function put() { printf "%s=%s\r\n", key, value; done = 1 }
    { line = $0; sub(/\r$/, "", line) }
    /^\[/ { if (current == tolower(section) && !done) put(); current = tolower(line) }
    current == tolower(section) && index(line, "=") && tolower(substr(line, 1, index(line, "=") - 1)) == tolower(key) {
      if (!done) put(); next
    }
    { print }
    END { if (!done) { if (current != tolower(section)) printf "%s\r\n", section; put() } }' '!Setup.txt' >'!Setup.txt.new'
  mv '!Setup.txt.new' '!Setup.txt'
}
if [ -n "$base_port" ]; then
  port=$base_port
  for key in GatePort DBPort IDSPort MsgSrvPort LogServerPort WebPort; do
    set_setting Server "$key" "$port"
    port=$((port + 1))
  done
  echo "Ports from $base_port: gate $base_port, database $((base_port + 1)), login $((base_port + 2)), inter-server $((base_port + 3)), log server $((base_port + 4)), console $((base_port + 5))"
fi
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
