#!/usr/bin/env bash
# The global shortcut's own time: Ctrl+Alt+E pressed from a running X client
# (XTest, bench/app/shortcut_driver.cpp) to the translation painted in the
# result pane (the "time-shown" test hook), against a tiny X client that grabs
# Ctrl+Alt+R, reads the same PRIMARY selection and makes the same request to
# the same local HTTPS server over a kept connection
# (bench/app/shortcut_reference.cpp). Both run at once on a private Xvfb with
# no window manager, and are pressed once a round in alternating order; once
# with Parlino's window in front, once with another window in front that has
# the focus. Reported: medians, the median of the differences within each
# round (the program's own time) and of the ratios.
# Usage: bench/shortcut.sh [build dir] [parlino to measure]   (default build/release)
# SHORTCUT_ROUNDS sets the number of rounds (20).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
parlino=${2:-$build/bin/parlino}
rounds=${SHORTCUT_ROUNDS:-20}
driver=$build/bench/shortcut_driver
reference=$build/bench/shortcut_reference
server=$build/bench/https_server
for exe in "$parlino" "$driver" "$reference" "$server"; do
  [ -x "$exe" ] || { echo "shortcut.sh: build $build first ($exe)" >&2; exit 1; }
done
for tool in Xvfb xclip; do
  command -v $tool >/dev/null || { echo "shortcut.sh: $tool is not installed" >&2; exit 1; }
done
certs=$build/tests/certs/ca.pem
[ -f "$certs" ] || { echo "shortcut.sh: no test authority in $build/tests/certs" >&2; exit 1; }

scratch=$(mktemp -d)
mkdir -m 700 "$scratch/run"
pids=()
cleanup() {
  exec 3>&- 2>/dev/null || true
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT
coproc SERVER { "$server"; }
exec 3>&"${SERVER[1]}"
read -r url <&"${SERVER[0]}"

export PARLINO_SERVICE_URL=$url PARLINO_CA_FILE=$certs PARLINO_TEST_HOOKS=time-shown HOME=$scratch \
  XDG_CONFIG_HOME=$scratch/config XDG_CACHE_HOME=$scratch/cache XDG_RUNTIME_DIR=$scratch/run
# No session bus: the D-Bus entry is not on this path.
unset QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS
# The server picks a free display itself (see startup.sh).
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
n=
read -r -t 10 n <&"$display_fd" || true
exec {display_fd}<&-
[ -n "$n" ] || { echo "shortcut.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$n
printf 'Hello world' | xclip -quiet -selection primary >/dev/null 2>&1 &
pids+=($!)

# In front: the window is on top with the focus, as after the last
# translation. Behind: another window covers it and has the focus, as the
# program the user selected the text in would.
for place in front behind; do
  "$driver" "$rounds" e "exec '$parlino'" r "exec '$reference' r" $([ $place = behind ] && echo behind) \
    >"$scratch/$place"
done
python3 - "$scratch/front" "$scratch/behind" <<'PY'
import statistics, sys
med = statistics.median
for path, place in zip(sys.argv[1:], ("InFront", "FromBehind")):
    rows = [list(map(float, line.split())) for line in open(path) if line.strip()]
    if not rows:
        sys.exit("shortcut.sh: no rounds")
    own, ref = zip(*rows)
    print(f"{'ShortcutReference' + place:<40} {med(ref):10.2f} ms  (baseline)")
    print(f"{'ShortcutParlino' + place:<40} {med(own):10.2f} ms  {med([o / r for o, r in zip(own, ref)]):6.2f}x baseline, "
          f"{med([o - r for o, r in zip(own, ref)]):+.2f} ms own ({len(rows)} rounds)")
PY
