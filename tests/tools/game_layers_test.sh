#!/usr/bin/env bash
# The game's layers: the script's reading of include lines on a small tree, its check, and the checkout
# having no upward include.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
layers="$root/tools/game-layers"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# file | its text. Layers, bottom first: low/data, then low and side (one layer), then high.
files=(
    'game/low/data/rTable.h'   $'#pragma once\n#include "cLow.h"'
    'game/low/cLow.h'          $'#pragma once\n#include "rTable.h"\n#include "ZeTypes.h"\n#include <vector>'
    'game/low/cLow.cpp'        $'#include "cLow.h"\n  #  include "cHigh.h"\n// #include "cSide.h" in a comment\n#include "cSide.h"'
    'game/low/deep/cDeep.cpp'  $'#include "cHigh.h"\n#include "cLow.h"'
    'game/side/cSide.h'        $'#pragma once\n#include "cLow.h"'
    'game/side/cSide.inl'      $'#include "cHigh.h"'
    'game/high/cHigh.h'        $'#pragma once\n#include "cLow.h"\n#include "cSide.h"\n#include "cMissing.h"'
    'engine/base/ZeTypes.h'    $'#pragma once\n#include "cHigh.h"'
)
for ((i = 0; i < ${#files[@]}; i += 2)); do
    mkdir -p "$(dirname "$scratch/tree/${files[i]}")"
    printf '%s\n' "${files[i + 1]}" >"$scratch/tree/${files[i]}"
done
printf '# bottom first\nlow/data\nlow side  # one layer\nhigh\n' >"$scratch/order"
run() { "$layers" --root "$scratch/tree" --order "$scratch/order" "$@"; }

expected='game/low/cLow.cpp -> cHigh.h
game/low/data/rTable.h -> cLow.h
game/low/deep/cDeep.cpp -> cHigh.h
game/side/cSide.inl -> cHigh.h'
if [[ "$(run)" != "$expected" ]]; then
    echo "upward lines of the small tree:"
    run || true
    failures=$((failures + 1))
fi
if [[ "$(run --pairs | tail -1)" != "4 folder pairs include each other; 4 of 9 cross-folder include lines run upward" ]]; then
    echo "pairs of the small tree:"
    run --pairs || true
    failures=$((failures + 1))
fi

# The check fails naming every upward line, and passes where no line runs upward (every folder in one layer).
if run --check 2>"$scratch/errors"; then
    echo "the check passes on upward includes"
    failures=$((failures + 1))
elif [[ "$(sed 's/^game-layers: upward include: //' "$scratch/errors")" != "$expected" ]]; then
    echo "the check does not name each upward line:"
    cat "$scratch/errors"
    failures=$((failures + 1))
fi
printf 'low/data low side high\n' >"$scratch/flat"
if ! "$layers" --root "$scratch/tree" --order "$scratch/flat" --check 2>"$scratch/errors"; then
    echo "the check fails without an upward line:"
    cat "$scratch/errors"
    failures=$((failures + 1))
fi

# A folder in no layer fails the script, named.
printf 'low/data\nlow\nhigh\n' >"$scratch/short"
if "$layers" --root "$scratch/tree" --order "$scratch/short" >/dev/null 2>"$scratch/errors"; then
    echo "a folder in no layer was accepted"
    failures=$((failures + 1))
elif ! grep -q 'game/side is in no layer' "$scratch/errors"; then
    echo "the error does not name the folder:"
    cat "$scratch/errors"
    failures=$((failures + 1))
fi

# The checkout has no upward include.
if ! "$layers" --check; then
    echo "the game's folders include upward (docs/layers.md)"
    failures=$((failures + 1))
fi

[[ $failures -eq 0 ]]
