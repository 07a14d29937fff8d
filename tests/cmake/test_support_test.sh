#!/usr/bin/env bash
# The test support libraries on a small tree configured alone: a test that names the top of a stack of support
# libraries gets every folder below in the order of the layers, in its flavour, and the objects of a compiled
# one once however many name it; a support library that names one declared after it is refused.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# make_tree tree declarations: a tree of support folders and a test folder over HvTargets.cmake.
make_tree() {
    mkdir -p "$1"/{base,base9,mid,top,t,t9}
    echo 'int supportMid() { return 1; }' >"$1/mid/Mid.cpp"
    echo 'int main() { return 0; }' >"$1/t/T.cpp"
    echo 'int main() { return 0; }' >"$1/t9/T9.cpp"
    cat >"$1/CMakeLists.txt" <<END
cmake_minimum_required(VERSION 3.25)
project(support LANGUAGES CXX)
enable_testing()
include($root/cmake/HvTargets.cmake)
set(HV_UNITY_TESTS OFF)
$2
END
}

# expect tree target property value...: the configure log has "target property: value..." as its line.
expect() {
    local line="$2 $3: ${*:4}"
    if ! grep -qxF -- "$line" "$1/log"; then
        echo "not found: $line"
        grep -F -- "$2 $3:" "$1/log" || cat "$1/log"
        failures=$((failures + 1))
    fi
}

tree="$scratch/stack"
make_tree "$tree" '
hv_test_support(s_base FOLDERS ${CMAKE_SOURCE_DIR}/base DX9_FOLDERS ${CMAKE_SOURCE_DIR}/base9 ${CMAKE_SOURCE_DIR}/base)
hv_test_library(s_mid SOURCES mid/Mid.cpp INCLUDES ${CMAKE_SOURCE_DIR}/mid SUPPORT s_base)
hv_test_support(s_top FOLDERS ${CMAKE_SOURCE_DIR}/top SUPPORT s_mid s_base)
add_subdirectory(t)
add_subdirectory(t9)
function(show target)
    get_target_property(dirs ${target} INCLUDE_DIRECTORIES)
    list(TRANSFORM dirs REPLACE "^${CMAKE_SOURCE_DIR}/" "")
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "TARGET_OBJECTS")
    string(REPLACE ";" " " dirs "${dirs}")
    string(REPLACE ";" " " sources "${sources}")
    message(STATUS "${target} includes: ${dirs}")
    message(STATUS "${target} objects: ${sources}")
endfunction()
show(t)
show(t9)'
echo 'hv_test(t SUPPORT s_top s_mid)
hv_test_link(t s_mid)' >"$tree/t/CMakeLists.txt"
echo 'hv_test(t9 FLAVOUR dx9 SUPPORT s_top)' >"$tree/t9/CMakeLists.txt"
if cmake -S "$tree" -B "$tree/build" >"$tree/log" 2>&1; then
    expect "$tree" "-- t" includes top mid base
    expect "$tree" "-- t" objects '$<TARGET_OBJECTS:s_mid>'
    expect "$tree" "-- t9" includes top mid base9 base
    expect "$tree" "-- t9" objects '$<TARGET_OBJECTS:s_mid_dx9>'
else
    echo "the stack did not configure"
    cat "$tree/log"
    failures=$((failures + 1))
fi

tree="$scratch/upward"
make_tree "$tree" '
hv_test_support(s_low FOLDERS ${CMAKE_SOURCE_DIR}/base SUPPORT s_high)
hv_test_support(s_high FOLDERS ${CMAKE_SOURCE_DIR}/top)'
if cmake -S "$tree" -B "$tree/build" >"$tree/log" 2>&1 || ! grep -q "s_low links s_high" "$tree/log"; then
    echo "a support library naming one declared after it was not refused"
    cat "$tree/log"
    failures=$((failures + 1))
fi

[[ $failures -eq 0 ]]
