#!/usr/bin/env bash
# Whole-process throughput of wrfenc and wrfdec on a 50 MB random file beside xxd -p and xxd -r -p
# on the same file, the round trip checked byte for byte, and peak memory at 1 MB and 50 MB.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bin=${WRF_BIN:-$here/build/bin}
size_mb=${SIZE_MB:-50}
work=$(mktemp -d "${TMPDIR:-/tmp}/wrf-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

head -c $((size_mb * 1000 * 1000)) /dev/urandom > data.bin
head -c $((1000 * 1000)) /dev/urandom > small.bin
"$bin/wrfenc" data.bin >/dev/null
xxd -p data.bin > data.hex
mkdir out
(cd out && "$bin/wrfdec" ../data.WFD >/dev/null)
cmp data.bin out/data.bin && echo "round trip: $size_mb MB identical"

hyperfine --warmup 2 --runs 10 --export-markdown result.md \
  -n "wrfenc" "$bin/wrfenc data.bin" \
  -n "xxd -p" "xxd -p data.bin > hex.out" \
  -n "wrfdec" "cd out && $bin/wrfdec ../data.WFD" \
  -n "xxd -r -p" "xxd -r -p data.hex > bin.out"
cat result.md

"$bin/wrfenc" small.bin >/dev/null
for f in small data; do
  /usr/bin/time -f "wrfenc $f.bin: max RSS %M KB" "$bin/wrfenc" $f.bin >/dev/null
  /usr/bin/time -f "wrfdec $f.WFD: max RSS %M KB" sh -c "cd out && exec $bin/wrfdec ../$f.WFD" >/dev/null
done
ls -l data.bin data.WFD data.hex | awk '{print $5, $9}'
