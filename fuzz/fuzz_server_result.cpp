// A locator result as another machine advertises it: a server type, slot counts and up to 32 properties
// of 9 bytes each (id, data type, value). The record read back keeps its version text within its first
// six bytes, its country within the country set and its slots within a session.
#include "FuzzCheck.h"
#include "FwLiveNet.h"
#include "cSessionRule.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

u32 read32(const uint8_t* data) {
    u32 value = 0;
    std::memcpy(&value, data, sizeof(value));
    return value;
}

constexpr size_t kHead = 17;
constexpr size_t kPropertySize = 9;
constexpr u32 kPropertyMax = 32;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kHead)
        return 0;
    FwLiveServer server;
    server.mServerType = data[0];
    server.mMaxPublic = read32(data + 1);
    server.mMaxPrivate = read32(data + 5);
    server.mFilledPublic = read32(data + 9);
    server.mFilledPrivate = read32(data + 13);
    FwLiveProperty properties[kPropertyMax];
    u32 count = 0;
    for (size_t at = kHead; at + kPropertySize <= size && count < kPropertyMax; at += kPropertySize) {
        FwLiveProperty& property = properties[count++];
        property.mId = read32(data + at);
        property.mValue.mType = data[at + 4];
        property.mValue.mInt32 = s32(read32(data + at + 5));
    }
    server.mPropertyCount = count;
    server.mpProperties = count ? properties : nullptr;
    const cSessionRule record = cSessionRule::fromServer(server);
    check(record.versionText[6] == 0 && record.versionText[7] == 0);
    check(record.hostCountry <= 63);
    check(record.openSlot <= 16 && record.privateSlot <= 16);
    check(record.hostName[0] == 0);
    return 0;
}
