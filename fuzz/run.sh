#!/usr/bin/env bash
# fuzz/run.sh BUILD_DIR SECONDS: replays each target's kept regressions, then fuzzes every target
# for SECONDS, all targets at once. Fails when any target finds a crash; the crash input is left in
# BUILD_DIR/fuzz-artifacts/NAME/ to be kept as a regression.
set -uo pipefail
build=$(cd "${1:?build dir}" && pwd)
seconds=${2:-30}
shopt -s nullglob
pids=()
names=()
for exe in "$build"/fuzzers/fuzz_*; do
  [ -x "$exe" ] || continue
  name=${exe##*/fuzz_}
  src=$(cat "$build/fuzzers/$name.dir")
  work="$build/fuzz-work/$name"
  artifacts="$build/fuzz-artifacts/$name"
  mkdir -p "$work" "$artifacts"
  dirs=("$work")
  [ -d "$src/corpus/$name" ] && dirs+=("$src/corpus/$name")
  (
    if [ -d "$src/regressions/$name" ] && [ -n "$(ls -A "$src/regressions/$name")" ]; then
      "$exe" -runs=0 "$src/regressions/$name"/* >"$build/fuzz-$name.log" 2>&1 || exit 1
    fi
    "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$artifacts/" "${dirs[@]}" >>"$build/fuzz-$name.log" 2>&1
  ) &
  pids+=($!)
  names+=("$name")
done
status=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    echo "fuzz ${names[$i]}: clean ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz-${names[$i]}.log" | grep -o '[0-9]*$') runs)"
  else
    echo "fuzz ${names[$i]}: FAILED, see $build/fuzz-${names[$i]}.log and $build/fuzz-artifacts/${names[$i]}/"
    tail -40 "$build/fuzz-${names[$i]}.log"
    status=1
  fi
done
exit $status
