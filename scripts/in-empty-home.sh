#!/usr/bin/env bash
# Runs a command (the tests) with HOME and XDG_DATA_HOME in empty scratch folders and fails if
# the command left anything in either: a test keeps its saves in a scratch folder of its own and
# never writes where the player's saves live ($XDG_DATA_HOME/bmx, ~/.local/share/bmx).
# Library caches (XDG_CACHE_HOME, e.g. a GL shader cache under a virtual display) go to a third
# folder that is not checked. Usage: scripts/in-empty-home.sh COMMAND [ARGS...]
set -uo pipefail
scratch=$(mktemp -d "${TMPDIR:-/tmp}/bmx-empty-home.XXXXXX") || exit 1
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/home" "$scratch/data" "$scratch/cache"

HOME=$scratch/home XDG_DATA_HOME=$scratch/data XDG_CACHE_HOME=$scratch/cache "$@"
status=$?

left=$(
  cd "$scratch" || exit
  find home data -mindepth 1 \( ! -type d -o -empty \) |
    sed -e 's|^home|HOME|' -e 's|^data|XDG_DATA_HOME|' | sort
)
if [[ -n $left ]]; then
  echo "in-empty-home: '$*' wrote into the home or data folder it was given:" >&2
  sed 's/^/  /' <<<"$left" >&2
  ((status)) || status=1
fi
exit "$status"
