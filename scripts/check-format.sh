#!/usr/bin/env bash
# Fails, naming the files, when a tracked C++ source (.h, .cpp) is not laid out as .clang-format
# says. Fix them with: clang-format -i FILE...
set -uo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null; then
  echo "check-format: clang-format is not installed (scripts/setup.sh installs it)" >&2
  exit 2
fi

# One clang-format for many files (xargs splits a long list): it checks every file it is given
# and names each one it would change in its diagnostics.
output=$(git ls-files -z -- '*.h' '*.cpp' | xargs -0 --no-run-if-empty clang-format --dry-run -Werror 2>&1)
status=$?
unformatted=$(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' \
  <<<"$output" | sort -u)

if [[ -n $unformatted ]]; then
  echo "check-format: not formatted (run clang-format -i on them):" >&2
  sed 's/^/  /' <<<"$unformatted" >&2
  exit 1
fi
if ((status)); then
  # Not a layout difference: a file clang-format could not read, or a bad .clang-format.
  echo "check-format: clang-format failed:" >&2
  echo "$output" >&2
  exit 1
fi
echo "check-format: $(git ls-files -- '*.h' '*.cpp' | wc -l) files formatted"
