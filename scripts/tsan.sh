#!/usr/bin/env bash
# Builds the tsan preset (ThreadSanitizer) and runs the tests of the code that starts threads:
# every test of device_tests and, when the target exists, of extension_native_tests, and the
# runtime's tests of the art drawn on worker threads (the symbol library and its SVG batches), of
# the outside work a headless run settles and of the HTTP worker.
# The device and native executables are run whole (not picked by name), so a new test in those
# suites is covered.
# Usage: scripts/tsan.sh [-jN]  (default -j3)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:--j3}

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake --preset tsan "${launcher[@]}" >/dev/null

suites=(device_tests)
# The list is read whole first: grep -q stops reading early, which pipefail would count as failure.
targets=$(cmake --build build/tsan --target help)
if grep -qx '\.\.\. extension_native_tests' <<<"$targets"; then
  suites+=(extension_native_tests)
fi
cmake --build build/tsan "$jobs" --target "${suites[@]}" runtime_tests

export TSAN_OPTIONS="suppressions=$PWD/scripts/tsan.supp halt_on_error=1 second_deadlock_stack=1"
status=0
for suite in "${suites[@]}"; do
  echo "tsan: $suite"
  # The ten-thousand-entry house-ad walk runs on the main thread alone and would take two thirds
  # of this stage's test time; the release and sanitizer runs cover it.
  scripts/in-empty-home.sh "build/tsan/tests/$suite" --gtest_brief=1 \
    --gtest_filter='-HouseAdsTest.ALongListWithoutShowsIsWalkedWithoutDeepening' || status=1
done
echo "tsan: runtime_tests (art drawn on worker threads, outside work, the HTTP worker)"
scripts/in-empty-home.sh build/tsan/tests/runtime_tests --gtest_brief=1 \
  --gtest_filter='SvgBatch.*:SymbolLibraryFixture.*:OutsideWorkTest.*:URLLoaderTest.*' || status=1
exit "$status"
