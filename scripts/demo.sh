#!/usr/bin/env bash
# The demo: builds the server and the demo program (release preset), then runs the server on a
# working copy of the sample world in build/demo-run (made on the first start; delete it to start
# afresh, characters and all) with stand-ins for its database and login servers, one scripted
# gate and a crowd of scripted players. It prints where the web console is and where its access
# key lies, then a line every few seconds with what the crowd did. Its options go to the demo
# program: --players N (20), --seconds S (0: until Ctrl-C), --stay S (about how long a player
# stays before it logs out and in again; 120), --ports BASE (27000: the gate port, then the
# database, login, inter-server, log-server and console ports). Ctrl-C or SIGTERM logs the crowd
# out, waits for their saves, closes the server in order and stops the stand-ins.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release
cmake --build --preset release --target korvane korvane-demo
run_dir=build/demo-run
scripts/world-copy.sh "$run_dir"
exec build/release/tools/demo/korvane-demo --folder "$run_dir" --server build/release/src/app/korvane "$@"
