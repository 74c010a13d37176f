#!/usr/bin/env bash
# A fair random pick beside the uniform one: quiet wrenfld runs on 100,000 taglines with the counters
# file of a long use (COUNTED counted taglines, 5,000 by default: years of replies) and a full list
# of the last picks, one configuration with RANDOMMODE FAIR and one without, timed alternately in one
# run; the figures are medians. Needs python3. RUNS (default 200) sets the rounds.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
wrenfld=${WRENFLD:-$here/build/bin/wrenfld}
runs=${RUNS:-200}
counted=${COUNTED:-5000}
work=$(mktemp -d "${TMPDIR:-/tmp}/wrf-fair.XXXXXX")
trap 'rm -rf "$work"' EXIT

python3 - "$work" "$counted" <<'PY'
import os, struct, sys
work, counted = sys.argv[1], int(sys.argv[2])
texts = ['Tagline %06d: a short quip about nothing in particular' % i for i in range(100000)]
with open(os.path.join(work, 'HUGE.TAG'), 'w', newline='') as f:
    f.write(''.join(t + '\r\n' for t in texts))
for name in ('uniform', 'fair'):
    os.mkdir(os.path.join(work, name))
    # WRFCOUNT.DAT records: the text's length, the text in 255 bytes, the count as 16 bits.
    with open(os.path.join(work, name, 'WRFCOUNT.DAT'), 'wb') as f:
        for i in range(0, 2 * counted, 2):
            t = texts[i].encode()
            f.write(bytes([len(t)]) + t.ljust(255, b'\0') + struct.pack('<H', 1 + i % 7))
    with open(os.path.join(work, name, 'WRFPICKS.DAT'), 'w', newline='') as f:
        f.write(''.join('T%s\r\n' % texts[i * 3] for i in range(20)))
    mode = 'RANDOMMODE FAIR\r\n' if name == 'fair' else ''
    with open(os.path.join(work, name, 'WRENFLD.CFG'), 'w', newline='') as f:
        f.write('DEFAULTTAGFILE %s\r\n%s' % (os.path.join(work, 'HUGE.TAG'), mode))
PY
printf 'Hello,\r\n\r\nA reply to time.\r\n' > "$work/REPLY.ORIG"

python3 - "$runs" "$wrenfld" "$work" <<'PY'
import os, shutil, statistics, sys, time
runs, wrenfld, work = int(sys.argv[1]), sys.argv[2], sys.argv[3]
null = os.open(os.devnull, os.O_WRONLY)
def once(name):
    reply = os.path.join(work, name, 'REPLY.MSG')
    shutil.copyfile(os.path.join(work, 'REPLY.ORIG'), reply)
    env = dict(os.environ, WRFCFG=os.path.join(work, name, 'WRENFLD.CFG'))
    start = time.perf_counter_ns()
    pid = os.posix_spawn(wrenfld, [wrenfld, reply, '/Q'], env, file_actions=[(os.POSIX_SPAWN_DUP2, null, 1)])
    _, status = os.waitpid(pid, 0)
    took = time.perf_counter_ns() - start
    if status != 0 or '\n... ' not in open(reply).read():
        sys.exit('the %s run wrote no tagline' % name)
    return took / 1e6
for _ in range(5):
    once('uniform'), once('fair')
times = {'uniform': [], 'fair': []}
for _ in range(runs):
    for name in times:
        times[name].append(once(name))
print('| quiet run on 100,000 taglines (%d alternating rounds) | median [ms] | min [ms] |' % runs)
print('|:---|---:|---:|')
for name, t in times.items():
    print('| %s pick | %.2f | %.2f |' % (name, statistics.median(t), min(t)))
print('\nfair / uniform, medians: %.2f' % (statistics.median(times['fair']) / statistics.median(times['uniform'])))
PY
