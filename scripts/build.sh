#!/usr/bin/env bash
# Configures and builds one preset (release, debug or asan): scripts/build.sh PRESET [targets...]
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-release}
shift || true
cmake --preset "$preset" >/dev/null
jobs=$(nproc 2>/dev/null || echo 2)
if (($#)); then

  cmake --build "build/$preset" -j "$jobs" --target "$@"
else
  cmake --build "build/$preset" -j "$jobs"
fi
