#!/usr/bin/env bash
# Wakeups of parlino while it waits in the tray, against a bare Qt program
# with a tray icon and nothing else, all on one Xvfb with trayer as the tray:
# parlino closed to the tray (its window shown, then asked to close) and
# parlino started in the tray. Counted as the context switches of all their
# threads (/proc/<pid>/task/*/status, voluntary and not) over IDLE_SECONDS
# (10), after they have settled.
# Usage: bench/idle.sh [build dir] [parlino to measure]   (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
parlino=${2:-$build/bin/parlino}
seconds=${IDLE_SECONDS:-10}
bare=$build/bench/bare_tray
xwindow=$build/bench/xwindow
for exe in "$parlino" "$bare" "$xwindow"; do
  [ -x "$exe" ] || { echo "idle.sh: build $build first ($exe)" >&2; exit 1; }
done
for tool in Xvfb trayer; do
  command -v $tool >/dev/null || { echo "idle.sh: $tool is not installed" >&2; exit 1; }
done

scratch=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT
unset QT_QPA_PLATFORM PARLINO_TEST_HOOKS
# The XEmbed tray of the X server, not one on a desktop's bus.
export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
n=
read -r -t 10 n <&"$display_fd" || true
exec {display_fd}<&-
[ -n "$n" ] || { echo "idle.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$n
trayer --edge top --align right --height 24 >/dev/null 2>&1 &
pids+=($!)
"$xwindow" tray || { echo "idle.sh: trayer did not show a tray" >&2; exit 1; }

# Each program its own home, and parlino its own copy: a build's folder is a
# portable one, whose settings file is the one beside the program.
start() {
  local name=$1 minimize=$2 exe=$3
  shift 3
  local home=$scratch/$name
  mkdir -p "$home/config" "$home/bin" && mkdir -m 700 "$home/run"
  if [ "$exe" = "$parlino" ]; then
    cp -p "$(dirname "$parlino")"/* "$home/bin/"
    exe=$home/bin/$(basename "$parlino")
    # The one-time notice of the first close lives for a few seconds: what is
    # measured is the tray's idle life after it.
    printf '[General]\nMinimize=%s\nTrayNoticeShown=1\n' "$minimize" >"$home/bin/Parlino.ini"
  fi
  HOME=$home XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache XDG_RUNTIME_DIR=$home/run \
    "$exe" "$@" >/dev/null 2>&1 &
  pids+=($!)
  started=$!
}
start bare 0 "$bare"
bare_pid=$started
start closed 0 "$parlino"
closed_pid=$started
start tray 1 "$parlino"
tray_pid=$started
"$xwindow" close "$closed_pid" 1000 || { echo "idle.sh: parlino's window did not close to the tray" >&2; exit 1; }
# Start-up work (the first paint, the TLS check, the icon's embedding) is over.
sleep 3

switches() {
  cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^(non)?voluntary_ctxt_switches:/ { n += $2 } END { print n + 0 }'
}
declare -A before=()
for p in $bare_pid $closed_pid $tray_pid; do before[$p]=$(switches "$p"); done
t0=$(date +%s.%N)
sleep "$seconds"
t1=$(date +%s.%N)
for p in $bare_pid $closed_pid $tray_pid; do
  kill -0 "$p" 2>/dev/null || { echo "idle.sh: a program ended during the measurement" >&2; exit 1; }
done
python3 - "$t0" "$t1" \
  "${before[$bare_pid]}" "$(switches $bare_pid)" \
  "${before[$closed_pid]}" "$(switches $closed_pid)" \
  "${before[$tray_pid]}" "$(switches $tray_pid)" <<'PY'
import sys
t0, t1 = float(sys.argv[1]), float(sys.argv[2])
b0, b1, c0, c1, s0, s1 = map(int, sys.argv[3:])
span = t1 - t0
base = (b1 - b0) / span
def show(name, rate, note=""):
    ratio = f"{rate / base:6.2f}x baseline" if base > 0 else f"{rate - base:+.2f}/s over baseline"
    print(f"{name:<40} {rate:12.2f} /s  {ratio}{note}")
print(f"{'IdleWakeupsBareTrayIconBaseline':<40} {base:12.2f} /s  (baseline, {span:.1f} s)")
show("IdleWakeupsClosedToTray", (c1 - c0) / span)
show("IdleWakeupsStartedInTray", (s1 - s0) / span)
PY
