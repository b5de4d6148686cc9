#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, when any is missing.
# Sourced by run.sh and test.sh.

KEZ_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  clang libclang-rt-14-dev
  libsdl2-dev libepoxy-dev libgl1-mesa-dri libegl1 libegl-mesa0 libimgui-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool
  libfreetype-dev fonts-dejavu-core
  libmpg123-dev lame twolame sox
)

kez_missing_packages() {
  local p missing=()
  for p in "${KEZ_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  echo "${missing[@]}"
}

kez_install_deps() {
  local missing
  missing=$(kez_missing_packages)
  [ -z "$missing" ] && return 0
  echo "Installing missing packages: $missing"
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
      sudo apt-get update -qq && sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing && return 0
    fi
    echo "These packages are missing and this script is not running as root. Run:" >&2
    echo "  sudo apt-get install $missing" >&2
    return 1
  fi
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
}
