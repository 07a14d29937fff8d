#!/usr/bin/env bash
# usage: desktop_run_test.sh DESKTOP_LAUNCHER: a command that cmake/wine-run runs on a desktop of its own goes
# when the run is ended by force, as ctest ends a test at its time limit: the launcher starts it as a Windows
# process, which is no child of the run's processes and would otherwise keep running.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
# A ping of a count of its own, one a second: ps shows its command line as it was given, while the run's own
# processes show it after their own names.
count=$((100000 + $$))
command="ping.exe -n $count 127.0.0.1"
HV_OWN_DISPLAY="$1" "$root/cmake/wine-run" $command >/dev/null 2>&1 </dev/null &
run=$!
disown "$run"
running() { pgrep -f "^$command" >/dev/null; }
# A process and its children's children, as ctest finds the processes of a test to end.
tree() {
    local child
    echo "$1"
    for child in $(ps -o pid= --ppid "$1"); do
        tree "$child"
    done
}
for _ in $(seq 600); do
    running && break
    sleep 0.1
done
if ! running; then
    echo "the command did not start"
    kill -KILL $(tree "$run") 2>/dev/null || true
    exit 1
fi
kill -KILL $(tree "$run") 2>/dev/null
for _ in $(seq 100); do
    running || {
        echo "the command went with its run"
        exit 0
    }
    sleep 0.1
done
echo "the command outlived its run"
kill -KILL $(pgrep -f "^$command") 2>/dev/null || true
exit 1
