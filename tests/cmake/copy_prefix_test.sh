#!/usr/bin/env bash
# hv_copy_prefix on a small prefix: the copy holds the users' Temp folders empty, never having listed what is in
# them (tests make and remove files there meanwhile), and everything else; with -l Wine's system folder is
# linked but for its .ini files, which Wine writes.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
scratch=$(mktemp -d)
trap 'chmod -R u+rwx "$scratch"; rm -rf "$scratch"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

from="$scratch/prefix"
mkdir -p "$from/drive_c/windows/system32" "$from/drive_c/users/root/Temp/gtest.dir" "$from/drive_c/users/root/Saved"
echo reg >"$from/user.reg"
echo dll >"$from/drive_c/windows/system32/a.dll"
echo ini >"$from/drive_c/windows/win.ini"
echo save >"$from/drive_c/users/root/Saved/game.sav"
echo tmp >"$from/drive_c/users/root/Temp/gtest1.tmp"
echo tmp >"$from/drive_c/users/root/Temp/gtest.dir/inner"
# A Temp folder that cannot be listed stands for one whose entries come and go: a copy that lists it fails. Root
# reads any folder, so the copy runs without that right.
chmod 0300 "$from/drive_c/users/root/Temp"
unlisting=()
((EUID != 0)) || unlisting=(setpriv "--bounding-set=-dac_override,-dac_read_search")

for link in "" -l; do
    to="$scratch/copy$link"
    errors=$("${unlisting[@]}" bash -c 'source "$1/cmake/wine-env" && hv_copy_prefix "$2" "$3" $4' - \
        "$root" "$from" "$to" "$link" 2>&1) || fail "copy ${link:-plain} failed: $errors"
    [[ -z "$errors" ]] || fail "copy ${link:-plain} said: $errors"
    [[ -d "$to/drive_c/users/root/Temp" ]] || fail "copy ${link:-plain} has no Temp folder"
    [[ -z "$(ls -A "$to/drive_c/users/root/Temp" 2>/dev/null)" ]] || fail "copy ${link:-plain} holds Temp's entries"
    for file in user.reg drive_c/windows/system32/a.dll drive_c/windows/win.ini drive_c/users/root/Saved/game.sav; do
        cmp -s "$from/$file" "$to/$file" || fail "copy ${link:-plain} lacks $file"
    done
    same() { [[ "$(stat -c %i "$from/$1")" == "$(stat -c %i "$to/$1")" ]]; }
    if [[ -n "$link" ]]; then
        same drive_c/windows/system32/a.dll || fail "copy -l copies the system files"
    else
        ! same drive_c/windows/system32/a.dll || fail "copy plain links the system files"
    fi
    ! same drive_c/windows/win.ini || fail "copy ${link:-plain} links win.ini"
    ! same user.reg || fail "copy ${link:-plain} links the registry"
done
((failures == 0)) && echo "hv_copy_prefix: all passed"
exit $((failures > 0))
