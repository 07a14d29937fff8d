#!/usr/bin/env bash
# usage: wine_lanes_test.sh BUILD_FOLDER: every test on a display of its own takes a Wine lane (a program walk
# also its program's walk slot), and cmake/wine-env picks the prefix of the lane that ctest gave.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The built tests, one line each, listed from a copy of the build's test lists: ctest run in the build folder
# itself would write over the log of the run that runs this test.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
(cd "$1" && find . -name CTestTestfile.cmake -print0 | xargs -0 cp --parents -t "$scratch")
tests=$(ctest --test-dir "$scratch" --show-only=json-v1 | tr -d '\n' | sed 's/{ *"backtrace" *:/\n&/g' |
    grep '"name" *:')
displays=$(grep -c 'HV_OWN_DISPLAY=' <<<"$tests" || true)
[[ $displays -gt 0 ]] || fail "no test runs on a display of its own"
while read -r test; do
    name=$(sed -E 's/.*"name" *: *"([^"]*)".*"properties".*/\1/' <<<"$test")
    grep -q '"\.type" *: *"wine_lanes" *, *"slots" *: *1 *}' <<<"$test" || fail "$name takes no Wine lane"
    if [[ "$name" == test_programs.* ]]; then
        grep -qE '"\.type" *: *"hvdx(10|09)_walks"' <<<"$test" || fail "$name takes no walk slot"
    fi
done < <(grep 'HV_OWN_DISPLAY=' <<<"$tests")

# ctest's resources | HV_WINE_LANE | the prefix's end
cases=(
    "CTEST_RESOURCE_GROUP_0=wine_lanes CTEST_RESOURCE_GROUP_0_WINE_LANES=id:12,slots:1" "" .lane12
    "CTEST_RESOURCE_GROUP_0=hvdx10_walks,wine_lanes CTEST_RESOURCE_GROUP_0_HVDX10_WALKS=id:0,slots:1 CTEST_RESOURCE_GROUP_0_WINE_LANES=id:3,slots:1" "" .lane3
    "CTEST_RESOURCE_GROUP_0=wine_lanes CTEST_RESOURCE_GROUP_0_WINE_LANES=id:3,slots:1" 5 .lane5
    "" "" main
    "" 0 main
)
for ((i = 0; i < ${#cases[@]}; i += 3)); do
    prefix=$(env -i HOME="$HOME" HV_WINEPREFIX=/prefix ${cases[i]} ${cases[i + 1]:+HV_WINE_LANE=${cases[i + 1]}} \
        bash -c 'source "$1/cmake/wine-env" && echo "$WINEPREFIX"' _ "$root")
    expected=/prefix
    [[ "${cases[i + 2]}" == main ]] || expected+="${cases[i + 2]}"
    [[ "$prefix" == "$expected" ]] || fail "'${cases[i]}' HV_WINE_LANE='${cases[i + 1]}': $prefix, expected $expected"
done

if [[ $failures -ne 0 ]]; then
    echo "$failures failures"
    exit 1
fi
echo "every test on a display of its own runs in a Wine lane of its own"
