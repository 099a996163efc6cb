#!/usr/bin/env bash
# Installs what is missing, builds the Windows program and starts it under
# Wine, in a Wine virtual desktop named "shell": Wine's explorer draws a
# taskbar with a notification area for a desktop of that name, and the
# program's icon sits there. Alt+L brings the window up.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/setup-debian.sh
bash scripts/build.sh win

source scripts/wine-env.sh
tarvolin_wine_up
echo "run: Tarvolin runs on display $DISPLAY in the window \"shell - Wine desktop\"."
echo "run: its icon is at the right end of the taskbar; press Alt+L or click it, then type."
exec wine explorer /desktop=shell,1024x768 "$(winepath -w "$root/build/win/shell/tarvolin.exe")"
