#!/usr/bin/env bash
# The set-up script's clean-up ends the prefix's Wine server, and with it every process in the prefix, only
# when no other run holds the prefix's users lock (as cmake/wine-run does while its program runs).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
scratch=$(mktemp -d)
holder=""
trap '[[ -n "$holder" ]] && kill "$holder" 2>/dev/null; rm -rf "$scratch"' EXIT
failures=0

# A wineserver that only records how it was called.
mkdir "$scratch/bin"
printf '#!/usr/bin/env bash\necho "$*" >>"%s/calls"\n' "$scratch" >"$scratch/bin/wineserver"
chmod +x "$scratch/bin/wineserver"
export HV_WINEPREFIX="$scratch/prefix"
users="$HV_WINEPREFIX.users"

# clean_up WHAT EXPECTED: runs the clean-up and compares the recorded wineserver calls.
clean_up() {
    rm -f "$scratch/calls"
    # Its status is that of its last step, which hv, running it on exit, does not read.
    PATH="$scratch/bin:$PATH" bash -c 'source "$1" && { cleanup || true; }' _ "$root/hv"
    local calls=""
    [[ -f "$scratch/calls" ]] && calls=$(tr '\n' ' ' <"$scratch/calls")
    if [[ "$calls" != "$2" ]]; then
        echo "clean-up $1: wineserver called with '$calls', expected '$2'"
        failures=$((failures + 1))
    fi
}

clean_up "with no other run" "-k "

# Another run holds the prefix, as a benchmark started by hand through cmake/wine-run does.
bash -c 'exec 9>>"$1" && flock -s 9 && exec sleep 60' _ "$users" &
holder=$!
for _ in $(seq 100); do
    flock -n -x "$users" true || break
    sleep 0.05
done
clean_up "while another run holds the prefix" ""
kill "$holder"
wait "$holder" 2>/dev/null || true
holder=""
clean_up "once that run has ended" "-k "

if [[ $failures -ne 0 ]]; then
    echo "$failures failures"
    exit 1
fi
echo "the clean-up ends the Wine server only when no other run uses the prefix"
