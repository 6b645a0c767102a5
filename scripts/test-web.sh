#!/usr/bin/env bash
# The browser test of the web console (tests/web): Debian's chromium, found on PATH, driven by
# playwright-core from npm, which never downloads a browser, against the debug build. The
# screenshots of the main view and of each configuration page are left in build/web-artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --web-tests
cmake --preset debug
cmake --build --preset debug
cd tests/web
PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund
KORVANE_BUILD=build/debug npm test
