#!/usr/bin/env bash
# Builds everything with sanitizers and warnings as errors, then runs every test,
# the benchmarks once (optimised build) and each fuzz target for a bounded time.
#   KEZ_FUZZ_SECONDS   seconds per fuzz target (default 30; 0 skips fuzzing)
#   KEZ_SKIP_BENCH=1   skip the benchmark run
set -euo pipefail
cd "$(dirname "$0")"
. tools/deps.sh
kez_install_deps

jobs=$(nproc)
stage() { echo "== $* (at ${SECONDS}s)"; }
fuzz_seconds=${KEZ_FUZZ_SECONDS:-30}

stage "sanitizer build"
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKEZ_SANITIZE=ON -DKEZ_WERROR=ON -DKEZ_BENCH=OFF >/dev/null
cmake --build build/test -j "$jobs"

# Window and GL tests need an X server; give them a virtual one when there is none.
with_display() {
  if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s "-screen 0 1280x1024x24" "$@"; fi
}

stage "unit tests"
ctest --test-dir build/test -LE gui -j "$jobs" --output-on-failure --no-tests=ignore
stage "window and GL tests"
with_display ctest --test-dir build/test -L gui -j 1 --output-on-failure --no-tests=ignore

# The sound player's feeder thread is the one place two threads meet.
stage "thread sanitizer: sound"
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKEZ_TSAN=ON -DKEZ_WERROR=ON \
  -DKEZ_BENCH=OFF >/dev/null
cmake --build build/tsan -j "$jobs" --target sound_mixer_tests sound_player_tests sound_front_end_tests
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build/tsan -j "$jobs" --output-on-failure \
  -R '^(Mixer|MixerStream|StreamFixture|AutoResetEvents|SampleSlots|DSErrors|MusicStream|RealStreams|FrontEnd)\.'

stage "optimised build"
cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DKEZ_WERROR=ON -DKEZ_TESTS=OFF >/dev/null
cmake --build build/rel -j "$jobs"
if [ -x tools/checks.sh ]; then
  tools/checks.sh build/rel build/test
fi

if [ "${KEZ_SKIP_BENCH:-0}" != 1 ] && [ -d build/rel/bench ]; then
  stage "benchmarks"
  for b in build/rel/bench/bench_*; do
    [ -x "$b" ] || continue
    with_display "$b" --benchmark_min_time=0.05
  done
fi

if [ "$fuzz_seconds" != 0 ] && [ -f fuzz/CMakeLists.txt ]; then
  stage "fuzzing, ${fuzz_seconds}s per target"
  CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKEZ_FUZZ=ON -DKEZ_TESTS=OFF -DKEZ_BENCH=OFF >/dev/null
  cmake --build build/fuzz -j "$jobs" --target fuzzers
  fuzz/run.sh build/fuzz "$fuzz_seconds"
fi
stage "all passed"
