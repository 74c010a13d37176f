#!/usr/bin/env bash
# Whole-process timing: a quiet wrenfld run on a 4000-line taglines file beside fortune picking
# one quote from the same 4000 quotes (strfile-indexed). Needs hyperfine and the fortunes package.
# The same run also with the trace on (WRFTRACE) and off; WRENFLD_BEFORE names a wrenfld built
# without the trace, to show that the trace costs nothing measurable while it is off.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
wrenfld=${WRENFLD:-$here/build/bin/wrenfld}
before=${WRENFLD_BEFORE:-}
fortune=$(command -v fortune || echo /usr/games/fortune)
work=$(mktemp -d "${TMPDIR:-/tmp}/wrf-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The first 4000 quotes of the fortunes files, once as a fortune file, once as taglines.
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
quotes = quotes[:4000]
assert len(quotes) == 4000, len(quotes)
with open(os.path.join(work, 'quotes'), 'w', encoding='latin-1') as f:
    f.write('\n%\n'.join(quotes) + '\n%\n')
with open(os.path.join(work, 'BIG.TAG'), 'w', encoding='latin-1', newline='') as f:
    for quote in quotes:
        line = '<>'.join(l.strip() for l in quote.split('\n'))
        # Keep every quote distinct and one line long, as the taglines file wants it.
        f.write(('<COOKIE>' + line)[:255] + '\r\n')
PY
strfile -s "$work/quotes" "$work/quotes.dat"
printf 'Hello,\r\n\r\nA reply to time.\r\n' > "$work/REPLY.ORIG"
printf 'DEFAULTTAGFILE BIG.TAG\r\nDISABLECOUNTERS\r\n' > "$work/WRENFLD.CFG"

cd "$work"
export WRFCFG="$work/WRENFLD.CFG"

# Time only runs that do the work: all 4000 taglines loaded, one written.
cp REPLY.ORIG REPLY.MSG
"$wrenfld" REPLY.MSG /Q /TBIG.TAG > run.out
if ! grep -qx "Done." run.out || ! grep -q '^\.\.\. ' REPLY.MSG; then
  echo "wrenfld did not write a tagline:" >&2
  cat run.out >&2
  exit 1
fi
"$fortune" "$work/quotes" | grep -q . || { echo "fortune printed nothing" >&2; exit 1; }

# No shell between hyperfine and the programs: both take a few milliseconds.
hyperfine -N --warmup 5 --runs 100 --export-markdown "$work/result.md" \
  --prepare "cp REPLY.ORIG REPLY.MSG" -n "wrenfld /Q" "$wrenfld REPLY.MSG /Q /TBIG.TAG" \
  -n "fortune" "$fortune $work/quotes"
cat "$work/result.md"

# The trace off and on: env starts every command, so each pays the same extra start.
runs=(-n "trace off" "env -u WRFTRACE $wrenfld REPLY.MSG /Q /TBIG.TAG"
      -n "trace on" "env WRFTRACE=$work/trace.log $wrenfld REPLY.MSG /Q /TBIG.TAG")
if [ -n "$before" ]; then
  runs+=(-n "without the trace" "env -u WRFTRACE $before REPLY.MSG /Q /TBIG.TAG")
fi
hyperfine -N --warmup 5 --runs 200 --export-markdown "$work/trace.md" \
  --prepare "cp REPLY.ORIG REPLY.MSG" "${runs[@]}"
cat "$work/trace.md"
echo "trace lines of one run: $(( $(wc -l < "$work/trace.log") / 205 ))"
if command -v valgrind > /dev/null; then
  # Instructions, which the machine's load does not change. The configuration is named as it
  # is spelt, so that no case-blind lookup (which reads the directories above it) is counted.
  count() {
    cp REPLY.ORIG REPLY.MSG
    WRFCFG=WRENFLD.CFG valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" REPLY.MSG /Q /TBIG.TAG 2>&1 >/dev/null |
      sed -n 's/.*Collected : //p'
  }
  echo "instructions, trace off: $(env -u WRFTRACE bash -c "$(declare -f count); count $wrenfld")"
  [ -n "$before" ] && echo "instructions, without the trace: $(env -u WRFTRACE bash -c "$(declare -f count); count $before")"
fi
cp REPLY.ORIG REPLY.MSG
/usr/bin/time -f "wrenfld /Q: max RSS %M KB" "$wrenfld" REPLY.MSG /Q /TBIG.TAG >/dev/null
/usr/bin/time -f "fortune: max RSS %M KB" "$fortune" "$work/quotes" >/dev/null
