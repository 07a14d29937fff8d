#!/usr/bin/env bash
# The set-up script configures a build folder when it is new, and again when its CMake cache lacks one of the
# settings it gives or the compiler cache's; a folder that holds them all is left as it is.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# A cmake that records that it ran.
mkdir "$scratch/bin"
cat >"$scratch/bin/cmake" <<'FAKE'
#!/usr/bin/env bash
echo ran >>"$HV_TEST_CALLS"
FAKE
chmod +x "$scratch/bin/cmake"
launcher='CMAKE_CXX_COMPILER_LAUNCHER:UNINITIALIZED=ccache
CMAKE_C_COMPILER_LAUNCHER:UNINITIALIZED=ccache'

# the folder's cache (none: a new folder) | the arguments given, apart by "|" | whether cmake runs
cases=(
    none                                                    '-DA=1'                         yes
    "$launcher"$'\nA:STRING=1\nB:FILEPATH=/c d/e.specs'     '-DA=1|-DB=/c d/e.specs'        no
    "$launcher"$'\nA:STRING=1'                              '-DA=1|-DB=/c d/e.specs'        yes
    "$launcher"$'\nA:STRING=2\nB:FILEPATH=/c d/e.specs'     '-DA=1|-DB=/c d/e.specs'        yes
    "$launcher"$'\nAB:STRING=1'                             '-DA=1'                         yes
    $'A:STRING=1'                                           '-DA=1'                         yes
    "$launcher"$'\nA:BOOL=ON'                               '-DA:BOOL=ON|-Wdev'             no
)
for ((i = 0; i < ${#cases[@]}; i += 3)); do
    folder="$scratch/build$i"
    mkdir "$folder"
    if [[ "${cases[i]}" != none ]]; then
        touch "$folder/build.ninja"
        printf '# a cache\n%s\n' "${cases[i]}" >"$folder/CMakeCache.txt"
    fi
    IFS='|' read -r -a settings <<<"${cases[i + 1]}"
    export HV_TEST_CALLS="$folder/calls"
    PATH="$scratch/bin:$PATH" bash -c 'source "$1" && shift && configure "$@"' _ "$root/hv" "$folder" "${settings[@]}"
    ran=no
    [[ -s "$HV_TEST_CALLS" ]] && ran=yes
    if [[ "$ran" != "${cases[i + 2]}" ]]; then
        echo "cache: ${cases[i]//$'\n'/ | }"
        echo "  settings: ${cases[i + 1]}: cmake ran: $ran, expected ${cases[i + 2]}"
        failures=$((failures + 1))
    fi
done

if [[ $failures -ne 0 ]]; then
    echo "$failures failures"
    exit 1
fi
echo "a build folder is configured again only when its cache lacks a setting"
