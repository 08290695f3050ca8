#!/usr/bin/env bash
# Runs one test command (CTest starts every test through this) and fails a run that passed but
# wrote to standard error. A message a test provokes on purpose is captured and checked by that
# test, so anything else there is noise or a fault nobody looked at. What the run wrote to
# standard error is passed on either way.   Usage: quiet-stderr.sh COMMAND [ARGS...]
set -u
err=${TMPDIR:-/tmp}/bmx-test-stderr.$$
"$@" 2>"$err"
status=$?
if [[ -s $err ]]; then
  cat "$err" >&2
  if ((status == 0)); then
    echo "quiet-stderr: '$*' passed but wrote the lines above to standard error" >&2
    status=1
  fi
fi
rm -f "$err"
exit "$status"
