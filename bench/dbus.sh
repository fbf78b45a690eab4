#!/usr/bin/env bash
# The reply time of the D-Bus TranslateText, for a short text and for 10 MiB,
# against an echo service (bench/app/dbus_reply.cpp: the same Qt D-Bus, the
# same interface, no work) on the same private session bus. Parlino runs
# offscreen with a service that refuses at once and no offline fallback, so
# what follows each reply is short; each call starts once both have finished
# with the one before. Reported: medians, and the median of the ratios within
# each round.
# Usage: bench/dbus.sh [build dir] [parlino to measure]   (default build/release)
# DBUS_ROUNDS (20) and DBUS_BIG_ROUNDS (3) set the rounds.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
parlino=${2:-$build/bin/parlino}
rounds=${DBUS_ROUNDS:-20}
big_rounds=${DBUS_BIG_ROUNDS:-3}
reply=$build/bench/dbus_reply
for exe in "$parlino" "$reply"; do
  [ -x "$exe" ] || { echo "dbus.sh: build $build first ($exe)" >&2; exit 1; }
done
command -v dbus-daemon >/dev/null || { echo "dbus.sh: dbus-daemon is not installed" >&2; exit 1; }

scratch=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  [ -z "${bus_pid:-}" ] || kill "$bus_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
mkdir -p "$scratch/bin" "$scratch/config" && mkdir -m 700 "$scratch/run"
# A copy of its own: a build's folder is a portable one, whose settings file
# is the one beside the program.
cp -p "$(dirname "$parlino")"/* "$scratch/bin/"
printf '[General]\nFromLang=en\nToLang=de\nOfflineFallback=0\n' >"$scratch/bin/Parlino.ini"

{ read -r address; read -r bus_pid; } < <(dbus-daemon --session --fork --print-address=1 --print-pid=1)
[ -n "${address:-}" ] || { echo "dbus.sh: the bus did not start" >&2; exit 1; }
export DBUS_SESSION_BUS_ADDRESS=$address HOME=$scratch XDG_CONFIG_HOME=$scratch/config \
  XDG_CACHE_HOME=$scratch/cache XDG_RUNTIME_DIR=$scratch/run QT_QPA_PLATFORM=offscreen \
  PARLINO_SERVICE_URL=https://127.0.0.1:1
unset PARLINO_TEST_HOOKS
echo_name=io.github.norvanesys.ParlinoEcho
"$reply" serve "$address" "$echo_name" &
pids+=($!)
"$scratch/bin/$(basename "$parlino")" >/dev/null 2>&1 &
pids+=($!)

results=$scratch/results
"$reply" compare "$address" "$echo_name" io.github.norvanesys.Parlino 11 "$rounds" >"$results.short"
"$reply" compare "$address" "$echo_name" io.github.norvanesys.Parlino $((10 * 1024 * 1024)) "$big_rounds" \
  >"$results.big"
python3 - "$results.short" "$results.big" <<'PY'
import statistics, sys
med = statistics.median
for path, label in zip(sys.argv[1:], ("Short", "10MiB")):
    rows = [tuple(map(float, line.split())) for line in open(path) if line.strip()]
    echo, parlino = zip(*rows)
    ratio = med([p / e for e, p in rows])
    print(f"{'DBusReply' + label + 'EchoBaseline':<40} {med(echo):12.2f} ms  (baseline)")
    print(f"{'DBusReply' + label + 'Parlino':<40} {med(parlino):12.2f} ms  {ratio:6.2f}x baseline  ({len(rows)} rounds)")
PY
