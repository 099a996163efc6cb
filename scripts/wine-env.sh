# Sourced by the scripts that run Windows programs of the build: the project's
# own Wine prefix (never ~/.wine), a display, and a warm wineserver.
#   TARVOLIN_WINEPREFIX  prefix folder (default build/wine)
#   DISPLAY              used when set; otherwise an Xvfb of our own is started

tarvolin_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEPREFIX=${TARVOLIN_WINEPREFIX:-$tarvolin_root/build/wine}
export WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installers: the program needs neither.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

# True when an X server answers on display :$1. A socket alone proves
# nothing: a server killed from outside leaves its socket behind.
tarvolin_display_alive() {
  [ -S "/tmp/.X11-unix/X$1" ] && DISPLAY=":$1" timeout 5 xdotool getdisplaygeometry >/dev/null 2>&1
}

# True when display :$1 can be taken. A server killed from outside leaves
# its lock and socket behind; they are cleared when the lock's process is
# gone, else every display would end up blocked by dead servers.
tarvolin_display_free() {
  local lock="/tmp/.X$1-lock" socket="/tmp/.X11-unix/X$1" pid
  [ -e "$lock" ] || [ -e "$socket" ] || return 0
  [ -e "$lock" ] || return 1
  pid=$(tr -d ' \n' <"$lock" 2>/dev/null)
  [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null || return 1
  rm -f "$lock" "$socket" 2>/dev/null && [ ! -e "$lock" ] && [ ! -e "$socket" ]
}

# Starts Xvfb on a free display unless one is known to work.
tarvolin_display_up() {
  local file=$WINEPREFIX.display n
  if [ -z "${DISPLAY:-}" ] && [ -f "$file" ]; then
    n=$(cat "$file")
    tarvolin_display_alive "$n" && export DISPLAY=":$n"
  fi
  [ -n "${DISPLAY:-}" ] && return 0
  for n in $(seq 90 130); do
    tarvolin_display_free "$n" || continue
    (setsid Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp </dev/null >/dev/null 2>&1 &)
    for _ in $(seq 100); do
      [ -S "/tmp/.X11-unix/X$n" ] && break
      sleep 0.05
    done
    mkdir -p "$(dirname "$file")"
    echo "$n" >"$file"
    export DISPLAY=":$n"
    return 0
  done
  echo "wine-env: no free X display" >&2
  return 1
}

# Boots the prefix once and keeps one persistent wineserver. Wine's
# background processes must not inherit our standard streams: a test runner
# that waits for them to close would wait forever.
tarvolin_wine_up() {
  tarvolin_display_up
  tarvolin_audio_up
  mkdir -p "$WINEPREFIX"
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "wine-env: creating the Wine prefix $WINEPREFIX"
    wineboot -i </dev/null >/dev/null 2>&1
    wineserver -w </dev/null >/dev/null 2>&1
  fi
  (setsid wineserver -p </dev/null >/dev/null 2>&1 &)
  wine cmd /c exit </dev/null >/dev/null 2>&1 || true
  tarvolin_prefix_setup
}

# DirectShow renders sound only with a sound device. A PulseAudio server with
# a null sink gives Wine one without hardware; it stays for later runs.
tarvolin_audio_up() {
  command -v pulseaudio >/dev/null || return 0
  pulseaudio --check 2>/dev/null && return 0
  pulseaudio --daemonize=yes --exit-idle-time=-1 -n --load=module-null-sink \
    --load=module-native-protocol-unix </dev/null >/dev/null 2>&1 || true
}

# Makes the prefix look to the program as Windows does. Z: (the whole Linux
# root, /proc included) becomes a network drive, so that the indexer, which
# walks fixed drives only, never enters it; programs get the ".exe" class
# that Windows registers and Wine leaves out.
tarvolin_prefix_setup() {
  # The tests that change the desktop, the volume or the caches run only
  # where they find this mark: in this prefix, never on someone's Windows.
  [ -f "$WINEPREFIX/drive_c/tarvolin-test-prefix" ] || touch "$WINEPREFIX/drive_c/tarvolin-test-prefix"
  local stamp=$WINEPREFIX/.tarvolin-setup-1
  [ -f "$stamp" ] && return 0
  wine reg add 'HKLM\Software\Wine\Drives' /v 'z:' /d network /f </dev/null >/dev/null 2>&1
  wine reg add 'HKLM\Software\Classes\.exe' /ve /d exefile /f </dev/null >/dev/null 2>&1
  touch "$stamp"
}

tarvolin_wine_down() {
  wineserver -k </dev/null >/dev/null 2>&1 || true
}
