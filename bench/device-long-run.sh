#!/usr/bin/env bash
# A long headless device run against a local maker-server that answers every script (the demo
# scenario): banner refreshes, house ads, fetches and their threads for FRAMES frames (default
# 200000, about 1 h 50 min of game time). Every SECONDS of real time (default 10) it prints the
# game's thread count, its address space (VmSize) and the size of the device log (device.log and
# the rolled device.log.1); a run that keeps them flat holds its threads, stacks and log bounded.
#   bench/device-long-run.sh [BUILD_DIR] [FRAMES] [SECONDS]
# Not a test: it takes minutes, and its figures are read, not asserted.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build/release}
frames=${2:-200000}
every=${3:-10}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/bmx-long-run.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

"$here/scripts/play-device.sh" "$build" --headless --frames "$frames" --data-dir "$scratch/data" \
  >"$scratch/out.txt" 2>&1 &
runner=$!

game=
for _ in $(seq 100); do
  game=$(pgrep -P "$runner" -x bmx || true)
  [[ -n $game ]] && break
  sleep 0.1
done
[[ -n $game ]] || { echo "long-run: the game did not start" >&2; cat "$scratch/out.txt" >&2; exit 1; }

logs=("$scratch/data/device/phone/device.log" "$scratch/data/device/phone/device.log.1")
logBytes() { { cat "${logs[@]}" 2>/dev/null || true; } | wc -c; }
printf '%8s %8s %12s %12s\n' seconds threads VmSize_kB log_bytes
start=$SECONDS
while [[ -r /proc/$game/status ]]; do
  threads=$(awk '/^Threads:/ {print $2}' "/proc/$game/status" 2>/dev/null || true)
  vm=$(awk '/^VmSize:/ {print $2}' "/proc/$game/status" 2>/dev/null || true)
  bytes=$(logBytes)
  [[ -n $threads ]] && printf '%8d %8s %12s %12s\n' $((SECONDS - start)) "$threads" "$vm" "$bytes"
  sleep "$every"
done
wait "$runner" || { echo "long-run: the run failed" >&2; tail -5 "$scratch/out.txt" >&2; exit 1; }
echo "long-run: $frames frames in $((SECONDS - start)) s; device log $(logBytes) bytes"
