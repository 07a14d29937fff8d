#!/usr/bin/env bash
# usage: desktop_display_test.sh DESKTOP_LAUNCHER: a command that cmake/wine-run runs on a display and desktop of
# its own leaves the prefix's default desktop on the run's display, also when it is the first process of the
# prefix's Wine server (as after the server ended). Started on the command's display, the default desktop's
# window would be missing on the run's display, and every later process there would end on an X error.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
source "$root/cmake/wine-env"
# A prefix whose server has not started any desktop yet: a copy of the checkout's that links its system folder.
scratch=$(mktemp -d "$WINEPREFIX.desktop-test.XXXXXX")
hv_copy_prefix "$WINEPREFIX" "$scratch" -l
export HV_WINEPREFIX="$scratch"
number_file=$(mktemp)
errors_file=$(mktemp)
run=""
finish() {
    [[ -n "$run" ]] && kill -- -"$run" 2>/dev/null
    WINEPREFIX="$scratch" wineserver -k 2>/dev/null || true
    WINEPREFIX="$scratch" wineserver -w 2>/dev/null || true
    [[ -n "$hv_xvfb" ]] && kill "$hv_xvfb" 2>/dev/null || true
    rm -rf "$scratch" "$number_file" "$errors_file" "$scratch.users"
}
trap finish EXIT
hv_start_xvfb "$number_file" "$errors_file" || {
    echo "Xvfb did not start: $(cat "$errors_file")"
    exit 1
}
export DISPLAY=":$(tr -d '[:space:]' <"$number_file")"
# The run on a desktop of its own, the first of the prefix's server, in a process group of its own, which the
# end stops whole: its display's launcher and the command it runs there.
HV_OWN_DISPLAY="$1" setsid "$root/cmake/wine-run" ping.exe -n 600 127.0.0.1 >/dev/null 2>&1 </dev/null &
run=$!
# The default desktop's window belongs to the explorer that serves it, over the display that explorer was started on.
desktops() {
    local pid
    for pid in $(pgrep -f 'explorer.exe /desktop'); do
        { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$scratch" && echo "$pid"
    done
}
# A desktop seen once has started (asked again, an explorer that was just read may be gone: the look fails). The
# looks go on while the run does (its ping lasts 600 s), however slowly a loaded machine makes them.
started=""
while :; do
    started=$(desktops) || true
    [[ -n "$started" ]] && break
    kill -0 "$run" 2>/dev/null || {
        echo "the run ended before a desktop started"
        exit 1
    }
    sleep 0.1
done
# A process on the run's display and the default desktop asks for the pointer over that desktop's window.
errors=$("$root/cmake/wine-run" rundll32.exe user32.dll,GetCursorPos 2>&1 >/dev/null </dev/null || true)
if grep -q "X Error" <<<"$errors"; then
    echo "the default desktop is not on the run's display:"
    echo "$errors"
    exit 1
fi
echo "the default desktop is on the run's display"
