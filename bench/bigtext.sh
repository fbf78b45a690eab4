#!/usr/bin/env bash
# A big text translated through the main window, from pressing Translate to
# the result shown, and handed to the window from outside (as the shortcut and
# D-Bus do) to the result shown, against curl sending the same request (the same form body)
# to the same local HTTPS server and reading the same answer; 1 MiB and
# 10 MiB of text (bench/bigtext.py). Rounds take turns, their order rotating;
# medians, and the medians of the ratios within each round. Processor time
# beside: the window's thread's, and the window process's against curl's (the
# machine's load stretches the times, much less the processor time).
# Usage: bench/bigtext.sh [build dir]   (default build/release)
# BIGTEXT_ROUNDS sets the rounds for 1 MiB (15); 10 MiB runs a third of them.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
window=$build/bench/window_bigtext
server=$build/bench/https_server
for exe in "$window" "$server"; do
  [ -x "$exe" ] || { echo "bigtext.sh: build $build first ($exe)" >&2; exit 1; }
done
command -v curl >/dev/null || { echo "bigtext.sh: curl is not installed" >&2; exit 1; }
certs=$build/tests/certs/ca.pem
[ -f "$certs" ] || { echo "bigtext.sh: no test authority in $build/tests/certs" >&2; exit 1; }

scratch=$(mktemp -d)
mkdir -m 700 "$scratch/run"
trap 'rm -rf "$scratch"' EXIT
export PARLINO_CA_FILE=$certs HOME=$scratch XDG_CONFIG_HOME=$scratch/config \
  XDG_RUNTIME_DIR=$scratch/run QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
python3 - "$window" "$server" "$certs" "$scratch" "${BIGTEXT_ROUNDS:-15}" <<'PY'
import os, statistics, subprocess, sys, time
window, server, ca, scratch, rounds = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], int(sys.argv[5])
med = statistics.median

def compare(mib, pairs):
    folder = os.path.join(scratch, f"{mib}mib")
    subprocess.run([sys.executable, "bench/bigtext.py", folder, str(mib)], check=True)
    srv = subprocess.Popen([server, os.path.join(folder, "answer.json")], stdin=subprocess.PIPE,
                           stdout=subprocess.PIPE, text=True)
    url = srv.stdout.readline().strip()
    env = dict(os.environ, PARLINO_SERVICE_URL=url)
    win = subprocess.Popen([window, folder], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, env=env)
    if win.stdout.readline().strip() != "ready":
        sys.exit(f"bigtext.sh: window_bigtext failed for {mib} MiB")
    curl = ["curl", "-sS", "-o", "/dev/null", "--fail", "--cacert", ca, "--capath", "/etc/ssl/certs",
            "-H", "Content-Type: application/x-www-form-urlencoded", "-H", "Expect:",
            "--data-binary", "@" + os.path.join(folder, "body.form"), url + "/translate_a/single"]

    def timed_curl():
        t0 = time.perf_counter()
        child = subprocess.Popen(curl)
        _, status, usage = os.wait4(child.pid, 0)
        wall = (time.perf_counter() - t0) * 1e3
        child.returncode = os.waitstatus_to_exitcode(status)
        if child.returncode:
            sys.exit(f"bigtext.sh: curl failed ({child.returncode})")
        return wall, 0.0, (usage.ru_utime + usage.ru_stime) * 1e3

    def timed_window(how):
        win.stdin.write(how + "\n")
        win.stdin.flush()
        wall, cpu, process = win.stdout.readline().split()
        return float(wall), float(cpu), float(process)

    timed_curl()
    runs = [timed_curl, lambda: timed_window("press"), lambda: timed_window("text")]
    rows = []
    for i in range(pairs):
        row = [None] * 3
        for k in range(3):
            which = (i + k) % 3
            row[which] = runs[which]()
        rows.append(row)
    win.stdin.close()
    win.wait()
    srv.stdin.close()
    srv.wait()
    c = [r[0][0] for r in rows]
    ccpu = [r[0][2] for r in rows]
    print(f"{f'BigText{mib}MiBCurlBaseline':<40} {med(c):12.1f} ms  (baseline; processor {med(ccpu):.1f} ms)")
    for k, name in ((1, "PressTranslateToShown"), (2, "TextFromOutsideToShown")):
        w = [r[k][0] for r in rows]
        cpu = [r[k][1] for r in rows]
        pcpu = [r[k][2] for r in rows]
        ratio = med(x / y for x, y in zip(w, c))
        cpu_ratio = med(x / y for x, y in zip(pcpu, ccpu))
        print(f"{f'BigText{mib}MiB{name}':<40} {med(w):12.1f} ms  {ratio:6.2f}x baseline"
              f"  ({pairs} rounds; processor {med(pcpu):.1f} ms, {cpu_ratio:.2f}x curl's;"
              f" window thread {med(cpu):.1f} ms)")

compare(1, rounds)
compare(10, max(3, rounds // 3))
PY
