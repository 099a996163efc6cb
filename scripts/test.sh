#!/usr/bin/env bash
# Installs what is missing, builds both targets and runs every test: natively
# with the sanitizers, then the Windows build under Wine. Exits non-zero when
# anything fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/setup-debian.sh
bash scripts/build.sh native win

status=0
echo "== native tests"
(cd build/native && ctest --output-on-failure) || status=1

echo "== Windows tests under Wine"
source scripts/wine-env.sh
tarvolin_wine_up
(cd build/win && ctest --output-on-failure) || status=1
tarvolin_wine_down

exit $status
