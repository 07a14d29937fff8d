/*
 * Turns shader names into table hashes and gives the predefined names their storage. The lists
 * from the header are expanded once into index variables and again into tables that pair each name
 * with the address of its variable. sShader::registerPredefined walks those tables and fills the
 * variables in.
 */
#include "sShaderNames.h"

#include "ZeRandom.h"
#include "sShader.h"

namespace {

// Changes only A to Z, whatever the locale, so a name hashes alike on any system.
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

}  // namespace

// Adds up one table entry for each pair of neighbouring characters, ignoring case, so "gCvFar" and
// "GCVFAR" give the same hash. Pairing keeps the order of letters significant, which a sum over
// single characters would lose. An empty name gives 0, and a null name is not allowed.
u32 sShader::hashName(const char* name) {
    u32 sum = 0;
    for (const char* c = name; *c; ++c) {
        const s32 a = s8(lowerAscii(c[0]));
        // On the last character this reads the terminating zero, which is still inside the string.
        const s32 b = s8(lowerAscii(c[1]));
        // Each character has 32 taken off, the first is moved up by 6 bits, and the low 12 bits
        // select one of 4096 entries. For "ab" the first pair gives (65 << 6) | 66 = 0x1042, cut
        // to 0x042. The second pairs 'b' with the terminator, whose -32 sets all bits above the
        // low five, giving 0xFE0.
        sum += gZeRandomHashTable[u32(((a - 32) << 6) | (b - 32)) & 0xFFFu];
    }
    return sum;
}

// The trailing dots take up the type and count, so one macro serves both lists. The variables hold
// 0 until registration, which can't be told apart from a real index 0.
#define ZE_SHADER_DEFINE_INDEX(name, ...) u32 name = 0;
ZE_SHADER_TECHNIQUES(ZE_SHADER_DEFINE_INDEX)
ZE_SHADER_PARAMETERS(ZE_SHADER_DEFINE_INDEX)
#undef ZE_SHADER_DEFINE_INDEX

#define ZE_SHADER_TECHNIQUE_ENTRY(name) {#name, &name},
const ZeShaderTechniqueName gZeShaderTechniques[kZeShaderTechniqueNum] = {
    ZE_SHADER_TECHNIQUES(ZE_SHADER_TECHNIQUE_ENTRY)};
#undef ZE_SHADER_TECHNIQUE_ENTRY

// Builds the name text, the type constant and the variable's address from a single list line:
// Float4 is pasted into sShader::TypeFloat4, and gCvWorld becomes both "gCvWorld" and &gCvWorld.
#define ZE_SHADER_PARAMETER_ENTRY(name, type, count) {#name, sShader::Type##type, count, &name},
const ZeShaderParameterName gZeShaderParameters[kZeShaderParameterNum] = {
    ZE_SHADER_PARAMETERS(ZE_SHADER_PARAMETER_ENTRY)};
#undef ZE_SHADER_PARAMETER_ENTRY

// There is no variable to point to, so the last field is null. This table must not go through the
// loop in registerPredefined, which writes through that pointer.
#define ZE_PRIM_PARAMETER_ENTRY(name, type, count) {#name, sShader::Type##type, count, nullptr},
const ZeShaderParameterName gZePrimParameters[kZePrimParameterNum] = {
    ZE_PRIM_PARAMETERS(ZE_PRIM_PARAMETER_ENTRY)};
#undef ZE_PRIM_PARAMETER_ENTRY
