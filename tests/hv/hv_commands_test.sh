#!/usr/bin/env bash
# The set-up script's command table names every outside command that the script and its Wine wrappers run;
# the command finder itself is checked first on small scripts whose commands are known.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
finder=(perl "$here/script_commands.pl")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# script text | the commands it runs
cases=(
    'x=$(alpha | beta) && gamma 2>&1 | delta'                         'alpha beta delta gamma'
    'runner=(); [[ -n "$y" ]] && runner=(sudo); "${runner[@]}" apt'    'apt sudo'
    'if [[ $(zeta -u) -eq 0 ]]; then eta; else theta; fi'             'eta theta zeta'
    $'echo "a | b; c(d)" # iota\ncat >f <<END\nkappa | lambda\nEND'   'cat'
    '(cd "$d" && ./configure CC=mu) > log 2>&1 & wait $!'              'mu'
    $'helper() {\n    nu "$@"\n}\nhelper; FOO=1 "$root/tool" xi'       'nu'
    $'case "$x" in\n    a | b) omicron ;;\n    *) pi ;;\nesac'       'omicron pi'
    $'exec {fd}>"$f"\nexec {fd}>&-\ncommand -v rho\nexec /opt/sigma "$@"' '/opt/sigma'
    'HOME=x tau -n < <(upsilon) && w="${z:-$(phi | chi)}"'               'chi phi tau upsilon'
    'opts=(-DCMAKE_C_COMPILER_LAUNCHER=psi); CXX=omega cmake "${opts[@]}"' 'cmake omega psi'
)
for ((i = 0; i < ${#cases[@]}; i += 2)); do
    printf '%s\n' "${cases[i]}" >"$scratch/case.sh"
    found=$("${finder[@]}" "$scratch/case.sh" | tr '\n' ' ')
    if [[ "${found% }" != "${cases[i + 1]}" ]]; then
        echo "finder on: ${cases[i]}"
        echo "  found:    ${found% }"
        echo "  expected: ${cases[i + 1]}"
        failures=$((failures + 1))
    fi
done

# Sourcing the script gives its definitions without running it.
table=$(bash -c 'source "$1" && printf "%s\n" "${!command_packages[@]}"' _ "$root/hv")
while read -r command; do
    if ! grep -qxF -- "$command" <<<"$table"; then
        echo "hv runs $command, which its command table does not name"
        failures=$((failures + 1))
    fi
done < <("${finder[@]}" "$root/hv" "$root/cmake/wine-env" "$root/cmake/wine-run" "$root/cmake/mingw-w64.cmake")

# The packages to install: those of absent commands and libraries, once each, and nothing when all are there.
missing() {
    bash -c 'source "$1" && eval "$2" && missing_packages' _ "$root/hv" "$1" | tr '\n' ' '
}
checks=(
    'declare -A command_packages=([bash]=bash); library_packages=()' ''
    'declare -A command_packages=([bash]=bash [hv-absent-a]=pkg-a [hv-absent-b]=pkg-a); library_packages=()' 'pkg-a '
    'declare -A command_packages=([/hv/absent]=pkg-b); library_packages=(hv-absent-library)' 'hv-absent-library pkg-b '
)
for ((i = 0; i < ${#checks[@]}; i += 2)); do
    found=$(missing "${checks[i]}")
    if [[ "$found" != "${checks[i + 1]}" ]]; then
        echo "missing packages of: ${checks[i]}"
        echo "  found:    '$found'"
        echo "  expected: '${checks[i + 1]}'"
        failures=$((failures + 1))
    fi
done

if [[ $failures -ne 0 ]]; then
    echo "$failures failures"
    exit 1
fi
echo "hv's command table names every command it runs"
