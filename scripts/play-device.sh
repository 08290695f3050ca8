#!/usr/bin/env bash
# Runs bmx as a simulated device against a local maker-server: starts the server for all eight
# loopback hosts on a port the system picks, points the game's version check and the extension's
# eight hosts at it, runs the game and stops the server when the game ends (also on an error or
# Ctrl+C). ./play --device builds both programs and calls this.
#   scripts/play-device.sh BUILD_DIR [--scenario FILE] [--maker-log FILE] [bmx arguments...]
# --scenario picks the replies (default tools/maker-server/examples/demo.scenario); --maker-log
# keeps the server's request log (one JSON line a request) in FILE. The other arguments go to bmx.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?usage: scripts/play-device.sh BUILD_DIR [--scenario FILE] [--maker-log FILE] [bmx arguments...]}
shift
scenario=$here/tools/maker-server/examples/demo.scenario
log=
args=()
while (($#)); do
  case $1 in
    --scenario | --maker-log)
      (($# >= 2)) || { echo "play: $1 needs a file" >&2; exit 2; }
      if [[ $1 == --scenario ]]; then scenario=$2; else log=$2; fi
      shift 2 ;;
    *) args+=("$1"); shift ;;
  esac
done

scratch=$(mktemp -d "${TMPDIR:-/tmp}/bmx-device.XXXXXX")
server=
stop_server() {
  if [[ -n $server ]]; then
    kill -TERM "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$scratch"
}
trap stop_server EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The server's first line names the port it got; reading it is the wait for the server to listen.
exec {from_server}< <(exec "$build/tools/maker-server/maker-server" --hosts 8 --port 0 \
  --scenario "$scenario" --log "${log:-$scratch/maker.log}")
server=$!
line=
read -r -t 10 -u "$from_server" line || true
port=$(sed -n 's|.*listening on http://127\.0\.0\.1:\([0-9]*\)/.*|\1|p' <<<"$line")
if [[ -z $port ]]; then
  echo "play: maker-server did not start with $scenario" >&2
  exit 1
fi
echo "play: maker-server (pid $server) answers on port $port with $scenario"

hosts=$(for n in 1 2 3 4 5 6 7 8; do printf '127.0.0.%s:%s,' "$n" "$port"; done)
"$build/app/bmx" --device --server "http://127.0.0.1:$port/getVersionsV5.php" \
  --maker-hosts "${hosts%,}" "${args[@]}" &
game=$!
# Ctrl+C or a TERM for this script asks the game to quit (as closing its window does); the
# server is stopped once the game has ended.
trap 'kill -TERM "$game" 2>/dev/null || true' INT TERM
status=0
while :; do
  wait "$game" && status=0 || status=$?
  kill -0 "$game" 2>/dev/null || break
done
exit "$status"
