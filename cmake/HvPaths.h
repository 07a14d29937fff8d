#pragma once
// The folders of the checkout and of the build that tests and benchmarks read (cmake/HvTargets.cmake,
// hv_path_definition): each name is defined as a call of its function, which the build folder defines.
const char* hv_data_folder();
const char* hv_data_folder_dx10();
const char* hv_data_folder_dx9();
const char* hv_shader_fixtures();
const char* hv_game_shaders();
const char* hv_engine_shaders();
const char* hv_engine_shaders_dx9();
const char* hv_test_shaders();
const char* hv_fuzz_corpus();
