#include "cSessionRule.h"

#include "GamePacket.h"

#include <cstring>

void cSessionRule::convert() {
    auto* bytes = reinterpret_cast<u8*>(this);
    convertByLayout(bytes, bytes + sizeof(*this), kLayout, 1, nullptr);
}

void cSessionRule::writeVersion() {
    std::memset(versionText, 0, sizeof(versionText));
    std::memcpy(versionText, kVersion, std::strlen(kVersion));
}

bool cSessionRule::isSameVersion() const {
    const size_t length = strnlen(versionText, sizeof(versionText));
    return length == std::strlen(kVersion) && std::memcmp(versionText, kVersion, length) == 0;
}

bool cSessionRule::isJoinable() const {
    return isSameVersion() && isSecondBattle != 1 && u32(playStage) < u32(kStageLimit);
}
