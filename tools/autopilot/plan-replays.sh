#!/bin/sh
# Plans the committed replays again: for each level given (default 1-15) a medal ride, a crash
# and, for each checkpoint K, a ride that crashes past it, restarts there and finishes
# (levelNN-checkpointK), three planners at a time, each with one game process playing. A ride
# that misses its goal is left beside the replays as FILE.missed; logs go to $TMPDIR.
# Usage: tools/autopilot/plan-replays.sh [LEVEL...]   (from the repository root, after a build)
set -u
autopilot=build/release/tools/autopilot/autopilot
logs=${TMPDIR:-/tmp}/bmx-autopilot-logs
mkdir -p replays "$logs"
levels=${*:-$(seq 1 15)}
# The long medal rides first, the longest (last levels) at the head. Levels have at most three
# checkpoints; the planner turns down a checkpoint a level does not have.
jobs=""
for goal in medals crash checkpoint1 checkpoint2 checkpoint3; do
    for level in $(printf '%s\n' $levels | sort -rn); do
        jobs="$jobs $level:$goal"
    done
done
printf '%s\n' $jobs | xargs -P 3 -I{} sh -c '
    level=${1%%:*}; name=${1#*:}; nn=$(printf "%02d" "$level")
    case $name in
        checkpoint*) goal="checkpoint --checkpoint ${name#checkpoint}" ;;
        *) goal=$name ;;
    esac
    "$0" --level "$level" --goal $goal --workers 1 --verbose \
        --out "replays/level$nn-$name.replay" > "$2/level$nn-$name.log" 2>&1
    case $? in
        4) ;;  # no such checkpoint
        *) echo "level$nn-$name: $(grep "^result" "$2/level$nn-$name.log")" ;;
    esac
' "$autopilot" {} "$logs"
