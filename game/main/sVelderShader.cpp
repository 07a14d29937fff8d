/*
 * Picks texture detail by path prefix, falling back to sShader's answer.
 */
#include "sVelderShader.h"

#include <cctype>
#include <initializer_list>

ZE_CLASS_DEFINE(sVelderShader, sShader, System)

namespace {

bool startsWithNoCase(const char* text, const char* prefix) {
    // Prefixes must be lower case, since only the text is folded. A shorter text fails at its
    // terminator.
    for (; *prefix; ++text, ++prefix) {
        if (std::tolower(static_cast<unsigned char>(*text)) != *prefix)
            return false;
    }
    return true;
}

}  // namespace

u32 sVelderShader::getTextureDetail(const char* path) const {
    for (const char* prefix : {"etc", "mess", "movie", "effect"}) {
        if (path && startsWithNoCase(path, prefix))
            return 0;
    }
    return sShader::getTextureDetail(path);
}
