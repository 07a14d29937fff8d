#!/usr/bin/env bash
# The set-up script runs the Windows build's tests once more only when what failed were program walks, and then
# reports how the second run went; any other failure stands at once.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# A ctest that records its arguments and fails as the case says: FIRST lists what the first run fails (empty:
# it passes), SECOND whether a run of the failed ones passes.
mkdir "$scratch/bin"
cat >"$scratch/bin/ctest" <<'FAKE'
#!/usr/bin/env bash
echo "$*" >>"$HV_BUILD_DIR/calls"
log="$HV_BUILD_DIR/Testing/Temporary/LastTestsFailed.log"
mkdir -p "$(dirname "$log")"
if [[ " $* " == *" --rerun-failed "* ]]; then
    [[ "$SECOND" == pass ]] && exit 0
    exit 8
fi
rm -f "$log"
[[ -z "$FIRST" ]] && exit 0
tr ' ' '\n' <<<"$FIRST" >"$log"
exit 8
FAKE
chmod +x "$scratch/bin/ctest"
export HV_BUILD_DIR="$scratch/build"

# first failures | second run | expected outcome | expected runs
cases=(
    ''                                                          fail passed 1
    '121:test_programs.HVDx09FirstPlay.a 138:test_programs.B.c' pass passed 2
    '121:test_programs.HVDx09FirstPlay.a'                       fail failed 2
    '121:test_programs.A.a 33:test_game_main_shard1'            pass failed 1
    '33:test_game_main_shard1'                                  pass failed 1
)
for ((i = 0; i < ${#cases[@]}; i += 4)); do
    rm -rf "$HV_BUILD_DIR"
    mkdir -p "$HV_BUILD_DIR"
    outcome=passed
    FIRST="${cases[i]}" SECOND="${cases[i + 1]}" PATH="$scratch/bin:$PATH" \
        bash -c 'source "$1" && run_windows_tests -R x' _ "$root/hv" >/dev/null || outcome=failed
    runs=$(wc -l <"$HV_BUILD_DIR/calls")
    if [[ "$outcome" != "${cases[i + 2]}" || "$runs" != "${cases[i + 3]}" ]]; then
        echo "failing '${cases[i]}', second run ${cases[i + 1]}: $outcome in $runs runs," \
            "expected ${cases[i + 2]} in ${cases[i + 3]}"
        failures=$((failures + 1))
    fi
    if ! grep -q -- '-R x' "$HV_BUILD_DIR/calls"; then
        echo "failing '${cases[i]}': the extra arguments did not reach ctest"
        failures=$((failures + 1))
    fi
done

if [[ $failures -ne 0 ]]; then
    echo "$failures failures"
    exit 1
fi
echo "failed program walks run once more; other failures stand"
