#!/usr/bin/env bash
# usage: wine_run_xvfb_test.sh DESKTOP_LAUNCHER: cmake/wine-run starts the display of a run on a display of its
# own again when its Xvfb ends before it takes connections (as one that lost a free display to another starting
# beside it does), a few times, and then gives up saying why.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
real_xvfb=$(command -v Xvfb)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# An Xvfb that ends at once as many times as the case says, and then is the real one.
mkdir "$scratch/bin"
cat >"$scratch/bin/Xvfb" <<FAKE
#!/usr/bin/env bash
echo x >>"$scratch/attempts"
if [[ \$(wc -l <"$scratch/attempts") -le \$FAILS ]]; then
    echo "Server is already active for display 0" >&2
    exit 1
fi
exec "$real_xvfb" "\$@"
FAKE
chmod +x "$scratch/bin/Xvfb"
failures=0
# Xvfbs that end first | expected exit code | expected Xvfb starts | expected message
cases=(
    0 0 1 ''
    2 0 3 ''
    5 1 5 'wine-run: Xvfb did not start after 5 attempts: Server is already active for display 0'
)
for ((i = 0; i < ${#cases[@]}; i += 4)); do
    rm -f "$scratch/attempts"
    status=0
    FAILS="${cases[i]}" PATH="$scratch/bin:$PATH" HV_OWN_DISPLAY="$1" \
        "$root/cmake/wine-run" cmd.exe /c exit >/dev/null 2>"$scratch/errors" </dev/null || status=$?
    attempts=$(wc -l <"$scratch/attempts")
    if [[ "$status" != "${cases[i + 1]}" || "$attempts" != "${cases[i + 2]}" ]]; then
        echo "${cases[i]} Xvfbs ending first: exit $status after $attempts starts," \
            "expected exit ${cases[i + 1]} after ${cases[i + 2]}"
        failures=$((failures + 1))
    fi
    if [[ -n "${cases[i + 3]}" ]] && ! grep -qF "${cases[i + 3]}" "$scratch/errors"; then
        echo "${cases[i]} Xvfbs ending first: said '$(cat "$scratch/errors")', expected '${cases[i + 3]}'"
        failures=$((failures + 1))
    fi
done
if [[ $failures -ne 0 ]]; then
    echo "$failures failures"
    exit 1
fi
echo "a display that ends before it takes connections starts again, five times at most"
