#!/usr/bin/env bash
# One translation by parlino-translate against one request by curl, both to
# the local HTTPS test server and trusting the same authorities (the system's
# plus PARLINO_CA_FILE). A second reference, the same request from a minimal
# program on Qt Core and libcurl (bench/translate/cli_floor.cpp), shows what
# loading Qt Core alone adds. Interleaved in rounds whose order rotates;
# medians and the medians of the ratios within each round.
# Usage: bench/cli.sh [build dir] [parlino-translate to measure]   (default build/release)
# CLI_ROUNDS sets the number of rounds (61: a run is noisy next to its 25 ms).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
cli=${2:-$build/bin/parlino-translate}
server=$build/bench/https_server
floor=$build/bench/cli_floor
for exe in "$cli" "$server" "$floor"; do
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
python3 - "$cli" "$url" "$certs" "${CLI_ROUNDS:-61}" "$floor" <<'PY'
import os, statistics, subprocess, sys, time
cli, url, ca, pairs, floor = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5]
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
if b'"Hallo Welt"' not in subprocess.run([floor], capture_output=True).stdout:
    sys.exit("cli.sh: cli_floor failed")
timed(curl)
commands = [curl, [floor], ours]
rows = []
for i in range(pairs):
    times = [0.0] * 3
    for k in range(3):
        which = (i + k) % 3
        times[which] = timed(commands[which])
    rows.append(times)
med = statistics.median
c, f, o = zip(*rows)
def ratio(xs, ys):
    return med(x / y for x, y in zip(xs, ys))
print(f"{'CliOneRequestCurlBaseline':<40} {med(c):12.1f} ms  (baseline)")
print(f"{'CliOneRequestQtCoreCurlFloor':<40} {med(f):12.1f} ms  {ratio(f, c):6.2f}x baseline  (Qt Core + libcurl)")
print(f"{'CliOneRequestParlinoTranslate':<40} {med(o):12.1f} ms  {ratio(o, c):6.2f}x baseline  ({pairs} rounds; {ratio(o, f):.2f}x the floor)")
PY
