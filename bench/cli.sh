#!/usr/bin/env bash
# One translation by parlino-translate against one request by curl, both to
# the local HTTPS test server and trusting the same authorities (the system's
# plus PARLINO_CA_FILE), interleaved in pairs; medians and the median of the
# paired ratios.
# Usage: bench/cli.sh [build dir] [parlino-translate to measure]   (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
cli=${2:-$build/bin/parlino-translate}
server=$build/bench/https_server
for exe in "$cli" "$server"; do
  [ -x "$exe" ] || { echo "cli.sh: build $build first ($exe)" >&2; exit 1; }
done
command -v curl >/dev/null || { echo "cli.sh: curl is not installed" >&2; exit 1; }
certs=$build/tests/certs/ca.pem
[ -f "$certs" ] || { echo "cli.sh: no test authority in $build/tests/certs" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'exec 3>&-; rm -rf "$scratch"' EXIT
coproc SERVER { "$server"; }
exec 3>&"${SERVER[1]}"
read -r url <&"${SERVER[0]}"
export PARLINO_SERVICE_URL=$url PARLINO_CA_FILE=$certs HOME=$scratch XDG_CONFIG_HOME=$scratch/config
python3 - "$cli" "$url" "$certs" "${PAIRS:-21}" <<'PY'
import os, statistics, subprocess, sys, time
cli, url, ca, pairs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
ours = [cli, "--from", "en", "--to", "de", "Hello world"]
# The same request; curl trusts the same set: the extra authority as a file,
# the system's as its hashed folder.
curl = ["curl", "-sS", "-o", "/dev/null", "--cacert", ca, "--capath", "/etc/ssl/certs",
        url + "/translate_a/single?client=gtx&sl=en&tl=de&dt=t&q=Hello%20world"]
def timed(cmd):
    t0 = time.perf_counter()
    subprocess.run(cmd, stdout=subprocess.DEVNULL, check=True)
    return (time.perf_counter() - t0) * 1e3
out = subprocess.run(ours, capture_output=True, text=True)
if out.stdout.strip() != "Hallo Welt":
    sys.exit(f"cli.sh: parlino-translate failed: {out.stdout}{out.stderr}")
timed(curl)
rows = []
for i in range(pairs):
    if i % 2:
        c = timed(curl); o = timed(ours)
    else:
        o = timed(ours); c = timed(curl)
    rows.append((c, o))
med = statistics.median
print(f"{'CliOneRequestCurlBaseline':<40} {med(c for c, _ in rows):12.1f} ms  (baseline)")
print(f"{'CliOneRequestParlinoTranslate':<40} {med(o for _, o in rows):12.1f} ms  {med(o / c for c, o in rows):6.2f}x baseline  ({pairs} pairs)")
PY
