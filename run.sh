#!/usr/bin/env bash
# Builds the optimised programs, writes the sample data into build/run/ when it is missing
# and starts a program there:  ./run.sh [game|game2|setup]   (default: game)
set -euo pipefail
cd "$(dirname "$0")"
. tools/deps.sh
kez_install_deps

program=${1:-game}
case "$program" in
  game|game2|setup) ;;
  *) echo "usage: ./run.sh [game|game2|setup]" >&2; exit 2 ;;
esac

cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DKEZ_TESTS=OFF -DKEZ_BENCH=OFF >/dev/null
cmake --build build/rel -j "$(nproc)"

mkdir -p build/run
if [ -x build/rel/bin/sampledata ]; then
  if [ ! -f build/run/Plink.kez ] || [ ! -f build/run/PlinkBGM.kez ]; then
    echo "Writing the sample data set into build/run/"
    build/rel/bin/sampledata build/run
  fi
fi

# The launcher reads its texts and programs from its directory; an ini already there is kept.
if [ "$program" = setup ] && [ ! -f build/run/GameSetupE.ini ]; then
  cp setup/GameSetupE.ini build/run/
fi

exe=build/rel/bin/$program
if [ ! -x "$exe" ]; then
  echo "$program is not built yet: nothing to start." >&2
  exit 1
fi
cd build/run
exec "../../$exe"
