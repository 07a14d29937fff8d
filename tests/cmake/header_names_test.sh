#!/usr/bin/env bash
# The configure step's check that each header name stands for one file, on small trees configured alone.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# headers of the tree | the folders checked | the files the failure names ("" when the check passes)
cases=(
    'a/x.h b/y.h a/win32/z.inl'      'a b'   ''
    'a/q.h b/q.inl a/q.cpp'          'a b'   ''
    'a/q.h b/c/q.h'                  'a b'   'a/q.h b/c/q.h'
    'a/q.h a/win32/q.h'              'a'     'a/q.h a/win32/q.h'
    'a/r.inl b/r.inl'                'a b'   'a/r.inl b/r.inl'
    'a/q.h other/q.h'                'a'     ''
)
for ((i = 0; i < ${#cases[@]}; i += 3)); do
    tree="$scratch/tree$i"
    mkdir -p "$tree"
    for file in ${cases[i]}; do
        mkdir -p "$(dirname "$tree/$file")"
        echo '#pragma once' >"$tree/$file"
    done
    cat >"$tree/CMakeLists.txt" <<END
cmake_minimum_required(VERSION 3.25)
project(names LANGUAGES NONE)
include($root/cmake/HvHeaderNames.cmake)
hv_unique_header_names(\${CMAKE_SOURCE_DIR} ${cases[i + 1]})
END
    status=0
    cmake -S "$tree" -B "$tree/build" >"$scratch/log" 2>&1 || status=$?
    if [[ -z "${cases[i + 2]}" ]]; then
        if [[ $status -ne 0 ]]; then
            echo "refused: ${cases[i]} (folders ${cases[i + 1]})"
            cat "$scratch/log"
            failures=$((failures + 1))
        fi
        continue
    fi
    named=1
    for file in ${cases[i + 2]}; do
        tr -d '\n' <"$scratch/log" | tr -s ' ' | grep -q "$file" || named=0
    done
    if [[ $status -eq 0 || $named -eq 0 ]]; then
        echo "not refused with both files named: ${cases[i]} (folders ${cases[i + 1]})"
        cat "$scratch/log"
        failures=$((failures + 1))
    fi
done

[[ $failures -eq 0 ]]
