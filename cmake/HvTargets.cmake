# Project target helpers: one static library per source folder, one test executable per library.
#
# Program flavours: a library shared by both programs is built once per program. The Direct3D 10 flavour
# keeps the plain name and compiles with ZE_DX10=1; the Direct3D 9 flavour is <name>_dx9 and compiles with
# ZE_DX10=0. Every target gets its flavour's definition itself, so the flavours never mix.
#
# The native build (HV_NATIVE) takes only the Direct3D 10 flavour of the portable libraries: their posix/
# folders replace the win32/ ones, libraries declared WINDOWS are left out, and so is any library or test
# whose dependencies are left out; tests take only their portable sources (not their win32/ folders).
#
# Layering: a library may link only libraries declared before it (docs/layers.md), so the libraries can
# never form a cycle; the configure step stops on a link to a library that is not declared yet.

include(GoogleTest)
include(ProcessorCount)
set_property(GLOBAL PROPERTY HV_LIBRARIES "")
# The processors the tests run on (./hv runs as many tests at once): a test split into more shards than
# that spends them on starting processes.
ProcessorCount(HV_TEST_PROCESSORS)
if(HV_TEST_PROCESSORS LESS 1)
    set(HV_TEST_PROCESSORS 1)
endif()

# Project libraries are linked whole: classes register themselves from static initialisers and are often
# created only by name, so no symbol would pull their object files in.
function(hv_link_project target scope)
    foreach(lib ${ARGN})
        target_link_libraries(${target} ${scope} "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
    endforeach()
endfunction()

# Clang (the native build) also refuses a virtual override without `override` and unused private fields,
# file-local constants and templates.
function(hv_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-invalid-offsetof)
    set(clang_only -Wsuggest-override -Wunused-const-variable -Wunused-template -Wunused-private-field)
    target_compile_options(${target} PRIVATE "$<$<CXX_COMPILER_ID:Clang>:${clang_only}>")
endfunction()

# Unity builds: a target's sources are compiled in batches, each batch one translation unit, so the common
# headers are read once a batch instead of once a file. File-local names (anonymous namespaces, statics)
# therefore have to be unique across the files of a target. HV_UNITY=OFF compiles the libraries file by file,
# HV_UNITY_TESTS=OFF the test executables.
option(HV_UNITY "Compile the project's libraries in unity batches" ON)
option(HV_UNITY_TESTS "Compile the test executables in unity batches" ON)
set(HV_UNITY_BATCH 16 CACHE STRING "source files per unity batch of a library")
set(HV_UNITY_TEST_BATCH 24 CACHE STRING "source files per unity batch of a test executable")

# hv_unity(target batch enabled): `target` compiles its sources in batches of `batch` files, in their order,
# once its folder has added them all. The batches are written here rather than by CMake, whose batches include
# each source by its absolute path: ours name a source by its path from the checkout's root (found through
# -iquote), so a batch, its line marks and every __FILE__ in it read the same in every checkout, and the
# compiler cache serves a clone in another folder.
function(hv_unity target batch enabled)
    if(enabled)
        cmake_language(EVAL CODE "cmake_language(DEFER CALL hv_unity_batches [[${target}]] [[${batch}]])")
        target_compile_options(${target} PRIVATE -iquote ${CMAKE_SOURCE_DIR})
        # A batch's later files are "headers" to GCC, which then warns of every class built on a file-local
        # one (test fixtures in anonymous namespaces): within one batch that is not the fault it warns of.
        target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    endif()
endfunction()

# Sources outside the checkout or in the build folder (generated ones), sources marked
# SKIP_UNITY_BUILD_INCLUSION and other targets' objects are compiled alone.
function(hv_unity_batches target batch)
    get_target_property(sources ${target} SOURCES)
    set(compiled "")
    set(batches "")
    set(text "")
    set(count 0)
    foreach(source ${sources})
        if(source MATCHES "^\\$<")
            list(APPEND compiled ${source})
            continue()
        endif()
        get_filename_component(path ${source} ABSOLUTE)
        cmake_path(IS_PREFIX CMAKE_BINARY_DIR ${path} generated)
        get_source_file_property(alone ${source} SKIP_UNITY_BUILD_INCLUSION)
        file(RELATIVE_PATH path ${CMAKE_SOURCE_DIR} ${path})
        if(generated OR alone OR NOT path MATCHES "\\.cpp$" OR path MATCHES "^\\.\\./")
            list(APPEND compiled ${source})
            continue()
        endif()
        string(APPEND text "#include \"${path}\"\n")
        math(EXPR count "${count} + 1")
        if(count EQUAL batch)
            list(APPEND batches "${text}")
            set(text "")
            set(count 0)
        endif()
    endforeach()
    if(count GREATER 0)
        list(APPEND batches "${text}")
    endif()
    set(index 0)
    foreach(text ${batches})
        set(file ${CMAKE_CURRENT_BINARY_DIR}/unity/${target}_${index}.cpp)
        file(CONFIGURE OUTPUT ${file} CONTENT "${text}")
        list(APPEND compiled ${file})
        math(EXPR index "${index} + 1")
    endforeach()
    set_property(TARGET ${target} PROPERTY SOURCES ${compiled})
endfunction()

function(hv_flavour_definitions target flavour)
    if(flavour STREQUAL "dx10")
        target_compile_definitions(${target} PRIVATE ZE_DX10=1)
    else()
        target_compile_definitions(${target} PRIVATE ZE_DX10=0)
    endif()
endfunction()

# hv_flavour_name(out lib flavour): the target that stands for `lib` in `flavour`. The Direct3D 10
# renderer's place is taken by the Direct3D 9 renderer.
function(hv_flavour_name out lib flavour)
    if(flavour STREQUAL "dx10" OR lib MATCHES "_dx9$")
        set(${out} ${lib} PARENT_SCOPE)
    elseif(lib STREQUAL "engine_render_d3d10")
        set(${out} engine_render_d3d9 PARENT_SCOPE)
    elseif(lib STREQUAL "engine_render_d3d9")
        set(${out} ${lib} PARENT_SCOPE)
    else()
        set(${out} ${lib}_dx9 PARENT_SCOPE)
    endif()
endfunction()

# hv_flavour_deps(out flavour owner lib...): the flavour's targets for `lib...`; fails on a library that
# is not declared yet.
function(hv_flavour_deps out flavour owner)
    get_property(declared GLOBAL PROPERTY HV_LIBRARIES)
    set(result "")
    foreach(lib ${ARGN})
        if(NOT lib IN_LIST declared)
            message(FATAL_ERROR "${owner} links ${lib}, which is not declared before it: libraries are "
                                "layered (docs/layers.md) and may never form a cycle")
        endif()
        hv_flavour_name(name ${lib} ${flavour})
        list(APPEND result ${name})
    endforeach()
    set(${out} ${result} PARENT_SCOPE)
endfunction()

if(HV_NATIVE)
    set(HV_OS_FOLDER posix)
else()
    set(HV_OS_FOLDER win32)
endif()

# hv_sources(out folder): every .cpp of `folder` and of its operating system's folder.
function(hv_sources out folder)
    file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/${HV_OS_FOLDER}/*.cpp)
    set(${out} ${sources} PARENT_SCOPE)
endfunction()

# hv_test_sources(out folder): the test sources of this build: the native build leaves out win32/.
function(hv_test_sources out folder)
    if(HV_NATIVE)
        file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    else()
        file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/win32/*.cpp)
    endif()
    set(${out} ${sources} PARENT_SCOPE)
endfunction()

# hv_all_targets(out target...): true when every target exists.
function(hv_all_targets out)
    set(result TRUE)
    foreach(target ${ARGN})
        if(NOT TARGET ${target})
            set(result FALSE)
        endif()
    endforeach()
    set(${out} ${result} PARENT_SCOPE)
endfunction()

# hv_dx9_sources(out source...): the sources of a Direct3D 9 flavour: those named in HV_DX9_LEFT_OUT (paths
# from the source root) are left out.
function(hv_dx9_sources out)
    set(result "")
    foreach(source ${ARGN})
        get_filename_component(path ${source} ABSOLUTE)
        file(RELATIVE_PATH path ${CMAKE_SOURCE_DIR} ${path})
        if(NOT path IN_LIST HV_DX9_LEFT_OUT)
            list(APPEND result ${source})
        endif()
    endforeach()
    set(${out} ${result} PARENT_SCOPE)
endfunction()

# hv_library(name [WINDOWS] [ONLY dx10|dx9] [FOLDERS folder...] [SOURCES source...] [WITHOUT source...]
#            [DEPS lib...]): every .cpp of the current folder (or of each sub-folder named by FOLDERS) and of
# its operating system's folder, built for both programs unless ONLY names one. SOURCES names the library's
# sources instead (paths under the current folder; FOLDERS then only gives the include path); WITHOUT leaves
# out of the folders' sources those that another library builds. A flavour is left out while one of its
# dependencies has none; the Direct3D 9 flavour also while the library is in HV_DX9_LEFT_OUT, and without the
# sources listed there. WINDOWS: no portable part.
function(hv_library name)
    cmake_parse_arguments(ARG "WINDOWS" "ONLY" "FOLDERS;SOURCES;WITHOUT;DEPS" ${ARGN})
    set(folders ${CMAKE_CURRENT_SOURCE_DIR})
    if(ARG_FOLDERS)
        list(TRANSFORM ARG_FOLDERS PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE folders)
    endif()
    set(sources "")
    if(ARG_SOURCES)
        list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE sources)
    else()
        foreach(folder ${folders})
            hv_sources(folder_sources ${folder})
            list(APPEND sources ${folder_sources})
        endforeach()
    endif()
    if(ARG_WITHOUT)
        # Compared as normal paths: the folder "." globs as "..././name.cpp".
        set(kept "")
        foreach(source ${sources})
            cmake_path(RELATIVE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} OUTPUT_VARIABLE relative)
            cmake_path(NORMAL_PATH relative)
            if(NOT relative IN_LIST ARG_WITHOUT)
                list(APPEND kept ${source})
            endif()
        endforeach()
        set(sources ${kept})
    endif()
    if(ARG_ONLY)
        set(flavours ${ARG_ONLY})
    else()
        set(flavours dx10 dx9)
    endif()
    if(HV_NATIVE)
        list(REMOVE_ITEM flavours dx9)
        if(ARG_WINDOWS)
            set(flavours "")
        endif()
    endif()
    foreach(flavour ${flavours})
        hv_flavour_deps(deps ${flavour} ${name} ${ARG_DEPS})
        set(target ${name})
        if(flavour STREQUAL "dx9" AND NOT ARG_ONLY)
            set(target ${name}_dx9)
        endif()
        hv_all_targets(present ${deps})
        if(NOT present OR (flavour STREQUAL "dx9" AND name IN_LIST HV_DX9_LEFT_OUT))
            continue()
        endif()
        set(flavour_sources ${sources})
        if(flavour STREQUAL "dx9")
            hv_dx9_sources(flavour_sources ${sources})
        endif()
        add_library(${target} STATIC ${flavour_sources})
        target_include_directories(${target} PUBLIC ${folders})
        hv_link_project(${target} PUBLIC ${deps})
        hv_flavour_definitions(${target} ${flavour})
        hv_warnings(${target})
        hv_unity(${target} ${HV_UNITY_BATCH} ${HV_UNITY})
    endforeach()
    set_property(GLOBAL APPEND PROPERTY HV_LIBRARIES ${name})
endfunction()

# hv_link_external(name lib...): outside libraries for every flavour of project library `name`.
function(hv_link_external name)
    foreach(target ${name} ${name}_dx9)
        if(TARGET ${target})
            target_link_libraries(${target} PUBLIC ${ARGN})
        endif()
    endforeach()
endfunction()

# hv_definitions(name definition...): private compile definitions for every flavour of project library
# `name` that this build has.
function(hv_definitions name)
    foreach(target ${name} ${name}_dx9)
        if(TARGET ${target})
            target_compile_definitions(${target} PRIVATE ${ARGN})
        endif()
    endforeach()
endfunction()

# hv_link_system(name lib...): Windows libraries for every flavour of `name`; the native build has none.
function(hv_link_system name)
    if(NOT HV_NATIVE)
        hv_link_external(${name} ${ARGN})
    endif()
endfunction()

# hv_own_display(test...): each of these ctest tests runs on a display and a Wine desktop of its own
# (cmake/wine-run), in a Wine lane of its own (tests/CMakeLists.txt), so tests that open windows, take screenshots
# or change display modes run side by side.
function(hv_own_display)
    if(NOT HV_NATIVE)
        set_property(TEST ${ARGN} APPEND PROPERTY ENVIRONMENT "HV_OWN_DISPLAY=$<TARGET_FILE:hv_desktop_run>")
        set_tests_properties(${ARGN} PROPERTIES RESOURCE_GROUPS wine_lanes:1)
    endif()
endfunction()

# hv_software_rasterizer(test...): the tests draw through Mesa's software rasterizer on two threads. With a
# thread for every processor (its default) each frame's hand-over between them costs more than the drawing: a
# program walk took 3.5 times the processor time, and the walks running side by side slowed each other down.
function(hv_software_rasterizer)
    if(NOT HV_NATIVE)
        set_property(TEST ${ARGN} APPEND PROPERTY ENVIRONMENT LP_NUM_THREADS=2)
    endif()
endfunction()

# hv_test(name [FLAVOUR dx10|dx9] [DISPLAY] [RENDER_THREAD] [CASES | SHARDS n | DRIVEN] [LOCK resource...]
#         [INCLUDES dir...] [SUPPORT lib...] [LIBS lib...] [SHARED folder...] [DEPS lib...] [ARGS arg...]):
# every .cpp of the current test folder and of its win32/ folder (and of each SHARED test folder, with its
# headers: tests that run in more than one flavour, or a sub-folder's), linked with the flavour's libraries
# (default dx10), test support libraries SUPPORT (hv_test_link) and outside libraries LIBS, and run by ctest
# (through Wine in the Windows build) with the arguments ARGS. DISPLAY gives it a display of its own
# (hv_own_display); RENDER_THREAD says that it draws on the renderer's own thread (which keeps wined3d's
# command thread); LOCK keeps it apart from the other tests holding the same resource. CASES makes each test
# case of its sources a ctest test of its own (listed in <name>_CASES), so that long cases run side by side
# and each has its own time limit; SHARDS n runs its tests as n ctest tests (<name>_shard0 …), each a share of
# them, side by side: as many as the machine has processors when that is fewer, each share then with a time
# limit as many times longer as it holds more tests. DRIVEN builds the executable only, for a test of its own
# that runs it.
function(hv_test name)
    cmake_parse_arguments(ARG "DISPLAY;CASES;RENDER_THREAD;DRIVEN" "FLAVOUR;SHARDS"
                          "DEPS;INCLUDES;SUPPORT;LIBS;LOCK;ARGS;SHARED" ${ARGN})
    if(NOT ARG_FLAVOUR)
        set(ARG_FLAVOUR dx10)
    endif()
    hv_flavour_deps(deps ${ARG_FLAVOUR} ${name} ${ARG_DEPS})
    hv_all_targets(present ${deps})
    hv_test_sources(sources ${CMAKE_CURRENT_SOURCE_DIR})
    foreach(folder ${ARG_SHARED})
        hv_test_sources(shared_sources ${folder})
        list(APPEND sources ${shared_sources})
    endforeach()
    if(NOT present OR NOT sources OR (HV_NATIVE AND ARG_FLAVOUR STREQUAL "dx9"))
        return()
    endif()
    add_executable(${name} ${sources})
    set_target_properties(${name} PROPERTIES HV_FLAVOUR ${ARG_FLAVOUR})
    hv_link_project(${name} PRIVATE ${deps})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} gtest gtest_main)
    if(TARGET test_support_heap)
        target_sources(${name} PRIVATE $<TARGET_OBJECTS:test_support_heap>)
    endif()
    hv_flavour_definitions(${name} ${ARG_FLAVOUR})
    hv_warnings(${name})
    hv_unity(${name} ${HV_UNITY_TEST_BATCH} ${HV_UNITY_TESTS})
    # The test bodies are compiled without optimisation (a third less compile time than at -O1): the code
    # under test keeps the build type's.
    target_compile_options(${name} PRIVATE -O0)
    target_include_directories(${name} PRIVATE ${ARG_INCLUDES})
    foreach(folder ${ARG_SHARED})
        target_include_directories(${name} PRIVATE ${folder} ${folder}/win32)
    endforeach()
    hv_test_link(${name} ${ARG_SUPPORT})
    if(ARG_DRIVEN)
        return()
    endif()
    set(timeout 300)
    if(ARG_CASES)
        gtest_add_tests(TARGET ${name} SOURCES ${sources} EXTRA_ARGS ${ARG_ARGS} TEST_PREFIX ${name}. TEST_LIST tests)
        set(${name}_CASES ${tests} PARENT_SCOPE)
    elseif(ARG_SHARDS)
        set(tests "")
        set(shards ${ARG_SHARDS})
        if(shards GREATER HV_TEST_PROCESSORS)
            set(shards ${HV_TEST_PROCESSORS})
        endif()
        math(EXPR timeout "300 * ((${ARG_SHARDS} + ${shards} - 1) / ${shards})")
        math(EXPR last "${shards} - 1")
        foreach(shard RANGE ${last})
            add_test(NAME ${name}_shard${shard} COMMAND ${name} ${ARG_ARGS})
            set_property(TEST ${name}_shard${shard} APPEND PROPERTY ENVIRONMENT GTEST_TOTAL_SHARDS=${shards}
                                                                               GTEST_SHARD_INDEX=${shard})
            list(APPEND tests ${name}_shard${shard})
        endforeach()
    else()
        add_test(NAME ${name} COMMAND ${name} ${ARG_ARGS})
        set(tests ${name})
    endif()
    # A crash ends the process through Wine's debugger, which may still report success.
    set_tests_properties(${tests} PROPERTIES TIMEOUT ${timeout} FAIL_REGULAR_EXPRESSION
                                                                "Unhandled (page fault|exception)")
    if(NOT HV_NATIVE AND NOT ARG_RENDER_THREAD)
        # wined3d's command thread spins while it waits for work, and the thread that feeds it spins while
        # it waits for the thread: with the commands run on the calling thread a test takes a quarter less
        # processor time, and tests run side by side. Tests that draw on the renderer's own thread keep the
        # command thread, through which that thread's frames reach the test's read-backs in order.
        set_property(TEST ${tests} APPEND PROPERTY ENVIRONMENT WINE_D3D_CONFIG=csmt=0)
    endif()
    hv_software_rasterizer(${tests})
    if(ARG_DISPLAY)
        hv_own_display(${tests})
    endif()
    if(ARG_LOCK)
        set_tests_properties(${tests} PROPERTIES RESOURCE_LOCK "${ARG_LOCK}")
    endif()
    if(HV_NATIVE)
        # Death tests fork; with threads running, only the re-executing style is safe.
        set_property(TEST ${tests} APPEND PROPERTY ENVIRONMENT GTEST_DEATH_TEST_STYLE=threadsafe)
    endif()
endfunction()

# Test support: the headers (fixtures, rigs, builders) of a test folder that other folders' tests use are a
# support library of that folder, declared in tests/support. A support library carries its folders as include
# directories and names the support libraries below it (SUPPORT), so a test that links one gets them all, in
# the order of the layers (a support library may name only those declared before it). hv_test_support makes
# one of headers only; hv_test_library one with sources, compiled once per flavour. Both come in each flavour
# (name for dx10, name_dx9).

# hv_test_support_flavours(out): the flavours this build has test support for.
function(hv_test_support_flavours out)
    if(HV_NATIVE)
        set(${out} dx10 PARENT_SCOPE)
    else()
        set(${out} dx10 dx9 PARENT_SCOPE)
    endif()
endfunction()

# hv_test_support_closure(out target...): the support targets `target...` with every support target below
# them, each once, each before those it names.
function(hv_test_support_closure out)
    set(result "")
    set(pending ${ARGN})
    while(pending)
        list(POP_FRONT pending lib)
        if(lib IN_LIST result)
            continue()
        endif()
        list(APPEND result ${lib})
        get_target_property(below ${lib} HV_TEST_SUPPORT)
        if(below)
            list(PREPEND pending ${below})
        endif()
    endwhile()
    set(${out} ${result} PARENT_SCOPE)
endfunction()

# hv_test_support(name FOLDERS dir... [DX9_FOLDERS dir...] [SUPPORT lib...]): a support library of headers
# in the test folders `dir...` (in the Direct3D 9 flavour those of DX9_FOLDERS, when given).
function(hv_test_support name)
    cmake_parse_arguments(ARG "" "" "FOLDERS;DX9_FOLDERS;SUPPORT" ${ARGN})
    hv_test_support_flavours(flavours)
    foreach(flavour ${flavours})
        hv_flavour_deps(support ${flavour} ${name} ${ARG_SUPPORT})
        set(target ${name})
        set(folders ${ARG_FOLDERS})
        if(flavour STREQUAL "dx9")
            set(target ${name}_dx9)
            if(ARG_DX9_FOLDERS)
                set(folders ${ARG_DX9_FOLDERS})
            endif()
        endif()
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE ${folders})
        set_target_properties(${target} PROPERTIES HV_TEST_SUPPORT "${support}")
    endforeach()
    set_property(GLOBAL APPEND PROPERTY HV_LIBRARIES ${name})
endfunction()

# hv_test_library(name SOURCES source... [INCLUDES dir...] [SUPPORT lib...] [DEPS lib...] [LIBS lib...]):
# test support with sources that several test executables share, compiled once per flavour as an object
# library; a test executable takes its objects, its INCLUDES, its support libraries and its outside libraries
# LIBS with hv_test_link. It compiles against DEPS but links nothing itself: the test executable links the
# project libraries whole.
function(hv_test_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;INCLUDES;SUPPORT;DEPS;LIBS" ${ARGN})
    hv_test_support_flavours(flavours)
    foreach(flavour ${flavours})
        hv_flavour_deps(deps ${flavour} ${name} ${ARG_DEPS})
        hv_flavour_deps(support ${flavour} ${name} ${ARG_SUPPORT})
        hv_all_targets(present ${deps} ${support})
        if(NOT present)
            continue()
        endif()
        set(target ${name})
        if(flavour STREQUAL "dx9")
            set(target ${name}_dx9)
        endif()
        add_library(${target} OBJECT ${ARG_SOURCES})
        target_include_directories(${target} PUBLIC ${ARG_INCLUDES})
        hv_test_support_closure(below ${support})
        foreach(lib ${below})
            get_target_property(dirs ${lib} INTERFACE_INCLUDE_DIRECTORIES)
            target_include_directories(${target} PRIVATE ${dirs})
        endforeach()
        hv_link_project(${target} PRIVATE ${deps})
        target_link_libraries(${target} PRIVATE ${ARG_LIBS} gtest)
        set_target_properties(${target} PROPERTIES HV_TEST_LIBS "${ARG_LIBS}" HV_TEST_SUPPORT "${support}")
        hv_flavour_definitions(${target} ${flavour})
        hv_warnings(${target})
        target_compile_options(${target} PRIVATE -O0)
    endforeach()
    set_property(GLOBAL APPEND PROPERTY HV_LIBRARIES ${name})
endfunction()

# hv_test_link(test lib...): the test executable `test` (when this build has it) takes the include directories
# of the support libraries `lib...` of its flavour and of those below them, and the objects and outside
# libraries of the compiled ones; each once, however many of its support libraries name it.
function(hv_test_link test)
    if(NOT TARGET ${test})
        return()
    endif()
    get_target_property(flavour ${test} HV_FLAVOUR)
    hv_flavour_deps(libs ${flavour} ${test} ${ARGN})
    hv_test_support_closure(libs ${libs})
    get_target_property(linked ${test} HV_TEST_LINKED)
    if(NOT linked)
        set(linked "")
    endif()
    foreach(lib ${libs})
        if(lib IN_LIST linked)
            continue()
        endif()
        list(APPEND linked ${lib})
        get_target_property(dirs ${lib} INTERFACE_INCLUDE_DIRECTORIES)
        if(dirs)
            target_include_directories(${test} PRIVATE ${dirs})
        endif()
        get_target_property(type ${lib} TYPE)
        if(type STREQUAL "OBJECT_LIBRARY")
            target_sources(${test} PRIVATE $<TARGET_OBJECTS:${lib}>)
            get_target_property(outside ${lib} HV_TEST_LIBS)
            if(outside)
                target_link_libraries(${test} PRIVATE ${outside})
            endif()
        endif()
    endforeach()
    set_target_properties(${test} PROPERTIES HV_TEST_LINKED "${linked}")
endfunction()

# hv_program(name flavour source... DEPS lib...): a game program (Windows GUI executable), built into its
# own folder programs/<name>, which is also its data folder: the data tools fill its "nativePC" for the
# program's renderer, and the program starts there.
function(hv_program name flavour)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    hv_flavour_deps(deps ${flavour} ${name} ${ARG_DEPS})
    add_executable(${name} WIN32 ${ARG_UNPARSED_ARGUMENTS})
    hv_link_project(${name} PRIVATE ${deps})
    hv_flavour_definitions(${name} ${flavour})
    hv_warnings(${name})
    set(folder ${CMAKE_BINARY_DIR}/programs/${name})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${folder})
    set_property(GLOBAL PROPERTY HV_DATA_FOLDER_${flavour} ${folder})
endfunction()

# hv_data_folder(target flavour [definition]): `target` reads the data folder of the flavour's program
# through the definition (default HV_DATA_FOLDER); the build fills the folder first.
function(hv_data_folder target flavour)
    set(definition HV_DATA_FOLDER)
    if(ARGN)
        set(definition ${ARGN})
    endif()
    get_property(folder GLOBAL PROPERTY HV_DATA_FOLDER_${flavour})
    set(suffix "")
    if(flavour STREQUAL "dx9")
        set(suffix _dx9)
    endif()
    hv_path_definition(${target} ${definition} ${folder})
    add_dependencies(${target} engine_shaders${suffix} game_data${suffix})
endfunction()

# hv_path_definition(target name path): `name` in the sources of `target` stands for the folder `path` (a
# const char*). The path reaches them through a function (cmake/HvPaths.h) defined in a source of the build
# folder, so the other sources compile the same in every checkout and the compiler cache serves a clone in
# another folder.
function(hv_path_definition target name path)
    string(TOLOWER ${name} function)
    set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}_${function}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "const char* ${function}() { return \"${path}\"; }\n")
    target_sources(${target} PRIVATE ${source})
    target_compile_definitions(${target} PRIVATE "${name}=${function}()")
    get_target_property(options ${target} COMPILE_OPTIONS)
    if(NOT options OR NOT "-include" IN_LIST options)
        target_compile_options(${target} PRIVATE -include ${CMAKE_SOURCE_DIR}/cmake/HvPaths.h)
    endif()
endfunction()

# hv_bench(name source [FLAVOUR dx10|dx9] [DEPS lib...]): a benchmark program of the flavour (default
# dx10), built but never run by ctest.
function(hv_bench name source)
    cmake_parse_arguments(ARG "" "FLAVOUR" "DEPS" ${ARGN})
    if(NOT ARG_FLAVOUR)
        set(ARG_FLAVOUR dx10)
    endif()
    hv_flavour_deps(deps ${ARG_FLAVOUR} ${name} ${ARG_DEPS})
    add_executable(${name} ${source})
    hv_link_project(${name} PRIVATE ${deps})
    hv_flavour_definitions(${name} ${ARG_FLAVOUR})
    hv_warnings(${name})
endfunction()
