# Shaders compiled at build time by the project's HLSL compiler (programs/shadercompiler), run through the
# toolchain's emulator.

# hv_compile_shader(output source entry profile [DEFINES name[=value]...] [INCLUDES folder...]): byte code
# at `output` (Direct3D 9 byte code for vs_3_0 / ps_3_0, DXBC for the others; a source ending in ".asm" is
# shader model 3 assembly of that profile), rebuilt when the source, anything it may include from its folder,
# or the compiler changes.
function(hv_compile_shader output source entry profile)
    cmake_parse_arguments(ARG "" "" "DEFINES;INCLUDES" ${ARGN})
    get_filename_component(folder ${source} DIRECTORY)
    file(GLOB headers CONFIGURE_DEPENDS ${folder}/*.hlsli ${folder}/*.asmi)
    set(arguments "")
    foreach(include ${ARG_INCLUDES})
        list(APPEND arguments -I${include})
        file(GLOB more CONFIGURE_DEPENDS ${include}/*.hlsli ${include}/*.asmi)
        list(APPEND headers ${more})
    endforeach()
    foreach(define ${ARG_DEFINES})
        list(APPEND arguments -D${define})
    endforeach()
    get_filename_component(outFolder ${output} DIRECTORY)
    add_custom_command(OUTPUT ${output}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${outFolder}
                       COMMAND ShaderCompiler ${source} ${entry} ${profile} ${output} ${arguments}
                       DEPENDS ${source} ${headers} ShaderCompiler
                       COMMENT "Compiling ${entry} (${profile}) of ${source}"
                       VERBATIM)
endfunction()
