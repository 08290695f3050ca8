#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan, UBSan; preset "fuzz", build/fuzz/) and runs each for
# a bounded time on its seeds in fuzz/corpus/NAME/. New inputs go to build/fuzz/corpus/NAME/, so
# the committed seeds stay as they are; a crash leaves its input in build/fuzz/crashes/.
#   scripts/fuzz.sh [SECONDS-PER-TARGET] [NAME...]    (default 20 seconds, every target)
# Exits non-zero when any target crashed, leaked, hung, or broke one of its checks.
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
shift || true
targets=("$@")
if ((${#targets[@]} == 0)); then
  for dir in fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi
out=build/fuzz

cmake --preset fuzz >/dev/null || exit 1
cmake --build "$out" -j "$(nproc 2>/dev/null || echo 2)" --target "${targets[@]/%/-fuzz}" || exit 1

mkdir -p "$out/crashes" "$out/logs"
# The first input that draws text makes fontconfig load fonts it keeps: not a leak of ours.
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
# Each target runs alone on a core for its whole time; as many run at once as there are cores.
fuzz_one() {
  local name=$1
  mkdir -p "$out/corpus/$name"
  local options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
                 -artifact_prefix="$out/crashes/$name-")
  [[ -f fuzz/$name.dict ]] && options+=(-dict="fuzz/$name.dict")
  local log=$out/logs/$name.log
  if "$out/fuzz/$name-fuzz" "${options[@]}" "$out/corpus/$name" "fuzz/corpus/$name" >"$log" 2>&1; then
    echo "fuzz: $name: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$log" |
      grep -o '[0-9]*$') inputs in ${seconds}s, clean"
  else
    echo "fuzz: $name: FAILED (full log: $log)"
    # What went wrong, the project's frames of the stack, and where the input was kept.
    grep -E '==[0-9]+== ?ERROR|runtime error:|fuzz check failed|Test unit written|#[0-9]+ 0x[0-9a-f]+ in .* /.*/(fuzz|runtime|game|app|tools)/' \
      "$log" |
      sed -E 's/#[0-9]+ 0x[0-9a-f]+ in /  /' | awk '!seen[$0]++' | head -12 | cut -c1-160 | sed 's/^/  /'
    touch "$out/logs/$name.failed"
  fi
}
export -f fuzz_one
export out seconds
rm -f "$out"/logs/*.failed
printf '%s\n' "${targets[@]}" |
  xargs -P "$(nproc 2>/dev/null || echo 2)" -I{} bash -c 'fuzz_one "$1"' _ {} || true
failed=()
for name in "${targets[@]}"; do
  [[ -e $out/logs/$name.failed ]] && failed+=("$name")
done
passed=$((${#targets[@]} - ${#failed[@]}))
echo "fuzz: ${passed} passed, ${#failed[@]} failed${failed[*]:+ (${failed[*]})}"
((${#failed[@]} == 0))
