# Wine helpers shared by scripts/test, scripts/gui-smoke and scripts/run; source this file.
# A prefix is made in a temporary folder (time limit, one retry) with one wineserver kept running until
# wine_cleanup, so every Wine program of a step shares the server and the prefix's services: under an emulator
# their start is paid once. A caller that exported WLAN_WINE_SHARED=1 with WINEPREFIX and DISPLAY has made them
# already; wine_make_prefix and wine_cleanup then leave them alone.

export WINEDEBUG=${WINEDEBUG:--all}
# No prompts for the .NET and HTML engines.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

WINE32=$(command -v wine || true)
WINE64=$(command -v wine64 || true)
[ -n "$WINE64" ] || { [ -x /usr/lib/wine/wine64 ] && WINE64=/usr/lib/wine/wine64; }

# Where 32-bit code cannot run at all (scripts/setup makes it run where it can), only 64-bit Wine runs.
wine_can_run_32bit() {
  [ -n "$WINE32" ] && timeout 60 "$WINE32" --version >/dev/null 2>&1
}

# Under qemu's emulator a fresh 32-bit prefix takes a minute or more; a busy machine takes longer.
WLAN_WINE_PREFIX_SECONDS=${WLAN_WINE_PREFIX_SECONDS:-600}
WLAN_WINE_OWN_PREFIX=

wine_make_prefix() {
  local wine=$1 attempt
  if [ -n "${WLAN_WINE_SHARED:-}" ] && [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then
    return 0
  fi
  WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/wlan-wine.XXXXXX")
  export WINEPREFIX
  WLAN_WINE_OWN_PREFIX=1
  for attempt in 1 2; do
    # The server stays until wine_cleanup: it holds the registry, so nothing waits for it to be saved.
    if timeout 30 wineserver -p && timeout "$WLAN_WINE_PREFIX_SECONDS" "$wine" wineboot -i >/dev/null 2>&1; then
      wine_prefix_fonts
      wine_prefix_for_display "$wine"
      return 0
    fi
    echo "wine: prefix set-up failed (attempt $attempt)" >&2
    timeout 30 wineserver -k >/dev/null 2>&1 || true
    rm -rf "$WINEPREFIX" && mkdir -p "$WINEPREFIX"
  done
  return 1
}

wine_cleanup() {
  [ -n "$WLAN_WINE_OWN_PREFIX" ] || return 0
  if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then
    timeout 30 wineserver -k >/dev/null 2>&1 || true
    rm -rf "$WINEPREFIX"
  fi
  WLAN_WINE_OWN_PREFIX=
}

# A virtual display when there is none: wine_start_display sets DISPLAY to a new Xvfb, wine_stop_display ends
# it. Prefixes made while it runs leave windows to Wine rather than to a window manager (there is none), so
# they show and hide at once and have their frames. WLAN_XVFB_DISPLAY names the display number to take (so
# that runs side by side keep apart); otherwise the first free one from 90 is taken.
WLAN_XVFB_PID=
wine_start_display() {
  [ -n "${DISPLAY:-}" ] && return 0
  command -v Xvfb >/dev/null 2>&1 || { echo "wine: no display and no Xvfb" >&2; return 1; }
  local n tries
  for n in ${WLAN_XVFB_DISPLAY:-$(seq 90 140)}; do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    timeout 7200 Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    WLAN_XVFB_PID=$!
    tries=0
    while [ "$tries" -lt 100 ] && [ ! -S "/tmp/.X11-unix/X$n" ] && kill -0 "$WLAN_XVFB_PID" 2>/dev/null; do
      sleep 0.1
      tries=$((tries + 1))
    done
    if [ -S "/tmp/.X11-unix/X$n" ] && kill -0 "$WLAN_XVFB_PID" 2>/dev/null; then
      export DISPLAY=":$n"
      return 0
    fi
    kill "$WLAN_XVFB_PID" 2>/dev/null || true
    WLAN_XVFB_PID=
  done
  echo "wine: Xvfb did not start" >&2
  return 1
}

wine_stop_display() {
  [ -n "${WLAN_XVFB_PID:-}" ] || return 0
  kill "$WLAN_XVFB_PID" 2>/dev/null || true
  wait "$WLAN_XVFB_PID" 2>/dev/null || true
  WLAN_XVFB_PID=
  unset DISPLAY
}

# Wine draws the frame buttons and scroll arrows with its Marlett font (package fonts-wine). This Wine does not
# load the TrueType fonts of its data folder here (seen with Debian's Wine 8), so the prefix gets the font
# in its own Fonts folder, which Wine reads whole; without it the buttons show as the letters "0 1 r".
WLAN_WINE_FONTS=${WLAN_WINE_FONTS:-/usr/share/wine/fonts}
wine_prefix_fonts() {
  local fonts="$WINEPREFIX/drive_c/windows/Fonts"
  [ -f "$WLAN_WINE_FONTS/marlett.ttf" ] || return 0
  mkdir -p "$fonts" && cp "$WLAN_WINE_FONTS/marlett.ttf" "$fonts/"
}

# Windows of the prefix on our own virtual display are Wine's to manage (see wine_start_display).
wine_prefix_for_display() {
  local wine=$1
  [ -n "${WLAN_XVFB_PID:-}" ] || return 0
  timeout 120 "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true
}
