#!/usr/bin/env bash
# Installs the Debian packages the project builds against, only those that are missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-mixer-dev libasound2-dev
  libcairo2-dev libpango1.0-dev fonts-dejavu-core fonts-wqy-microhei librsvg2-dev libgdk-pixbuf-2.0-dev
  libpugixml-dev nlohmann-json3-dev libjpeg-dev libpng-dev zlib1g-dev
  libcurl4-openssl-dev libcpp-httplib-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format xvfb xauth
)

# One query for all of them: a query per package takes seconds on a busy machine, and this runs
# before every ./play.
declare -A installed=()
while read -r name state; do
  [[ $state == 'install ok installed' ]] && installed[$name]=1
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [[ -n ${installed[$p]:-} ]] || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
