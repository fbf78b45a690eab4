#!/usr/bin/env bash
# The window's memory over its life: resident set 2 s after it shows, after
# the first translation and after 100, against the local HTTPS test server;
# then in a second window with 1 MiB texts (bench/bigtext.py): after 60
# translations and after 80, which should be no more.
# Usage: bench/steady.sh [build dir]   (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
rss=$build/bench/window_rss
server=$build/bench/https_server
for exe in "$rss" "$server"; do
  [ -x "$exe" ] || { echo "steady.sh: build $build first ($exe)" >&2; exit 1; }
done
certs=$build/tests/certs/ca.pem
[ -f "$certs" ] || { echo "steady.sh: no test authority in $build/tests/certs" >&2; exit 1; }

scratch=$(mktemp -d)
mkdir -m 700 "$scratch/run"
trap 'exec 3>&-; rm -rf "$scratch"' EXIT
coproc SERVER { "$server"; }
exec 3>&"${SERVER[1]}"
read -r url <&"${SERVER[0]}"
export PARLINO_SERVICE_URL=$url PARLINO_CA_FILE=$certs HOME=$scratch XDG_CONFIG_HOME=$scratch/config \
  XDG_RUNTIME_DIR=$scratch/run QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
read -r shown first hundred < <("$rss")
awk -v s="$shown" -v f="$first" -v h="$hundred" 'BEGIN {
  printf "%-40s %10.1f MiB  (baseline)\n", "RssWindowShown2sBaseline", s / 1024
  printf "%-40s %10.1f MiB  %6.2fx baseline\n", "RssAfterFirstTranslation", f / 1024, f / s
  printf "%-40s %10.1f MiB  %6.2fx baseline, %+.1f MiB after the first\n", "RssAfter100Translations", h / 1024, h / s, (h - f) / 1024
}'

# The first server ends when its input closes.
pid=$SERVER_PID
eval "exec 3>&- ${SERVER[1]}>&-"
wait "$pid" || true
python3 bench/bigtext.py "$scratch/big" 1
coproc SERVER { "$server" "$scratch/big/answer.json"; }
exec 3>&"${SERVER[1]}"
read -r url <&"${SERVER[0]}"
read -r shown sixty eighty most < <(PARLINO_SERVICE_URL=$url "$rss" "$scratch/big")
awk -v s="$shown" -v f="$sixty" -v h="$eighty" -v m="$most" 'BEGIN {
  printf "%-40s %10.1f MiB  (baseline)\n", "RssBigWindowShown2sBaseline", s / 1024
  printf "%-40s %10.1f MiB  %6.2fx baseline\n", "RssAfter60Translations1MiB", f / 1024, f / s
  printf "%-40s %10.1f MiB  %6.2fx baseline, %+.1f MiB after 60\n", "RssAfter80Translations1MiB", h / 1024, h / s, (h - f) / 1024
  printf "%-40s %10.1f MiB  %6.2fx baseline, %+.1f MiB over 60\n", "RssMostAfter61To80Translations1MiB", m / 1024, m / s, (m - f) / 1024
}'
