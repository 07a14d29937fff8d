#!/usr/bin/env bash
# The set-up script's clean-up ends each prefix's Wine server (the checkout's and the Wine lanes', side by side),
# and with it every process in that prefix, only when no other run holds the prefix's users lock (as
# cmake/wine-run does while its program runs); the desktops' holders end with their inputs.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
scratch=$(mktemp -d)
holder=""
trap '[[ -n "$holder" ]] && kill "$holder" 2>/dev/null; rm -rf "$scratch"' EXIT
failures=0

# A wineserver that only records how it was called and for which prefix.
mkdir "$scratch/bin"
printf '#!/usr/bin/env bash\necho "${WINEPREFIX##*/} $*" >>"%s/calls"\n' "$scratch" >"$scratch/bin/wineserver"
chmod +x "$scratch/bin/wineserver"
export HV_WINEPREFIX="$scratch/prefix"
lane="$scratch/prefix.lane1"

# clean_up WHAT EXPECTED: runs the clean-up after a run that used the Wine lane and compares the recorded
# wineserver calls, in the order of their prefixes (the servers end side by side).
clean_up() {
    rm -f "$scratch/calls"
    # Its status is that of its last step, which hv, running it on exit, does not read.
    PATH="$scratch/bin:$PATH" bash -c 'source "$1" && lane_prefixes=("$2") && { cleanup || true; }' _ \
        "$root/hv" "$lane"
    local calls=""
    [[ -f "$scratch/calls" ]] && calls=$(sort "$scratch/calls" | tr '\n' ' ')
    if [[ "$calls" != "$2" ]]; then
        echo "clean-up $1: wineserver called with '$calls', expected '$2'"
        failures=$((failures + 1))
    fi
}

# hold USERS: another run holds the prefix whose users lock is USERS, as a benchmark started by hand through
# cmake/wine-run does.
hold() {
    bash -c 'exec 9>>"$1" && flock -s 9 && exec sleep 60' _ "$1" &
    holder=$!
    for _ in $(seq 100); do
        flock -n -x "$1" true || break
        sleep 0.05
    done
}

release() {
    kill "$holder"
    wait "$holder" 2>/dev/null || true
    holder=""
}

clean_up "with no other run" "prefix -k prefix.lane1 -k "
hold "$HV_WINEPREFIX.users"
clean_up "while another run holds the prefix" "prefix.lane1 -k "
release
clean_up "once that run has ended" "prefix -k prefix.lane1 -k "
hold "$lane.users"
clean_up "while another run holds the lane" "prefix -k "
release

# A desktop's holder ends when hv closes its input, also when hv started a process after the holder that
# outlives the run, as a Wine lane's server does (a daemon here): that process has no copy of the input.
holder_ended=$(bash -c 'source "$1"
    exec {input}> >(cat >/dev/null; echo ended >"$2")
    desktop_inputs=("$input")
    without_holder_inputs bash -c '"'"'sleep 120 >/dev/null & echo $! >"$1.pid"'"'"' _ "$2"
    exec {input}>&-
    for _ in $(seq 1200); do
        [[ -s "$2" ]] && break
        sleep 0.05
    done
    cat "$2" 2>/dev/null || true
    kill "$(cat "$2.pid")"' _ "$root/hv" "$scratch/ended")
if [[ "$holder_ended" != ended ]]; then
    echo "a holder whose input hv closed still runs while a process started after it lives"
    failures=$((failures + 1))
fi

if [[ $failures -ne 0 ]]; then
    echo "$failures failures"
    exit 1
fi
echo "the clean-up ends each Wine server only when no other run uses its prefix, and each holder with its input"
