/*
 * Prepares, checks and rebuilds the 112-byte session rule record. A host stamps its version into
 * the record and converts it for publishing; a searcher converts it back and asks whether the
 * session can be joined. Where a session's advertised properties are at hand instead, a record is
 * rebuilt from those, already in machine order, and fields that nothing fills keep their defaults.
 */
#include "cSessionRule.h"

#include "FwLiveNet.h"
#include "GamePacket.h"

#include <algorithm>
#include <cstdio>

#include <cstring>

void cSessionRule::convert() {
    auto* bytes = reinterpret_cast<u8*>(this);
    // The conversion gets raw bytes and learns the fields from kLayout, so a change to the
    // record's fields has to be matched there.
    convertByLayout(bytes, bytes + sizeof(*this), kLayout, 1, nullptr);
}

void cSessionRule::writeVersion() {
    // Clearing all 8 bytes leaves two zeros behind the 6 characters of kVersion; isSameVersion()
    // finds the end of the text by them.
    std::memset(versionText, 0, sizeof(versionText));
    std::memcpy(versionText, kVersion, std::strlen(kVersion));
}

bool cSessionRule::isSameVersion() const {
    // The bound stops the scan at the end of the field when a received tag holds no zero byte: it
    // then measures 8, not kVersion's 6, and the compare fails.
    const size_t length = strnlen(versionText, sizeof(versionText));
    return length == std::strlen(kVersion) && std::memcmp(versionText, kVersion, length) == 0;
}

bool cSessionRule::isJoinable() const {
    // The unsigned compare refuses negative stages too: -1 becomes 4294967295, far above 23. Stage
    // 0, the random mark, passes.
    return isSameVersion() && isSecondBattle != 1 && u32(playStage) < u32(kStageLimit);
}

namespace {

constexpr u32 kSessionProperty = 0x10008207;
// These ids lie within the offsets of kSessionProperty: +9 is 0x10008210 and +12 is 0x10008213.
// The switch in fromServer() therefore uses offsets 0 to 8 and 13 and leaves the ones between to
// these names.
constexpr u32 kSessionRuleVersionProperty = 0x10008210, kSessionRuleCountryProperty = 0x10008211,
              kNetModeProperty = 0x10008212;
constexpr u32 kUpstreamProperty = 0x10008213, kValue11Property = 0x10008215, kValue13Property = 0x10008216;
constexpr u32 kValue15Property = 0x10008217, kValue13bProperty = 0x10008218, kValue16Property = 0x10008219;
constexpr s32 kObjSetPair = 82;
constexpr u8 kUnknownCountry = 63;
constexpr u32 kSlotMax = 16;

/// The rule of an advertised rule code.
s32 ruleOfCode(s32 code) {
    if (code >= 1 && code <= 7)
        return code;
    // No code leads to rule 8: code 7 gives 7, code 8 gives 9 and code 10 gives 11.
    if (code >= 8 && code <= 10)
        return code + 1;
    return 0;
}

}  // namespace

// Reads back what the host advertised in `uIdNetLobby00::publishSessionProperties` and `describeSession`; a 0
// marks a random stage, weapon or object set. Values that are not 32-bit numbers are passed over.
cSessionRule cSessionRule::fromServer(const FwLiveServer& server) {
    cSessionRule record;
    // Public and private slots together, capped before the narrowing to a byte: 12 + 6 gives 16.
    record.openSlot = u8(std::min<u32>(server.mMaxPublic + server.mMaxPrivate, kSlotMax));
    record.privateSlot = u8(std::min<u32>(server.mMaxPrivate, kSlotMax));
    record.isGoldOnly = server.mServerType != 0 ? 1 : 0;
    record.hostCountry = kUnknownCountry;
    // Stays -1 when no version is advertised; versionText is then left all zero and
    // isSameVersion() fails.
    s32 version = -1;
    for (u32 i = 0; server.mpProperties && i < server.mPropertyCount; ++i) {
        const FwLiveProperty& property = server.mpProperties[i];
        if (property.mValue.mType != FwLiveData::Int32)
            continue;
        const s32 value = property.mValue.mInt32;
        switch (property.mId) {
        case kSessionProperty + 0:
            record.gameRule = ruleOfCode(value);
            break;
        case kSessionProperty + 1:
            record.isRandomStage = value == 0 ? 1 : 0;
            record.playStage = value;
            break;
        case kSessionProperty + 2:
            record.maxMinutes = value;
            break;
        case kSessionProperty + 3:
            record.isRandomWeapon = value == 0 ? 1 : 0;
            record.startWeapon = value;
            break;
        case kSessionProperty + 4:
            record.warPotentialGauge = u8(value >= 0 && value <= 3 ? value : 0);
            break;
        case kSessionProperty + 5:
            record.isTeamAtckValid = value == 1 ? 1 : 0;
            break;
        case kSessionProperty + 6:
            record.isRandomObjSetNo = value == 0 ? 1 : 0;
            // Random (0), a negative number or the fox rules' pair value names no set.
            record.objSetNo = value <= 0 || value == kObjSetPair ? -1 : value - 1;
            break;
        case kSessionProperty + 7:
            record.isHalfTimeBattle = value == 1 ? 1 : 0;
            break;
        case kSessionProperty + 13:
            record.groupMethod = value;
            break;
        case kSessionRuleVersionProperty:
            version = value;
            break;
        case kSessionRuleCountryProperty:
            record.hostCountry = u8(value >= 0 && value < kUnknownCountry ? value : kUnknownCountry);
            break;
        case kSessionProperty + 8:
        case kNetModeProperty:
            // A negative value turns into a huge unsigned number and ends as 255. Two ids feed
            // this field, and the later one in the property list wins.
            record.netMode = u8(std::min<u32>(u32(value), 255));
            break;
        case kUpstreamProperty:
            record.hostUpstream = value;
            break;
        case kValue11Property:
            record.customValue11 = value;
            break;
        case kValue13Property:
            record.customValue13 = value;
            break;
        case kValue15Property:
            record.customValue15 = value;
            break;
        case kValue13bProperty:
            record.customValue13b = value;
            break;
        case kValue16Property:
            record.customValue16 = value;
            break;
        default:
            break;
        }
    }
    if (version >= 0 && version <= cSessionRule::kVersionMax) {
        char text[16];
        // 1001 becomes " 1.001", the form of kVersion, and 99999 becomes "99.999". The range check
        // keeps the text at the 6 characters copied next.
        std::snprintf(text, sizeof(text), "%2d.%03d", version / 1000, version % 1000);
        std::memcpy(record.versionText, text, 6);
    }
    return record;
}
