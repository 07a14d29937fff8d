#!/usr/bin/env bash
# usage: system_link_test.sh WALK DESKTOP_LAUNCHER: runs the two sides of the system-link walk WALK (a Windows
# test program) on two machines of their own: two network namespaces joined by a virtual cable, each with a
# copy of the checkout's Wine prefix, whose server, and with it the game's single-instance lock and its fixed
# port, is the namespace's alone. Each side runs on a display and a desktop of its own (DESKTOP_LAUNCHER).
# Whatever the outcome, the namespaces, the prefixes and every process in them go. Exit 77: the machine
# refuses network namespaces.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
walk="$1"
launcher="$2"
started=$SECONDS
limit="${HV_TEST_TIME_LIMIT:-900}"

skip() {
    echo "skipped: $*"
    exit 77
}
[[ $(id -u) -eq 0 ]] || skip "making network namespaces needs root"
command -v ip >/dev/null || skip "no ip command (iproute2) to make network namespaces with"

# The checkout's prefix, whichever lane ctest gave this test.
unset HV_WINE_LANE
source "$root/cmake/wine-env"
main_prefix="$WINEPREFIX"

sides=(host guest)
declare -A address=([host]=10.77.0.1 [guest]=10.77.0.2)
declare -A run=()
# A run's namespaces, cables and folder carry its process id.
namespace() { echo "hvsl$1${2:0:1}"; }
folder() { echo "${TMPDIR:-/tmp}/hv-system-link.$1"; }

# Removes run `id`'s machines: every Windows process of their prefixes (their Wine servers end them) and
# whatever else still runs in their namespaces, the namespaces (with the cable) and the folder.
remove_machines() {
    local id="$1" side ns pids work
    work=$(folder "$id")
    for side in "${sides[@]}"; do
        [[ -d "$work/$side/prefix" ]] && WINEPREFIX="$work/$side/prefix" wineserver -k 2>/dev/null || true
    done
    for side in "${sides[@]}"; do
        ns=$(namespace "$id" "$side")
        ip netns pids "$ns" >/dev/null 2>&1 || continue
        for _ in $(seq 50); do
            pids=$(ip netns pids "$ns" 2>/dev/null || true)
            [[ -z "$pids" ]] && break
            kill -KILL $pids 2>/dev/null || true
            sleep 0.1
        done
        ip netns del "$ns" 2>/dev/null || true
    done
    rm -rf "$work"
}

cleanup() {
    local side
    for side in "${sides[@]}"; do
        [[ -n "${run[$side]:-}" ]] && kill "${run[$side]}" 2>/dev/null || true
    done
    # The walks' captures stay in the test's folder of the build.
    cp "$(folder $$)"/*.png . 2>/dev/null || true
    remove_machines $$
}

# A run ended by force (a time limit's kill) could not clean up: its machines go now.
for ns in $(ip netns list 2>/dev/null | grep -o '^hvsl[0-9]*h\b' || true); do
    id="${ns#hvsl}"
    id="${id%h}"
    kill -0 "$id" 2>/dev/null || remove_machines "$id"
done
trap cleanup EXIT

ip netns add "$(namespace $$ host)" 2>/dev/null || skip "this machine refuses to make a network namespace"
ip netns add "$(namespace $$ guest)"
ip link add "$(namespace $$ host)" netns "$(namespace $$ host)" type veth peer name "$(namespace $$ guest)" \
    netns "$(namespace $$ guest)" 2>/dev/null || skip "this machine refuses to make a virtual cable (veth)"
for side in "${sides[@]}"; do
    ns=$(namespace $$ "$side")
    ip -n "$ns" link set lo up
    ip -n "$ns" addr add "${address[$side]}/24" dev "$ns"
    ip -n "$ns" link set "$ns" up
    # The search's broadcast leaves by the default route.
    ip -n "$ns" route add default dev "$ns"
done

work=$(folder $$)
mkdir -p "$work"
for side in "${sides[@]}"; do
    mkdir -p "$work/$side"
    hv_copy_prefix "$main_prefix" "$work/$side/prefix"
    # Two machines, two installations: each copy gets a machine id of its own, as a prefix made anew would.
    sed -i "s/^\"MachineGuid\"=\".*\"/\"MachineGuid\"=\"$(cat /proc/sys/kernel/random/uuid)\"/" \
        "$work/$side/prefix/system.reg"
done

# The walk's waits end within what is left of this test's time, less the clean-up's share.
walk_limit=$((limit - (SECONDS - started) - 30))
for side in "${sides[@]}"; do
    ip netns exec "$(namespace $$ "$side")" env -u DISPLAY HV_WINEPREFIX="$work/$side/prefix" \
        HV_OWN_DISPLAY="$launcher" HV_TEST_TIME_LIMIT="$walk_limit" HV_SYSTEM_LINK_SHARED="$work" \
        "$root/cmake/wine-run" "$walk" --gtest_filter="HVDx10SystemLink.$side" >"$work/$side.log" 2>&1 \
        </dev/null &
    run[$side]=$!
done
status=0
for side in "${sides[@]}"; do
    code=0
    wait "${run[$side]}" || code=$?
    unset "run[$side]"
    echo "=== the $side side (exit code $code) ==="
    cat "$work/$side.log"
    [[ $code -eq 0 ]] || status=1
done
exit $status
