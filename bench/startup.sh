#!/usr/bin/env bash
# Time from exec to parlino's window being mapped, and its memory 2 s later,
# against a bare Qt Widgets program that shows an empty window of the same
# size. A second reference, the same window with one label, shows what any
# window that draws text pays before its map (Qt's font database over every
# installed font, the first font loaded), which parlino cannot avoid either.
# All run on their own Xvfb, interleaved in rounds whose order rotates; an
# X-event watcher (bench/app/mapwatch.cpp) sees the map. Reported: medians,
# and the medians of the ratios within each round.
# Usage: bench/startup.sh [build dir] [parlino to measure]   (default build/release)
# STARTUP_ROUNDS sets the number of rounds (15).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
parlino=${2:-$build/bin/parlino}
pairs=${STARTUP_ROUNDS:-15}
minimal=$build/bench/minimal_window
watch=$build/bench/mapwatch
for exe in "$parlino" "$minimal" "$watch"; do
  [ -x "$exe" ] || { echo "startup.sh: build $build first ($exe)" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "startup.sh: Xvfb is not installed" >&2; exit 1; }

scratch=$(mktemp -d)
mkdir -m 700 "$scratch/run"
export XDG_RUNTIME_DIR=$scratch/run XDG_CONFIG_HOME=$scratch/config XDG_CACHE_HOME=$scratch/cache HOME=$scratch
unset QT_QPA_PLATFORM PARLINO_TEST_HOOKS
# The server picks a free display itself and writes its number to the pipe:
# a guessed number may belong to another X server, and the benchmark would
# then measure on its display.
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null; rm -rf "$scratch"' EXIT
n=
read -r -t 10 n <&"$display_fd" || true
exec {display_fd}<&-
[ -n "$n" ] || { echo "startup.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$n

rss_delay=${RSS_DELAY_MS:-2000}
# Warm the file cache and parlino's cached TLS check.
"$watch" 0 "$minimal" --stay >/dev/null
"$watch" 0 "$minimal" --stay --text >/dev/null
"$watch" 0 "$parlino" >/dev/null

results=$scratch/results
: >"$results"
for i in $(seq "$pairs"); do
  # Rotate the order, so that none always follows another.
  declare -A got=()
  for k in 0 1 2; do
    case $(((i + k) % 3)) in
    0) got[bare]=$("$watch" "$rss_delay" "$minimal" --stay) ;;
    1) got[text]=$("$watch" "$rss_delay" "$minimal" --stay --text) ;;
    2) got[parlino]=$("$watch" "$rss_delay" "$parlino") ;;
    esac
  done
  echo "${got[bare]} ${got[text]} ${got[parlino]}" >>"$results"
done
python3 - "$results" <<'PY'
import statistics, sys
rows = [list(map(float, line.split())) for line in open(sys.argv[1]) if line.strip()]
bt, br, tt, tr, ot, orss = zip(*rows)
med = statistics.median
def ratio(xs, ys):
    return med([x / y for x, y in zip(xs, ys)])
print(f"{'StartupBareWindowMappedBaseline':<40} {med(bt):12.1f} ms  (baseline)")
print(f"{'StartupTextWindowMapped':<40} {med(tt):12.1f} ms  {ratio(tt, bt):6.2f}x baseline  (one label)")
print(f"{'StartupParlinoWindowMapped':<40} {med(ot):12.1f} ms  {ratio(ot, bt):6.2f}x baseline  ({len(rows)} rounds; {ratio(ot, tt):.2f}x the text window)")
print(f"{'RssBareWindow2sBaseline':<40} {med(br) / 1024:12.1f} MiB  (baseline)")
print(f"{'RssTextWindow2s':<40} {med(tr) / 1024:12.1f} MiB  {ratio(tr, br):6.2f}x baseline")
print(f"{'RssParlinoWindow2s':<40} {med(orss) / 1024:12.1f} MiB  {ratio(orss, br):6.2f}x baseline")
PY
