#!/usr/bin/env bash
# Configures and builds one preset (release, debug or asan): scripts/build.sh PRESET [targets...]
# What the build prints is one line of progress on standard error (rewritten in place on a
# terminal and fitted to its width, every tenth of the way otherwise); compiler errors and warnings
# are shown as they come.
# A preset is configured once (again when CMakePresets.json changes; the build itself reconfigures
# when a CMakeLists.txt changes). Named targets that this script built before are not built again
# while no file of the source tree has changed since that build began.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-release}
shift || true
dir=build/$preset
targets=("$@")
stamp=$dir/.built-$(IFS=-; echo "${targets[*]:-all}")

# Whether a file that goes into the programs is newer than the stamp (what is left out here never
# does: the build folder, git's, scratch output, documents and the tests' own sources).
source_changed() {
  [[ -n $(find . \( -path ./build -o -path ./.git -o -path ./try -o -path ./docs \
    -o -path ./tests -o -path ./bench -o -path ./fuzz -o -path ./replays -o -name '*.md' \) -prune \
    -o -newer "$stamp" -print -quit) ]]
}
if ((${#targets[@]})) && [[ -f $stamp ]] && ! source_changed; then
  exit 0
fi

if [[ ! -f $dir/CMakeCache.txt || CMakePresets.json -nt $dir/CMakeCache.txt ]]; then
  cmake --preset "$preset" >/dev/null
fi

# The width in columns of the terminal on standard error (asked for each line, so a resized
# terminal is followed). stty asks the terminal itself: tput, with its output captured, answers
# the terminal type's default of 80 whatever the width.
columns() {
  local cols
  read -r _ cols < <(stty size <&2 2>/dev/null) || true
  [[ ${cols:-} =~ ^[0-9]+$ ]] && ((cols > 0)) || cols=${COLUMNS:-80}
  echo "$cols"
}

# The one status line on a terminal, one column short of its width so that it never wraps: the
# file's name comes right after how far the build is, and what is around it yields first.
status_line() {
  local percent=$1 file=$2 what=$3
  local width=$(($(columns) - 1)) head="build: $percent% "
  local room=$((width - ${#head}))
  ((room < 1)) && room=1
  ((${#file} > room)) && file=${file:0:room}
  local line="$head$file ($what; the first build takes several minutes)"
  echo "${line:0:width}"
}

# Reads the build's output: progress lines become the one status line, make's own chatter is
# dropped, everything else (errors, warnings, notes) goes to standard error as it is.
show_progress() {
  local line percent what step=-1 shown=0 tty=0
  [[ -t 2 ]] && tty=1
  local name=${targets[*]:-everything}
  local intro="build: $name in $dir (the first build takes several minutes)"
  ((tty)) || echo "$intro" >&2
  while IFS= read -r line; do
    if [[ $line =~ ^\[\ *([0-9]+)%\]\ (Building|Linking)\ (.*)$ ]]; then
      percent=${BASH_REMATCH[1]}
      what=${BASH_REMATCH[3]##* }
      if ((tty)); then
        printf '\r\033[K%s' "$(status_line "$percent" "${what##*/}" "$name in $dir")" >&2
        shown=1
      elif ((percent / 10 > step)); then
        step=$((percent / 10))
        echo "build: $percent%" >&2
      fi
    elif [[ $line =~ ^\[\ *[0-9]+%\]\ Built\ target || $line =~ ^Scanning\ dependencies ||
      $line =~ ^Consolidate\ compiler || $line =~ ^make\[[0-9]+\]:\ (Entering|Leaving) ||
      $line =~ ^\[\ *[0-9]+%\]\ (Generating|Automatic|Copying) ]]; then
      continue
    else
      ((shown)) && printf '\r\033[K' >&2
      shown=0
      printf '%s\n' "$line" >&2
    fi
  done
  ((shown)) && printf '\r\033[K' >&2
  return 0
}

jobs=$(nproc 2>/dev/null || echo 2)
started=$(mktemp "$dir/.build-started.XXXXXX")
trap 'rm -f "$started"' EXIT
if ((${#targets[@]})); then
  cmake --build "$dir" -j "$jobs" --target "${targets[@]}" 2>&1 | show_progress
else
  cmake --build "$dir" -j "$jobs" 2>&1 | show_progress
fi
# The stamp takes the time the build began, so a file changed while it ran is built next time.
mv -f "$started" "$stamp"
trap - EXIT
