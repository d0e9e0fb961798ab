# Wine helpers shared by scripts/test and scripts/run; source this file.
# A prefix is made once per run in a temporary folder, with a time limit and one retry.

export WINEDEBUG=${WINEDEBUG:--all}
# No prompts for the .NET and HTML engines.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

WINE32=$(command -v wine || true)
WINE64=$(command -v wine64 || true)
[ -n "$WINE64" ] || { [ -x /usr/lib/wine/wine64 ] && WINE64=/usr/lib/wine/wine64; }

# Some virtual machines cannot execute 32-bit code at all; then only 64-bit Wine runs.
wine_can_run_32bit() {
  [ -n "$WINE32" ] && timeout 30 "$WINE32" --version >/dev/null 2>&1
}

wine_make_prefix() {
  local wine=$1
  WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/wlan-wine.XXXXXX")
  export WINEPREFIX
  for attempt in 1 2; do
    if timeout 180 "$wine" wineboot -i >/dev/null 2>&1 && timeout 60 wineserver -w; then
      return 0
    fi
    echo "wine: prefix set-up failed (attempt $attempt)" >&2
    wineserver -k >/dev/null 2>&1 || true
    rm -rf "$WINEPREFIX" && mkdir -p "$WINEPREFIX"
  done
  return 1
}

wine_cleanup() {
  if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then
    timeout 20 wineserver -k >/dev/null 2>&1 || true
    rm -rf "$WINEPREFIX"
  fi
}
