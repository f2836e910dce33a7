#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
. tools/setup.sh

# shellcheck disable=SC2086
install_packages $BUILD_PACKAGES

werror=OFF
[ -n "${CI:-}" ] && werror=ON
jobs=$(nproc)

configure_build build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVIX_WERROR=$werror
cmake --build build/test -j "$jobs"
ctest --test-dir build/test --output-on-failure -j "$jobs"
echo "== setup, build and main tests: $SECONDS s"

# Further stages (sanitizer builds, the Windows library under Wine, brief
# fuzzing), each a script of its own. A stage may name a lane in a line
# `# lane: NAME`; the stages of one lane run one after the other in the order
# of their names (those that share a build), and the lanes run side by side.
# A stage without a lane is a lane of its own. Each stage's output goes to
# build/stages/STAGE.log and is shown whole when the stage ends.
# A stage that ends with status 77 could not run all of its tests (it says
# which and why): it has not passed, and it does not fail the run.
logs=build/stages
rm -rf "$logs"
mkdir -p "$logs"
declare -A lanes=()
for stage in tools/stages/*.sh; do
  [ -e "$stage" ] || continue
  lane=$(sed -n 's/^# lane: *\([A-Za-z0-9_-]*\).*/\1/p' "$stage" | head -1)
  lane=${lane:-${stage##*/}}
  lanes[$lane]+="$stage "
done

# Runs the stages of one lane in turn; each leaves its status in
# build/stages/STAGE.status. A lane goes on after a stage that failed, so
# that every stage's result is shown.
run_lane() {
  local stage name started status
  for stage in "$@"; do
    name=${stage##*/}
    started=$SECONDS
    status=0
    TALVIX_WERROR=$werror bash "$stage" >"$logs/$name.log" 2>&1 </dev/null || status=$?
    echo "$status" >"$logs/$name.status"
    # One stage's log at a time on the screen.
    {
      flock 9
      echo "== $name"
      cat "$logs/$name.log"
      echo "== $name: $((SECONDS - started)) s, status $status"
    } 9>"$logs/.screen"
  done
}

lane_pids=()
for lane in "${!lanes[@]}"; do
  # shellcheck disable=SC2086
  run_lane ${lanes[$lane]} &
  lane_pids+=($!)
done
wait "${lane_pids[@]}"
echo "== all stages: $SECONDS s"

skipped=()
failed=()
for stage in tools/stages/*.sh; do
  [ -e "$stage" ] || continue
  name=${stage##*/}
  status=$(cat "$logs/$name.status" 2>/dev/null || echo 1)
  if [ "$status" = 77 ]; then
    skipped+=("$name")
  elif [ "$status" != 0 ]; then
    failed+=("$name")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "test.sh: stages failed: ${failed[*]} (their logs are in $logs/)" >&2
  exit 1
fi
if [ ${#skipped[@]} -gt 0 ]; then
  echo "test.sh: all tests that ran passed; SKIPPED in part: ${skipped[*]}"
else
  echo "test.sh: all tests passed"
fi
