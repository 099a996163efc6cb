#!/usr/bin/env bash
# Installs what is missing, builds the Windows program and starts it under
# Wine, in a Wine virtual desktop that provides the notification area.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/setup-debian.sh
bash scripts/build.sh win

source scripts/wine-env.sh
tarvolin_wine_up
echo "run: starting Tarvolin on display $DISPLAY (Alt+L shows it)"
exec wine explorer /desktop=Tarvolin,1024x768 "$root/build/win/shell/tarvolin.exe"
