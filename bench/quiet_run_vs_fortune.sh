#!/usr/bin/env bash
# Whole-process timing of a quiet wrenfld run beside fortune, measured alternately in one run:
#   4k:   wrenfld on a 4000-line taglines file against fortune on the same 4000 quotes (strfile-indexed);
#   100k, 1M: wrenfld on 100,000- and 1,000,000-line taglines files made from the whole fortunes
#         collection against fortune on a strfile-indexed file of the same lines.
# The quiet runs pick through the pick index in the user's cache (XDG_CACHE_HOME in the scratch
# directory), written by a first run: "warm index". Then, in rounds of their own (RUNS_FULL, default 20),
# the first run after the file changed (the file touched before each run: a whole load that writes the
# index anew) against a plain whole load (the cache not writable, so no index is read or written).
# Each round runs every command once, so a change of the machine's load touches all alike, in an order
# shuffled anew each round (fixed seed): a run costs less right after a run of the same program (its
# pages still warm), so a fixed order would favour whichever wrenfld run follows another wrenfld run.
# The figures are medians over the rounds. Needs python3 and the fortune-mod and fortunes packages.
# RUNS (default 300) sets the rounds; RUNS=0 times only the whole loads (and skips the trace count).
# For the whole loads, both the ratio of the medians and the median of the rounds' own ratios.
# The trace: the 4000-line run also with WRFTRACE set, and, when WRENFLD_BEFORE names a wrenfld built
# without the trace, that one too, to show that the trace costs nothing measurable while it is off.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
wrenfld=${WRENFLD:-$here/build/bin/wrenfld}
before=${WRENFLD_BEFORE:-}
fortune=$(command -v fortune || echo /usr/games/fortune)
runs=${RUNS:-300}
runs_full=${RUNS_FULL:-20}
work=$(mktemp -d "${TMPDIR:-/tmp}/wrf-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The quotes of the fortunes files: the first 4000 as a fortune file and as taglines; all of them,
# cycled to 100,000 distinct lines, as taglines.
python3 - "$work" <<'PY'
import glob, os, sys
work = sys.argv[1]
quotes = []
for path in sorted(glob.glob('/usr/share/games/fortunes/*')):
    if os.path.splitext(path)[1] in ('.dat', '.u8') or os.path.isdir(path):
        continue
    text = open(path, 'rb').read().decode('latin-1')
    for quote in text.split('\n%\n'):
        quote = quote.strip('%\n')
        if quote.strip():
            quotes.append(quote)
assert len(quotes) >= 4000, len(quotes)
with open(os.path.join(work, 'quotes'), 'w', encoding='latin-1') as f:
    f.write('\n%\n'.join(quotes[:4000]) + '\n%\n')
def line(quote):
    return '<>'.join(l.strip() for l in quote.split('\n'))
with open(os.path.join(work, 'BIG.TAG'), 'w', encoding='latin-1', newline='') as f:
    for quote in quotes[:4000]:
        # Every quote distinct and one line long, as the taglines file wants it.
        f.write(('<COOKIE>' + line(quote))[:255] + '\r\n')
for name, count in (('HUGE', 100000), ('MILLION', 1000000)):
    lines = []
    for i in range(count):
        round_, quote = divmod(i, len(quotes))
        text = line(quotes[quote])
        # Later rounds are told apart by a number, so no line is a duplicate.
        lines.append((text if round_ == 0 else '%d. %s' % (round_, text))[:255])
    with open(os.path.join(work, name + '.TAG'), 'w', encoding='latin-1', newline='') as f:
        f.write(''.join(l + '\r\n' for l in lines))
    # fortune's own file of the same lines, one quote each.
    with open(os.path.join(work, name.lower()), 'w', encoding='latin-1') as f:
        f.write('\n%\n'.join(lines) + '\n%\n')
print('%d quotes in the whole collection' % len(quotes))
PY
for quotes in quotes huge million; do strfile -s "$work/$quotes" "$work/$quotes.dat"; done
printf 'Hello,\r\n\r\nA reply to time.\r\n' > "$work/REPLY.ORIG"
printf 'DEFAULTTAGFILE BIG.TAG\r\nDISABLECOUNTERS\r\n' > "$work/WRENFLD.CFG"

cd "$work"
export WRFCFG="$work/WRENFLD.CFG"
export XDG_CACHE_HOME="$work/cache"
# The index trusts only a file older than a few clock ticks.
sleep 0.1

# Time only runs that do the work: a tagline written (and the index warmed).
for tag in BIG.TAG HUGE.TAG MILLION.TAG; do
  cp REPLY.ORIG REPLY.MSG
  "$wrenfld" REPLY.MSG /Q /T$tag > run.out
  if ! grep -qx "Done." run.out || ! grep -q '^\.\.\. ' REPLY.MSG; then
    echo "wrenfld did not write a tagline from $tag:" >&2
    cat run.out >&2
    exit 1
  fi
done
"$fortune" "$work/quotes" | grep -q . || { echo "fortune printed nothing" >&2; exit 1; }
"$fortune" | grep -q . || { echo "fortune printed nothing from the whole collection" >&2; exit 1; }

python3 - "$runs" "$wrenfld" "$fortune" "$work" "$before" "$runs_full" <<'PY'
import os, random, shutil, statistics, sys, time
runs, wrenfld, fortune, work, before = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5]
runs_full = int(sys.argv[6])
commands = [
    ('wrenfld /Q, 4000 taglines', [wrenfld, 'REPLY.MSG', '/Q', '/TBIG.TAG'], True),
    ('fortune, the same 4000 quotes', [fortune, os.path.join(work, 'quotes')], False),
    ('wrenfld /Q, 100,000 taglines', [wrenfld, 'REPLY.MSG', '/Q', '/THUGE.TAG'], True),
    ('fortune, the same 100,000 lines', [fortune, os.path.join(work, 'huge')], False),
    ('wrenfld /Q, 1,000,000 taglines', [wrenfld, 'REPLY.MSG', '/Q', '/TMILLION.TAG'], True),
    ('fortune, the same 1,000,000 lines', [fortune, os.path.join(work, 'million')], False),
    ('wrenfld /Q, 4000 taglines, trace on', [wrenfld, 'REPLY.MSG', '/Q', '/TBIG.TAG'], True),
]
if before:
    commands.append(('wrenfld /Q, 4000 taglines, built without the trace', [before, 'REPLY.MSG', '/Q', '/TBIG.TAG'], True))
traced = dict(os.environ, WRFTRACE=os.path.join(work, 'trace.log'))
# A cache that cannot be made (a file stands where its directory would be): a plain whole load.
open(os.path.join(work, 'no-cache'), 'w').close()
uncached = dict(os.environ, XDG_CACHE_HOME=os.path.join(work, 'no-cache'))
null = os.open(os.devnull, os.O_WRONLY)
def once(argv, fresh_reply, name=''):
    if fresh_reply:
        shutil.copyfile('REPLY.ORIG', 'REPLY.MSG')
    if 'touched' in name or 'plain' in name:
        os.utime(argv[-1][2:])  # the taglines file changed: its index no longer holds
        time.sleep(0.05)  # and not within a clock tick of the run (whose index would never be trusted)
    environment = traced if name.endswith('trace on') else uncached if 'plain' in name else os.environ
    start = time.perf_counter_ns()
    pid = os.posix_spawn(argv[0], argv, environment, file_actions=[(os.POSIX_SPAWN_DUP2, null, 1)])
    _, status = os.waitpid(pid, 0)
    took = time.perf_counter_ns() - start
    if status != 0:
        sys.exit('%s failed with status %d' % (argv, status))
    return took / 1e6
# Every command once a round, `rounds` rounds after `warmups`; the times by command, and their table.
def alternate(commands, rounds, warmups):
    for _ in range(warmups):
        for name, argv, fresh in commands:
            once(argv, fresh, name)
    times = {name: [] for name, _, _ in commands}
    order = random.Random(31)
    for _ in range(rounds):
        for name, argv, fresh in order.sample(commands, len(commands)):
            times[name].append(once(argv, fresh, name))
    print('\n| Command (%d alternating rounds) | median [ms] | min [ms] | quartiles [ms] |' % rounds)
    print('|:---|---:|---:|---:|')
    for name, t in times.items():
        q = statistics.quantiles(t, n=4)
        print('| %s | %.2f | %.2f | %.2f - %.2f |' % (name, statistics.median(t), min(t), q[0], q[2]))
    return times
if runs > 0:
    times = alternate(commands, runs, 5)
    median = {name: statistics.median(t) for name, t in times.items()}
    names = list(times)
    print('\nRatio of medians, wrenfld / fortune: 4000 taglines %.2f, 100,000 taglines %.2f, 1,000,000 taglines %.2f' %
          (median[names[0]] / median[names[1]], median[names[2]] / median[names[3]], median[names[4]] / median[names[5]]))
    print('100,000-tagline run / 4000-tagline run: %.2f; 1,000,000 / 4000: %.2f' %
          (median[names[2]] / median[names[0]], median[names[4]] / median[names[0]]))
    for name in names[6:]:
        print('%s / trace off: %.3f' % (name, median[name] / median[names[0]]))

# Whole loads: the first run after the file changed against a plain whole load, on each size.
full = []
for label, tag in (('4000', 'BIG.TAG'), ('100,000', 'HUGE.TAG'), ('1,000,000', 'MILLION.TAG')):
    full.append(('wrenfld /Q, %s taglines, file touched: whole load writing the index' % label,
                 [wrenfld, 'REPLY.MSG', '/Q', '/T' + tag], True))
    full.append(('wrenfld /Q, %s taglines, file touched: plain whole load' % label,
                 [wrenfld, 'REPLY.MSG', '/Q', '/T' + tag], True))
times = alternate(full, runs_full, 1)
names = list(times)
for i in range(0, len(names), 2):
    writing, plain = times[names[i]], times[names[i + 1]]
    print('%s / plain: %.3f (median of the rounds\' ratios %.3f)' %
          (names[i], statistics.median(writing) / statistics.median(plain),
           statistics.median(w / p for w, p in zip(writing, plain))))
# The index warm again for what follows.
time.sleep(0.1)
for tag in ('BIG.TAG', 'HUGE.TAG', 'MILLION.TAG'):
    once([wrenfld, 'REPLY.MSG', '/Q', '/T' + tag], True)
PY
if [ "$runs" -gt 0 ]; then echo "trace lines of one run: $(( $(wc -l < trace.log) / (5 + runs) ))"; fi
if command -v valgrind > /dev/null; then
  # Instructions, which the machine's load does not change. The configuration is named as it
  # is spelt, so that no case-blind lookup (which reads the directories above it) is counted.
  count() {
    cp REPLY.ORIG REPLY.MSG
    env -u WRFTRACE WRFCFG=WRENFLD.CFG valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" REPLY.MSG /Q /TBIG.TAG \
      2>&1 >/dev/null | sed -n 's/.*Collected : //p'
  }
  echo "instructions of the 4000-tagline run, trace off: $(count "$wrenfld")"
  if [ -n "$before" ]; then echo "instructions of the 4000-tagline run, built without the trace: $(count "$before")"; fi
fi
cp REPLY.ORIG REPLY.MSG
/usr/bin/time -f "wrenfld /Q, 4000: max RSS %M KB" "$wrenfld" REPLY.MSG /Q /TBIG.TAG >/dev/null
cp REPLY.ORIG REPLY.MSG
/usr/bin/time -f "wrenfld /Q, 100,000: max RSS %M KB" "$wrenfld" REPLY.MSG /Q /THUGE.TAG >/dev/null
cp REPLY.ORIG REPLY.MSG
/usr/bin/time -f "wrenfld /Q, 1,000,000: max RSS %M KB" "$wrenfld" REPLY.MSG /Q /TMILLION.TAG >/dev/null
/usr/bin/time -f "fortune, 4000: max RSS %M KB" "$fortune" "$work/quotes" >/dev/null
/usr/bin/time -f "fortune, 1,000,000: max RSS %M KB" "$fortune" "$work/million" >/dev/null
