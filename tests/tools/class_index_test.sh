#!/usr/bin/env bash
# The class index: the script's reading of headers on a small tree, and the committed index being what the
# script writes of the checkout.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
index="$root/tools/class-index"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# header path | its text (the purpose spans lines, stops at the first other line, ignores later comments)
headers=(
    'engine/base/ZeAlpha.h'          $'#pragma once\n// Alpha records.\n#include "ZeTypes.h"\n// Not purpose.'
    'engine/base/win32/ZeAlphaOs.h'  $'#pragma once\n// The operating system\'s part,\n//   on two lines.\n'
    'game/mech/uRg7F.h'              $'#pragma once\n// The seventh mech: a code name.\nclass uRg7F;'
    'game/mech/RigantShared.h'       $'#pragma once\n//\n// After an empty comment line.'
    'programs/tool/Tool.h'           $'#pragma once\n// A tool\'s header.'
    'engine/base/ZeAlpha.cpp'        $'// Sources are not indexed.'
    'tests/engine/base/Fixture.h'    $'#pragma once\n// Neither are the tests.'
)
for ((i = 0; i < ${#headers[@]}; i += 2)); do
    mkdir -p "$(dirname "$scratch/tree/${headers[i]}")"
    printf '%s\n' "${headers[i + 1]}" >"$scratch/tree/${headers[i]}"
done
"$index" "$scratch/tree" >"$scratch/index.md"
expected='
## engine/base

- `ZeAlpha`: Alpha records.

## engine/base/win32

- `ZeAlphaOs`: The operating system'"'"'s part, on two lines.

## game/mech

- `RigantShared`: After an empty comment line.
- `uRg7F`: The seventh mech: a code name.

## programs/tool

- `Tool`: A tool'"'"'s header.'
if [[ "$(sed '1,/^that this file/d' "$scratch/index.md")" != "$expected" ]]; then
    echo "index of the small tree:"
    cat "$scratch/index.md"
    failures=$((failures + 1))
fi

# Headers without a line of purpose fail the script, each named.
mkdir -p "$scratch/bad/game/ai"
printf '#pragma once\n#include "cThink.h"\n' >"$scratch/bad/game/ai/cThinkBare.h"
printf '// Purpose before the pragma.\n#pragma once\n' >"$scratch/bad/game/ai/cThinkLate.h"
if "$index" "$scratch/bad" >/dev/null 2>"$scratch/errors"; then
    echo "headers without a line of purpose were indexed"
    failures=$((failures + 1))
elif ! grep -q 'game/ai/cThinkBare.h' "$scratch/errors" || ! grep -q 'game/ai/cThinkLate.h' "$scratch/errors"; then
    echo "the errors do not name both headers:"
    cat "$scratch/errors"
    failures=$((failures + 1))
fi

# The committed index is current.
"$index" >"$scratch/current.md"
if ! diff -u "$root/docs/classes.md" "$scratch/current.md"; then
    echo "docs/classes.md is not what tools/class-index writes: run tools/class-index > docs/classes.md"
    failures=$((failures + 1))
fi

[[ $failures -eq 0 ]]
