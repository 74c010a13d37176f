#!/usr/bin/env bash
# Whole-process timing of wrenfld --print beside the quiet run into a reply, on the same 4000-line
# taglines file (the first 4000 quotes of the fortunes files, one line each), in one hyperfine run.
# Needs hyperfine and the fortunes package. RUNS (default 200) sets the runs of each.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
wrenfld=${WRENFLD:-$here/build/bin/wrenfld}
runs=${RUNS:-200}
work=$(mktemp -d "${TMPDIR:-/tmp}/wrf-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

python3 - "$work" <<'PY'
import glob, os, sys
quotes = []
for path in sorted(glob.glob('/usr/share/games/fortunes/*')):
    if os.path.splitext(path)[1] in ('.dat', '.u8') or os.path.isdir(path):
        continue
    for quote in open(path, 'rb').read().decode('latin-1').split('\n%\n'):
        quote = quote.strip('%\n')
        if quote.strip():
            quotes.append(quote)
with open(os.path.join(sys.argv[1], 'BIG.TAG'), 'w', encoding='latin-1', newline='') as f:
    for quote in quotes[:4000]:
        f.write(('<>'.join(l.strip() for l in quote.split('\n')))[:255] + '\r\n')
PY
printf 'Hello,\r\n\r\nA reply to time.\r\n' > "$work/REPLY.ORIG"
printf 'DEFAULTTAGFILE BIG.TAG\r\nDISABLECOUNTERS\r\n' > "$work/WRENFLD.CFG"
cd "$work"
export WRFCFG="$work/WRENFLD.CFG" LC_ALL=C.UTF-8

# Time only runs that do the work: a tagline printed, a tagline written.
"$wrenfld" --print | grep -q '^\.\.\. ' || { echo "--print printed no tagline"; exit 1; }
cp REPLY.ORIG REPLY.MSG && "$wrenfld" REPLY.MSG /Q >/dev/null && grep -q '^\.\.\. ' REPLY.MSG ||
  { echo "the quiet run wrote no tagline"; exit 1; }

hyperfine -N --warmup 5 --runs "$runs" --prepare 'cp REPLY.ORIG REPLY.MSG' \
  -n 'wrenfld /Q into a reply' "$wrenfld REPLY.MSG /Q" -n 'wrenfld --print' "$wrenfld --print"
