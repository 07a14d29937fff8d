#!/usr/bin/env bash
# The set-up script runs the Windows build's tests again only when what failed were program walks, at most twice,
# and then reports how the last run went; any other failure stands at once. Its first run takes a job more for
# every walk slot.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# A ctest that records its arguments and fails as the case says: FIRST lists what the first run fails (empty:
# it passes), RERUNS whether each run of the failed ones passes, in turn.
mkdir "$scratch/bin"
cat >"$scratch/bin/ctest" <<'FAKE'
#!/usr/bin/env bash
echo "$*" >>"$HV_BUILD_DIR/calls"
log="$HV_BUILD_DIR/Testing/Temporary/LastTestsFailed.log"
mkdir -p "$(dirname "$log")"
if [[ " $* " == *" --rerun-failed "* ]]; then
    [[ "$(cut -d ' ' -f "$(grep -c -- --rerun-failed "$HV_BUILD_DIR/calls")" <<<"$RERUNS")" == pass ]] && exit 0
    exit 8
fi
rm -f "$log"
[[ -z "$FIRST" ]] && exit 0
tr ' ' '\n' <<<"$FIRST" >"$log"
exit 8
FAKE
chmod +x "$scratch/bin/ctest"
export HV_BUILD_DIR="$scratch/build"

# first failures | the reruns | expected outcome | expected runs
cases=(
    ''                                                          'fail fail' passed 1
    '121:test_programs.HVDx09FirstPlay.a 138:test_programs.B.c' 'pass'      passed 2
    '121:test_programs.HVDx09FirstPlay.a'                       'fail pass' passed 3
    '121:test_programs.HVDx09FirstPlay.a'                       'fail fail' failed 3
    '121:test_programs.A.a 33:test_game_main_shard1'            'pass'      failed 1
    '33:test_game_main_shard1'                                  'pass'      failed 1
)
for ((i = 0; i < ${#cases[@]}; i += 4)); do
    rm -rf "$HV_BUILD_DIR"
    mkdir -p "$HV_BUILD_DIR"
    outcome=passed
    FIRST="${cases[i]}" RERUNS="${cases[i + 1]}" PATH="$scratch/bin:$PATH" \
        bash -c 'source "$1" && run_windows_tests -R x' _ "$root/hv" >/dev/null || outcome=failed
    runs=$(wc -l <"$HV_BUILD_DIR/calls")
    if [[ "$outcome" != "${cases[i + 2]}" || "$runs" != "${cases[i + 3]}" ]]; then
        echo "failing '${cases[i]}', reruns ${cases[i + 1]}: $outcome in $runs runs," \
            "expected ${cases[i + 2]} in ${cases[i + 3]}"
        failures=$((failures + 1))
    fi
    if ! grep -q -- '-R x' "$HV_BUILD_DIR/calls"; then
        echo "failing '${cases[i]}': the extra arguments did not reach ctest"
        failures=$((failures + 1))
    fi
done

# The first run's jobs: a test more for every walk slot, up to twice the processors.
# processors | HVDx10's walk slots | HVDx09's | expected jobs
jobs_cases=(
    2 3 2 4
    13 6 3 22
    4 0 0 4
)
for ((i = 0; i < ${#jobs_cases[@]}; i += 4)); do
    rm -rf "$HV_BUILD_DIR"
    mkdir -p "$HV_BUILD_DIR/tests"
    printf '#!/bin/sh\necho %s\n' "${jobs_cases[i]}" >"$scratch/bin/nproc"
    chmod +x "$scratch/bin/nproc"
    lanes='"wine_lanes": [{"id": "1", "slots": 1}, {"id": "2", "slots": 1}]'
    walks="\"hvdx10_walks\": [{\"id\": \"0\", \"slots\": ${jobs_cases[i + 1]}}],"
    walks+=" \"hvdx09_walks\": [{\"id\": \"0\", \"slots\": ${jobs_cases[i + 2]}}]"
    echo "{\"local\": [{$lanes, $walks}]}" >"$HV_BUILD_DIR/tests/wine-lanes.json"
    FIRST="" RERUNS="" PATH="$scratch/bin:$PATH" bash -c 'source "$1" && run_windows_tests' _ "$root/hv" >/dev/null
    if ! grep -qE -- "-j ${jobs_cases[i + 3]}( |$)" "$HV_BUILD_DIR/calls"; then
        echo "${jobs_cases[i]} processors, ${jobs_cases[i + 1]} and ${jobs_cases[i + 2]} walk slots:" \
            "$(cat "$HV_BUILD_DIR/calls"), expected -j ${jobs_cases[i + 3]}"
        failures=$((failures + 1))
    fi
done
rm -f "$scratch/bin/nproc"

if [[ $failures -ne 0 ]]; then
    echo "$failures failures"
    exit 1
fi
echo "failed program walks run again, twice at most; other failures stand; walk slots add jobs"
