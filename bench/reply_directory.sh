#!/usr/bin/env bash
# A quiet run with the reply beside 10,000 other files against one in a directory of five, measured
# alternately in one run (medians over the rounds), and the file calls of one quiet run counted with
# strace: how often the reply, the configuration and the taglines file are opened and stat'ed, and how
# often a directory is read.
# WRENFLD names the binary (default build/bin/wrenfld); RUNS (default 200) sets the rounds.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
wrenfld=${WRENFLD:-$here/build/bin/wrenfld}
runs=${RUNS:-200}
work=$(mktemp -d "${TMPDIR:-/tmp}/wrf-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

for scene in small large; do
  mkdir -p "$work/$scene"
  printf 'DEFAULTTAGFILE %s\r\n' "$work/T.TAG" > "$work/$scene/WRENFLD.CFG"
done
for i in $(seq 1 4000); do printf 'Quip number %d of four thousand\r\n' "$i"; done > "$work/T.TAG"
for i in 1 2 3 4; do : > "$work/small/OTHER$i.MSG"; done
(cd "$work/large" && for i in $(seq 1 10000); do : > "OTHER$i.MSG"; done)

# One quiet run on a fresh reply in the scene's directory, timed in nanoseconds.
run_once() {
  local dir=$work/$1
  printf 'Hello\r\n' > "$dir/REPLY.MSG"
  local start end
  start=$(date +%s%N)
  (cd "$dir" && WRFCFG="$dir/WRENFLD.CFG" "$wrenfld" REPLY.MSG /Q > /dev/null)
  end=$(date +%s%N)
  echo $((end - start))
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

small=() large=()
for ((round = 0; round < runs; ++round)); do
  small+=("$(run_once small)")
  large+=("$(run_once large)")
done
ms=$(printf '%s\n' "${small[@]}" | median)
ml=$(printf '%s\n' "${large[@]}" | median)
awk -v s="$ms" -v l="$ml" 'BEGIN {printf "reply in a directory of 5: %.3f ms; beside 10,000 files: %.3f ms; ratio %.3f\n", s/1e6, l/1e6, l/s}'

# The file calls of one quiet run (directory of 5).
printf 'Hello\r\n' > "$work/small/REPLY.MSG"
(cd "$work/small" && WRFCFG="$work/small/WRENFLD.CFG" strace -f -qq -o "$work/trace" \
  -e trace=openat,open,stat,lstat,newfstatat,statx,getdents64 "$wrenfld" REPLY.MSG /Q > /dev/null)
for name in REPLY.MSG WRENFLD.CFG T.TAG; do
  echo "calls naming $name:"
  grep "[\"/]$name\"" "$work/trace" | sed -E 's/^[0-9]+ +//; s/\(.*//' | sort | uniq -c
done
echo "directory reads (getdents64 calls): $(grep -c '^[0-9]* *getdents64' "$work/trace")"
echo "strace -c of the same run:"
printf 'Hello\r\n' > "$work/small/REPLY.MSG"
(cd "$work/small" && WRFCFG="$work/small/WRENFLD.CFG" strace -f -c -o "$work/summary" "$wrenfld" REPLY.MSG /Q > /dev/null)
grep -E 'calls|openat|stat|getdents|rename|linkat|fsync|total' "$work/summary"
