/*
 * Expands the shader lists more than once: first into one u32 per name, set to 0, then into
 * constant tables that pair a name's text with its type data and the address of that u32, so the
 * variable can be reached by its text.
 */
#include "sShaderNames.h"

#include "sShader.h"

#define ZE_SHADER_DEFINE_INDEX(name, ...) u32 name = 0;
ZE_SHADER_TECHNIQUES(ZE_SHADER_DEFINE_INDEX)
ZE_SHADER_PARAMETERS(ZE_SHADER_DEFINE_INDEX)
#undef ZE_SHADER_DEFINE_INDEX

#define ZE_SHADER_TECHNIQUE_ENTRY(name) {#name, &name},
const ZeShaderTechniqueName gZeShaderTechniques[kZeShaderTechniqueNum] = {
    ZE_SHADER_TECHNIQUES(ZE_SHADER_TECHNIQUE_ENTRY)};
#undef ZE_SHADER_TECHNIQUE_ENTRY

#define ZE_SHADER_PARAMETER_ENTRY(name, type, count) {#name, sShader::Type##type, count, &name},
const ZeShaderParameterName gZeShaderParameters[kZeShaderParameterNum] = {
    ZE_SHADER_PARAMETERS(ZE_SHADER_PARAMETER_ENTRY)};
#undef ZE_SHADER_PARAMETER_ENTRY

// No u32 is defined for these names here, so their pointer is null and users of the table must
// allow for that.
#define ZE_PRIM_PARAMETER_ENTRY(name, type, count) {#name, sShader::Type##type, count, nullptr},
const ZeShaderParameterName gZePrimParameters[kZePrimParameterNum] = {
    ZE_PRIM_PARAMETERS(ZE_PRIM_PARAMETER_ENTRY)};
#undef ZE_PRIM_PARAMETER_ENTRY
