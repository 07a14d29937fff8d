# Project target helpers: one static library per source folder, one test executable per library.

# Project libraries are linked whole: classes register themselves from static initialisers and are often
# created only by name, so no symbol would pull their object files in.
function(hv_link_project target scope)
    foreach(lib ${ARGN})
        target_link_libraries(${target} ${scope} "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
    endforeach()
endfunction()

function(hv_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-invalid-offsetof)
endfunction()

# hv_library(name [DEPS lib...]): every .cpp of the current folder and of its win32/ folder.
function(hv_library name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/win32/*.cpp)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    hv_link_project(${name} PUBLIC ${ARG_DEPS})
    hv_warnings(${name})
endfunction()

# hv_test(name [DEPS lib...]): every .cpp of the current test folder and of its win32/ folder, run through
# Wine by ctest.
function(hv_test name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/win32/*.cpp)
    add_executable(${name} ${sources})
    hv_link_project(${name} PRIVATE ${ARG_DEPS})
    target_link_libraries(${name} PRIVATE gtest gtest_main)
    hv_warnings(${name})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT 300)
endfunction()

# hv_bench(name source [DEPS lib...]): a benchmark program, built but never run by ctest.
function(hv_bench name source)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    add_executable(${name} ${source})
    hv_link_project(${name} PRIVATE ${ARG_DEPS})
    hv_warnings(${name})
endfunction()
