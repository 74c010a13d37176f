#!/usr/bin/env bash
# How soon cookconv ends after SIGTERM in the middle of a long conversion, and what it leaves.
# usage: bench/cookconv_sigterm.sh [BUILD_BIN_DIR] [TRIALS]
set -euo pipefail
bin=${1:-build/bin}
trials=${2:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# A fortune file of about 200 MB: 1 MB lines (the longest a fortune line is read) and short cookies.
python3 - <<'PY'
import random
random.seed(7)
with open("big.fortunes", "w") as out:
    for n in range(200):
        out.write("x" * (1 << 20) + "\n%\n")
        for k in range(2000):
            out.write("Cookie %d of %d, said %s.\n%%\n" % (k, n, random.choice(["one", "two", "three"])))
PY
python3 - "$OLDPWD/$bin/cookconv" "$trials" <<'PY'
import os, signal, subprocess, sys, time, glob
program, trials = sys.argv[1], int(sys.argv[2])
start = time.monotonic()
subprocess.run([program, "-f", "big.fortunes", "whole.tag"], stdout=subprocess.DEVNULL, check=True)
undisturbed = time.monotonic() - start
print("undisturbed run: %.2f s" % undisturbed)
latencies = []
for trial in range(trials):
    child = subprocess.Popen([program, "-f", "big.fortunes", "out.tag"], stdout=subprocess.DEVNULL)
    time.sleep(0.05 + (undisturbed - 0.15) * trial / trials)
    sent = time.monotonic()
    child.send_signal(signal.SIGTERM)
    child.wait()
    latencies.append((time.monotonic() - sent) * 1000)
    print("signal at %.2f s: ended %.1f ms later" % (sent - (sent - 0.05 - (undisturbed - 0.15) * trial / trials), latencies[-1]))
    left = glob.glob(".out.tag*") + glob.glob("out.tag")
    if left:
        print("trial %d left %s" % (trial, left))
latencies.sort()
print("SIGTERM to exit over %d trials: min %.1f ms, median %.1f ms, max %.1f ms" %
      (len(latencies), latencies[0], latencies[len(latencies) // 2], latencies[-1]))
PY
