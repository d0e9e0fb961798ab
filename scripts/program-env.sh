# What scripts/run and scripts/gui-smoke share: the Windows build Wine can run here, a run folder with the
# program, the two stand-in libraries, the demonstration configuration, language file and scenario side by
# side, a Wine prefix that has the scenario's driver keys, and the running program. Source it after
# scripts/wine-env.sh, from the repository's root.

# A caller may name the build (PROGRAM_PRESET) and its Wine (PROGRAM_WINE).
PROGRAM_PRESET=${PROGRAM_PRESET:-}
PROGRAM_WINE=${PROGRAM_WINE:-}
PROGRAM_DIR=
PROGRAM_PID=

# i686 where this machine runs 32-bit code, else the x86_64 build of the same program.
program_choose_build() {
  [ -n "$PROGRAM_PRESET" ] && [ -n "$PROGRAM_WINE" ] && return 0
  if wine_can_run_32bit; then
    PROGRAM_PRESET=i686
    PROGRAM_WINE=$WINE32
  else
    PROGRAM_PRESET=win64
    PROGRAM_WINE=$WINE64
  fi
}

program_build() {
  local jobs=${JOBS:-2} launcher=()
  command -v ccache >/dev/null 2>&1 &&
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake --preset "$PROGRAM_PRESET" "${launcher[@]}" >/dev/null
  cmake --build --preset "$PROGRAM_PRESET" -j "$jobs" --target WlanUtility DUDIVO dot1x_dll window-probe >/dev/null
  # The scenario's driver keys come from the same scenario reader, built natively.
  cmake --preset release "${launcher[@]}" >/dev/null
  cmake --build --preset release -j "$jobs" --target sim-driver-keys >/dev/null
}

# The machine's first interface with an IPv4 address other than the loopback, by name; nothing where there
# is none or no "ip". The system may list interfaces without an address first (0.0.0.0 on the host page).
program_host_interface() {
  command -v ip >/dev/null 2>&1 || return 0
  ip -4 -o addr show scope global 2>/dev/null | awk '{ print $2; exit }'
}

# program_stage DIR SCENARIO [FROM]: FROM is a folder holding the four built files side by side, in place of
# the preset's build folder.
program_stage() {
  local dir=$1 scenario=$2 from=${3:-}
  rm -rf "$dir"
  mkdir -p "$dir/tools"
  if [ -n "$from" ]; then
    cp "$from/WlanUtility.exe" "$from/DUDIVO.dll" "$from/dot1x_dll.dll" "$dir/"
    cp "$from/window-probe.exe" "$dir/tools/"
  else
    local build=build/$PROGRAM_PRESET
    cp "$build/WlanUtility.exe" "$build/sim/adapter/DUDIVO.dll" "$build/sim/adapter/dot1x_dll.dll" "$dir/"
    cp "$build/window-probe.exe" "$dir/tools/"
    from=$build
  fi
  # The measuring tools, where they were built.
  local tool
  for tool in idle-floor start-timer memory-map; do
    [ ! -f "$from/$tool.exe" ] || cp "$from/$tool.exe" "$dir/tools/"
  done
  # The configuration file, and the language files the program ships with.
  cp sim/demo/WlanUtility.INI "$dir/"
  local interface
  interface=$(program_host_interface)
  [ -z "$interface" ] ||
    sed -i "s/^\(Host_Interface_Description=\)[^\r]*/\1$interface/" "$dir/WlanUtility.INI"
  cp src/resources/lang/KVMLu.INI src/resources/lang/KVMLa.INI "$dir/"
  # The stand-in library finds its world beside itself.
  cp "$scenario" "$dir/DUDIVO.scenario"
  build/release/sim/adapter/sim-driver-keys "$scenario" >"$dir/driver-keys.reg"
  cp sim/demo/settings.reg "$dir/settings.reg"
  PROGRAM_DIR=$(cd "$dir" && pwd)
}

# The driver keys of the scenario's adapters and the demonstration user's settings, into the prefix.
program_import_registry() {
  local reg
  for reg in driver-keys.reg settings.reg; do
    timeout 120 "$PROGRAM_WINE" regedit /S "Z:${PROGRAM_DIR//\//\\}\\$reg" || {
      echo "program: $reg could not be imported" >&2
      return 1
    }
  done
}

# program_language N: the language the program starts in next, as the stored language setting chooses it
# (1 English, 2 German: the order of the shipped language files' index).
program_language() {
  timeout 120 "$PROGRAM_WINE" reg add 'HKCU\Software\OSTREL\WlanUtility' /v LanguageId /t REG_DWORD /d "$1" /f \
    >/dev/null 2>&1 || {
    echo "program: the language could not be set" >&2
    return 1
  }
}

# Starts the program in the background (PROGRAM_PID); its output goes to program.log in the run folder.
program_start() {
  (cd "$PROGRAM_DIR" && exec timeout "${PROGRAM_SECONDS:-900}" "$PROGRAM_WINE" WlanUtility.exe "$@") \
    >"$PROGRAM_DIR/program.log" 2>&1 &
  PROGRAM_PID=$!
}

program_alive() {
  [ -n "$PROGRAM_PID" ] && kill -0 "$PROGRAM_PID" 2>/dev/null
}

# Another start of the program, to its end (a second start hands over to the running one and ends).
program_start_again() {
  (cd "$PROGRAM_DIR" && timeout 60 "$PROGRAM_WINE" WlanUtility.exe "$@") >>"$PROGRAM_DIR/program.log" 2>&1
}

program_probe() {
  (cd "$PROGRAM_DIR" && timeout 60 "$PROGRAM_WINE" tools/window-probe.exe "$@") 2>/dev/null | tr -d '\r'
  return "${PIPESTATUS[0]}"
}

# program_exit SECONDS: "WlanUtility.exe -exit", then waits for the running program to end; it notices the
# request on its next one-second tick.
program_exit() {
  local limit=$1 waited=0
  program_start_again -exit || true
  while program_alive && [ "$waited" -lt "$limit" ]; do
    sleep 1
    waited=$((waited + 1))
  done
  ! program_alive
}

# program_memory_owners NAME PID OUT: whose the memory no file backs of the prefix's process NAME (Linux PID)
# is, printed and kept as OUT.txt (scripts/memory-owners), with the system's regions in OUT.regions.
program_memory_owners() {
  local name=$1 pid=$2 out=$3
  (cd "$PROGRAM_DIR" && timeout 120 "$PROGRAM_WINE" tools/memory-map.exe "$name") 2>/dev/null | tr -d '\r' \
    >"$out.regions" || return 1
  scripts/memory-owners "$pid" "$out.regions" "$out.txt"
}

# program_window_picture BASE CAPTION: the window of that caption, its frame included, alone in BASE.png (the
# pictures of the documentation); prints the path.
program_window_picture() {
  local base=$1 caption=$2 rect=()
  # shellcheck disable=SC2207  # the four numbers of the rectangle
  rect=($(program_probe window-rect "$caption")) || { echo "no window \"$caption\""; return 1; }
  mkdir -p "$(dirname "$base")"
  timeout 120 scripts/x-screenshot --crop "$base.png" "${rect[@]}" || return 1
  echo "$base.png"
}

# Ends a program that is still running, and the prefix's processes with it.
program_stop() {
  if program_alive; then
    kill "$PROGRAM_PID" 2>/dev/null || true
    wait "$PROGRAM_PID" 2>/dev/null || true
  fi
  PROGRAM_PID=
}

# program_screenshot BASE [CAPTION]: the whole screen as BASE.png; prints the path. With the caption of a
# window, that window's client area must have reached the screen: at most half of it pure black (a window that
# never paints is black there), else it fails after printing the share.
program_screenshot() {
  local base=$1 caption=${2:-} rect=() attempt share
  mkdir -p "$(dirname "$base")"
  if [ -n "$caption" ]; then
    # shellcheck disable=SC2207  # the four numbers of the rectangle
    rect=($(program_probe client-rect "$caption")) || { echo "no window \"$caption\""; return 1; }
  fi
  # A window that maps or unmaps meanwhile can fail the capture: try again.
  for attempt in 1 2 3; do
    share=$(timeout 120 scripts/x-screenshot "$base.png" "${rect[@]}") && break
    [ "$attempt" = 3 ] && return 1
    sleep 1
  done
  if [ -n "$caption" ] && [ "$share" -gt 50 ]; then
    echo "$share% of the client area of \"$caption\" is black in $base.png"
    return 1
  fi
  echo "$base.png"
}

# The Linux processes of this prefix that run the Windows program NAME (Wine names them after it, cut to the
# 15 characters a process name holds).
prefix_pids() {
  local name=${1:0:15} proc comm
  for proc in /proc/[0-9]*; do
    comm=$(cat 2>/dev/null "$proc/comm") || continue
    [ "${comm,,}" = "${name,,}" ] || continue
    tr '\0' '\n' 2>/dev/null <"$proc/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX" || continue
    echo "${proc#/proc/}"
  done
}

one_pid() {
  local name=$1 tries=0 pids
  while [ "$tries" -lt 100 ]; do
    pids=$(prefix_pids "$name")
    if [ -n "$pids" ]; then
      echo "$pids" | head -1
      return 0
    fi
    sleep 0.2
    tries=$((tries + 1))
  done
  return 1
}

private_kb() {
  awk '/^Private_(Clean|Dirty):/ { sum += $2 } END { print sum + 0 }' "/proc/$1/smaps_rollup"
}

# Memory of PID that no file backs (heaps, stacks, written copies of image pages): what Windows counts as a
# process's private bytes, where the pages of its images, mapped from their files, are not.
anonymous_kb() {
  awk '/^Anonymous:/ { sum += $2 } END { print sum + 0 }' "/proc/$1/smaps_rollup"
}

# Where qemu's user-mode emulator runs a 32-bit process, its own memory (the translated code, its heap) lies
# above 4 GB and the program's below: the part of anonymous_kb that is the program's, and the emulator's.
emulated() {
  tr '\0' '\n' <"/proc/$1/cmdline" 2>/dev/null | head -1 | grep -q qemu
}
own_anonymous_kb() {
  if ! emulated "$1"; then
    anonymous_kb "$1"
    return
  fi
  awk '/^[0-9a-f]+-/ { split($1, range, "-"); low = length(range[1]) <= 8 } /^Anonymous:/ && low { sum += $2 } END { print sum + 0 }' \
    "/proc/$1/smaps"
}
emulator_kb() {
  if ! emulated "$1"; then
    echo 0
    return
  fi
  echo $(($(anonymous_kb "$1") - $(own_anonymous_kb "$1")))
}
