#!/usr/bin/env bash
# Runs every unit test program of a build whole, in a shuffled order and twice
# (--gtest_shuffle --gtest_repeat=2), so a test that leans on what another one left, or on being
# first, fails here; ctest hides that by starting each test in a process of its own. The programs
# run side by side, as many as the machine has cores; each one's output is shown when it fails.
# Usage: scripts/shuffled-tests.sh BUILD_DIR [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: scripts/shuffled-tests.sh BUILD_DIR [JOBS]}
jobs=${2:-$(nproc 2>/dev/null || echo 2)}
logs=$build/shuffled
mkdir -p "$logs"
programs=()
for program in "$build"/tests/*_tests; do
  # The end-to-end runs start the built programs and are not unit tests.
  [[ $(basename "$program") == e2e_tests ]] && continue
  programs+=("$program")
done
run_one() {
  local program=$1 log=$2/$(basename "$1").log
  if scripts/in-empty-home.sh "$program" --gtest_shuffle --gtest_repeat=2 \
    >"$log" 2>&1; then
    echo "shuffled: $(basename "$program"): passed"
  else
    echo "shuffled: $(basename "$program"): FAILED ($(grep -m1 -o 'seed of [0-9]*' "$log" || true))"
    cat "$log"
    return 1
  fi
}
export -f run_one
printf '%s\n' "${programs[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$logs"
