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
# The default desktop's window belongs to the explorer that serves it, over the display that explorer was started
# on. Its explorer lives only while processes use the desktop (about a second after the first process ends), so
# a look may miss it; what the looks see of the prefix's processes, named by PATTERN: "pid display" lines.
seen() {
    local pid environment
    for pid in $(pgrep -f "$1"); do
        environment=$({ tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null) || continue
        grep -qx "WINEPREFIX=$scratch" <<<"$environment" && echo "$pid $(grep -m1 '^DISPLAY=' <<<"$environment")"
    done
}
# The looks go on until the run's command has started, which the server's first process and the desktop it
# started come before, however slowly a loaded machine makes them. Every desktop seen must be on the run's display.
while :; do
    while read -r _ display; do
        [[ "$display" == "DISPLAY=$DISPLAY" ]] || {
            echo "the default desktop started on another display than the run's ($DISPLAY): $display"
            exit 1
        }
    done < <(seen 'explorer.exe /desktop')
    [[ -n "$(seen '^ping\.exe ')" ]] && break
    kill -0 "$run" 2>/dev/null || {
        echo "the run ended before its command started"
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
