#!/usr/bin/env bash
# Cross-build checks, run by test.sh after the optimised build: tools/checks.sh BUILD_REL BUILD_TEST
#
# A match is a function of its seed and its inputs, in every build: matchsim plays the same few
# matches from both builds and their round lines (round, result, updates, state hash) must agree.
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: tools/checks.sh BUILD_REL BUILD_TEST" >&2
  exit 2
fi
rel=$1
test=$2
for b in "$rel" "$test"; do
  if [ ! -x "$b/bin/matchsim" ]; then
    echo "checks: $b/bin/matchsim is missing" >&2
    exit 1
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$rel/bin/sampledata" "$work" >/dev/null

# The round lines of one build's run, without the rate, which no two runs share.
play() {
  if ! "$1/bin/matchsim" "${args[@]}" >"$2"; then
    echo "checks: $1/bin/matchsim ${args[*]} failed" >&2
    return 1
  fi
  sed -i '/^updates_per_second=/d' "$2"
}

echo "== matchsim: the same matches in both builds"
status=0
# type, course, seed: every game type, both battle courses and the collect rule.
for match in "cpu 1 1" "cpu 3 2" "2p 1 3" "2p -1 4" "puzzle 1 5" "challenge 1 6"; do
  set -- $match
  args=(--type "$1" --course "$2" --seed "$3" --updates 15000 --data "$work/Plink.kez")
  play "$rel" "$work/rel.out"
  play "$test" "$work/test.out"
  if [ ! -s "$work/rel.out" ]; then
    echo "checks: matchsim ${args[*]} printed no round" >&2
    status=1
  elif ! diff -u "$work/rel.out" "$work/test.out" >&2; then
    echo "checks: matchsim ${args[*]} differs between $rel and $test" >&2
    status=1
  else
    echo "  $1 course $2 seed $3: $(wc -l <"$work/rel.out") rounds agree"
  fi
done
exit $status
