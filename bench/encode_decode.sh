#!/usr/bin/env bash
# Whole-process throughput of wrfenc and wrfdec on a 50 MB random file beside base64 and xxd -p (and
# their decoders) on the same file in one hyperfine run, the round trip checked byte for byte, peak
# memory at 1 MB and 50 MB, and what the final fsync of each program costs on the disk. wrfdec replaces
# its output of the run before only when asked, so each timed run asks (-f).
# The timed runs work in a memory file system (/dev/shm unless WORK_DIR names another place), where
# fsync costs nothing, so the figures are the programs' own; the fsync is timed apart with strace on
# the disk directory TMPDIR (default /tmp).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bin=${WRF_BIN:-$here/build/bin}
size_mb=${SIZE_MB:-50}
work=$(mktemp -d "${WORK_DIR:-/dev/shm}/wrf-bench.XXXXXX")
disk=$(mktemp -d "${TMPDIR:-/tmp}/wrf-bench-disk.XXXXXX")
trap 'rm -rf "$work" "$disk"' EXIT
cd "$work"

head -c $((size_mb * 1000 * 1000)) /dev/urandom > data.bin
head -c $((1000 * 1000)) /dev/urandom > small.bin
"$bin/wrfenc" data.bin >/dev/null
xxd -p data.bin > data.hex
base64 data.bin > data.b64
mkdir out
(cd out && "$bin/wrfdec" ../data.WFD >/dev/null)
cmp data.bin out/data.bin && echo "round trip: $size_mb MB identical"

hyperfine -N --warmup 2 --runs 10 --export-markdown result.md \
  -n "wrfenc" "$bin/wrfenc data.bin" \
  -n "base64" "sh -c 'base64 data.bin > b64.out'" \
  -n "xxd -p" "sh -c 'xxd -p data.bin > hex.out'" \
  -n "wrfdec" "sh -c 'cd out && exec $bin/wrfdec -f ../data.WFD'" \
  -n "base64 -d" "sh -c 'base64 -d data.b64 > bin.out'" \
  -n "xxd -r -p" "sh -c 'xxd -r -p data.hex > bin.out'"
cat result.md

"$bin/wrfenc" small.bin >/dev/null
for f in small data; do
  /usr/bin/time -f "wrfenc $f.bin: max RSS %M KB" "$bin/wrfenc" $f.bin >/dev/null
  /usr/bin/time -f "wrfdec $f.WFD: max RSS %M KB" sh -c "cd out && exec $bin/wrfdec -f ../$f.WFD" >/dev/null
done
ls -l data.bin data.WFD data.hex data.b64 | awk '{print $5, $9}'

# The fsync of each program's output on the disk, apart from the timed runs.
cp data.bin data.WFD "$disk/"
cd "$disk"
mkdir out
for run in "$bin/wrfenc data.bin" "sh -c 'cd out && exec $bin/wrfdec ../data.WFD'"; do
  echo "$run:"
  eval strace -f -T -e trace=fsync,fdatasync "$run" 2>&1 >/dev/null | grep -E 'fsync|fdatasync' || echo "  no fsync"
done
