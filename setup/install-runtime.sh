#!/bin/sh
# The sample graphics-runtime installer: installs the Debian packages that the games need to draw
# (SDL, OpenGL and the Mesa drivers). Ends with 0 when they are all installed afterwards.
set -u
packages="libsdl2-2.0-0 libepoxy0 libgl1 libegl1 libgl1-mesa-dri"
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  apt-get install -y $missing
elif command -v pkexec >/dev/null 2>&1; then
  pkexec apt-get install -y $missing
else
  echo "Missing:$missing. Install them with: sudo apt-get install$missing" >&2
  exit 1
fi
