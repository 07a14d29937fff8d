// The effect request front ends: the per-id settings of each kind, then the common spawner.
#include "sVelderEffect.h"

#include "cPlayer.h"
#include "rEffectSetDataList.h"
#include "sNetwork.h"
#include "uCharacter.h"
#include "uVelderEffectEdit.h"

#include <initializer_list>

namespace {

enum RowFlag : u16 {
    RowLight = 0x1,
    RowMarker = 0x2,  // a second marker effect follows the spawn
    RowGenerator = 0x4,
    RowLife = 0x8,     // the caller's life frames
    RowFamily = 0x10,  // group = index - base
    RowNoFog = 0x20,
    RowMech = 0x40,          // group = the owner's model number when the owner is a mech
    RowOnline = 0x80,        // group 50 in a network session, else 0
    RowCallerGroup = 0x100,  // the caller's group
};

/// Settings of the indexes first to last.
struct Row {
    u16 mFirst;
    u16 mLast;
    u16 mFlags;
    s16 mGroup;  // the group, or the family's base with RowFamily
};

constexpr Row family(u16 first, u16 last, u16 flags = 0) {
    return {first, last, u16(flags | RowFamily), s16(first)};
}

constexpr u16 L = RowLight;
constexpr u16 M = RowMarker;
constexpr u16 G = RowGenerator;
constexpr u16 K = RowLife;
constexpr u16 F = RowNoFog;

const Row kKind0Rows[] = {
    {1, 1, L | M, -1},
    {7, 7, L | M, -1},
    {28, 29, L | M, -1},
    {56, 56, L | M, -1},
    {194, 194, L | M, -1},
    {197, 198, L | M, -1},
    {2, 2, L, -1},
    {11, 11, L, -1},
    {30, 33, L, -1},
    {42, 42, L, -1},
    {120, 120, L, -1},
    {179, 180, L, -1},
    {191, 193, L, -1},
    {202, 202, L, -1},
    {204, 207, L, -1},
    {210, 212, L, -1},
    {214, 214, L, -1},
    {218, 218, L, -1},
    {222, 222, L, -1},
    {236, 240, L, -1},
    {258, 260, L, -1},
    {277, 278, L, -1},
    {283, 284, L, -1},
    {291, 295, L, -1},
    {304, 309, L, -1},
    {331, 331, L, -1},
    {3, 4, L | RowMech, -1},
    {5, 5, G | L, -1},
    {55, 55, G, -1},
    {58, 58, G, -1},
    {69, 69, G, -1},
    {118, 118, G, -1},
    {122, 122, G, -1},
    {128, 128, G, -1},
    {155, 155, G, -1},
    {168, 168, G, -1},
    {178, 178, G, -1},
    {248, 248, G, -1},
    {273, 273, G, -1},
    {275, 275, G, -1},
    {279, 279, G, -1},
    {281, 281, G, -1},
    {312, 312, G, -1},
    {314, 315, G, -1},
    {317, 317, G, -1},
    {327, 327, G, -1},
    {329, 329, G, -1},
    {6, 6, K, -1},
    {43, 44, K, -1},
    {51, 51, K, -1},
    {310, 311, L | K, -1},
    {8, 8, L | RowOnline, 0},
    family(9, 10),
    family(52, 54),
    family(63, 66),
    family(129, 130),
    family(131, 132),
    family(133, 134),
    family(135, 136),
    family(138, 141),
    family(142, 149),
    family(150, 151),
    family(157, 160),
    family(161, 164),
    family(187, 188),
    family(224, 235),
    family(246, 247),
    family(261, 272),
    family(298, 299),
    family(169, 173, L),
    family(174, 176, L),
    family(208, 209, L),
    family(241, 242, L),
    family(243, 244, L),
    family(285, 288, L),
    family(318, 319, L),
    family(70, 76, K),
    family(77, 83, K),
    family(84, 90, K),
    family(91, 97, K),
    family(98, 104, K),
    family(105, 111, K),
    family(59, 61, M),
    family(199, 200, L | M),
    {115, 115, M, 1},
    {116, 116, M, 0},
    {156, 156, M, -1},
    {181, 183, RowFamily, 180},
    {184, 186, RowFamily | G, 180},
    {320, 320, 0, 1},
};

const Row kKind1Rows[] = {
    family(0x00, 0x05), family(0x06, 0x0A), family(0x0B, 0x0F), family(0x11, 0x13),
    family(0x14, 0x19), family(0x1E, 0x23), family(0x24, 0x2F), family(0x30, 0x31),
    family(0x32, 0x37), family(0x38, 0x3C), family(0x3D, 0x3F),
};

const Row kKind2Rows[] = {
    {0x05, 0x05, L | K, 0},  {0x06, 0x06, L | K, -1},
    {0x63, 0x63, L | K, -1}, {0x07, 0x07, L, -1},
    {0x17, 0x1A, L, -1},     {0x3D, 0x3D, L, -1},
    {0x45, 0x47, L, -1},     {0x64, 0x66, L, -1},
    {0x6B, 0x6C, L, -1},     {0x6F, 0x6F, L, -1},
    {0x71, 0x72, L, -1},     {0x7A, 0x7B, L, -1},
    {0x7D, 0x80, L, -1},     {0x87, 0x88, L, -1},
    family(0x08, 0x09, F),   family(0x1B, 0x1C, F),
    family(0x21, 0x24, F),   family(0x25, 0x28, F),
    family(0x29, 0x2C, F),   family(0x2D, 0x30, F),
    family(0x31, 0x34, F),   family(0x35, 0x38, F),
    family(0x40, 0x41, F),   family(0x55, 0x56, F),
    family(0x57, 0x58, F),   {0x0A, 0x0C, F, 0},
    {0x1E, 0x20, F, 0},      {0x0D, 0x0D, 0, 0},
    {0x16, 0x16, 0, 0},      {0x42, 0x44, 0, 0},
    {0x73, 0x73, 0, 0},      family(0x0E, 0x0F, L),
    family(0x4D, 0x4E, L),   family(0x5F, 0x62, L),
    family(0x77, 0x78, L),   family(0x13, 0x14),
    family(0x3A, 0x3B),      family(0x6D, 0x6E),
    {0x3C, 0x3C, 0, 1},      {0x74, 0x74, 0, 2},
    {0x3E, 0x3E, K, 0},      {0x3F, 0x3F, L, 0},
    {0x4B, 0x4B, G, -1},     {0x54, 0x54, G, -1},
    {0x53, 0x53, K, -1},     {0x81, 0x86, L | RowCallerGroup, -1},
};

template <size_t N>
Row findRow(const Row (&rows)[N], u32 index) {
    for (const Row& row : rows) {
        if (index >= row.mFirst && index <= row.mLast)
            return row;
    }
    return {0, 0, 0, -1};
}

bool isSession() { return sNetwork::spInstance && sNetwork::spInstance->isSession(); }

/// A given owner must be created or alive.
bool ownerGone(const cUnit* owner) {
    return owner && owner->getState() != cUnit::StateCreated && owner->getState() != cUnit::StateAlive;
}

/// The row's group for `index`.
s32 rowGroup(const Row& row, u32 index, const cUnit* owner, s32 callerGroup) {
    if (row.mFlags & RowFamily)
        return s32(index) - row.mGroup;
    if (row.mFlags & RowCallerGroup)
        return callerGroup;
    if (row.mFlags & RowOnline)
        return isSession() ? 50 : 0;
    if (row.mFlags & RowMech) {
        const uCharacter* character = zeCast<uCharacter>(owner);
        return character && character->mGroup == 2 ? s32(character->mId) : -1;
    }
    return row.mGroup;
}

}  // namespace

s32 sVelderEffect::groundMaterialFull(u32 code, bool alternative) {
    if (code == 1)
        return alternative ? 100 : 0;
    if (code >= 43 && code <= 252)
        return 1;
    switch (code) {
    case 0:
    case 8:
        return 0;
    case 2:
    case 4:
    case 5:
    case 15:
    case 17:
    case 18:
    case 31:
        return 2;
    case 6:
    case 7:
        return 8;
    case 9:
    case 255:
        return 5;
    case 10:
        return 12;
    case 13:
    case 14:
    case 16:
    case 254:
        return 1;
    case 19:
    case 253:
        return 7;
    case 26:
    case 33:
        return 6;
    case 36:
        return 10;
    case 37:
        return 11;
    case 38:
    case 42:
        return 9;
    case 39:
        return 4;
    default:
        return 3;
    }
}

s32 sVelderEffect::groundMaterialShort(u32 code) {
    switch (code) {
    case 0:
    case 1:
    case 8:
        return 0;
    case 2:
    case 4:
    case 5:
    case 15:
    case 17:
    case 18:
    case 31:
        return 2;
    case 6:
    case 7:
        return 8;
    case 9:
    case 255:
        return 5;
    case 10:
    case 13:
    case 14:
        return 1;
    case 19:
    case 253:
        return 7;
    case 26:
    case 33:
        return 6;
    default:
        return 3;
    }
}

cUnit* sVelderEffect::spawnRow(rEffectSetDataList* list, const ZeVector3* pos, const ZeVector3* dir,
                               cUnit* owner, u32 jointNo, u32 synchroFlag, u32 lifeFrame, s32 groupNo,
                               s32 materialNo, bool generator, u32 line, u8 partsNo, bool light) {
    return spawnEffectUnit(list, pos, dir, zeCast<uCoord>(owner), jointNo, synchroFlag, lifeFrame, groupNo,
                           materialNo, generator, line, partsNo, light ? 1 : 0);
}

u32 sVelderEffect::requestEffect(u32 id, const ZeVector3* pos, const ZeVector3* dir, cUnit* owner,
                                 u32 jointNo, u32 synchroFlag, u32 lifeFrame, u32 line) {
    if (ownerGone(owner))
        return 0;
    rEffectSetDataList* list = findList(getFilePath(id));
    if (!list)
        return 0;
    const u32 index = id & 0xFFFFFF;
    const Row row = (id >> 24) == 0 ? findRow(kKind0Rows, index) : Row{0, 0, 0, -1};
    const s32 group = rowGroup(row, index, owner, -1);
    const bool generator = (row.mFlags & RowGenerator) != 0;
    cUnit* unit =
        spawnRow(list, pos, dir, owner, jointNo, synchroFlag, (row.mFlags & RowLife) ? lifeFrame : 0, group,
                 -1, generator, line, uVelderEffectEdit::kNoParts, (row.mFlags & RowLight) != 0);
    if (row.mFlags & RowMarker) {
        rEffectSetDataList* marker =
            findList(cPlayer::isLocalChar(owner) ? "effect\\sl_EM\\em__00" : "effect\\sl_EM\\em__01");
        if (!marker)
            return 0;
        unit = spawnRow(marker, pos, dir, owner, jointNo, synchroFlag, 0, group, -1, generator, line,
                        uVelderEffectEdit::kNoParts, false);
    }
    return unit ? 1 : 0;
}

u32 sVelderEffect::requestEffectKind1(u32 id, const ZeVector3* pos, const ZeVector3* dir, cUnit* owner,
                                      u32 jointNo, u32 synchroFlag, u8 partsNo, u32, u32 line) {
    if (ownerGone(owner))
        return 0;
    rEffectSetDataList* list = findList(getFilePath(id));
    if (!list)
        return 0;
    const u32 index = id & 0xFFFFFF;
    const s32 group = rowGroup(findRow(kKind1Rows, index), index, owner, -1);
    return spawnRow(list, pos, dir, owner, jointNo, synchroFlag, 0, group, -1, false, line, partsNo, false)
               ? 1
               : 0;
}

u32 sVelderEffect::requestEffectKind2(u32 id, const ZeVector3* pos, const ZeVector3* dir, cUnit* owner,
                                      u32 jointNo, u32 synchroFlag, u8 online, u32 lifeFrame, u32 line,
                                      s32 groupNo) {
    if (ownerGone(owner))
        return 0;
    rEffectSetDataList* list = findList(getFilePath(id));
    if (!list)
        return 0;
    const u32 index = id & 0xFFFFFF;
    const Row row = findRow(kKind2Rows, index);
    s32 group = rowGroup(row, index, owner, groupNo);
    if (online)
        group += 50;
    cUnit* unit = spawnRow(
        list, pos, dir, owner, jointNo, synchroFlag, (row.mFlags & RowLife) ? lifeFrame : 0, group, -1,
        (row.mFlags & RowGenerator) != 0, line, uVelderEffectEdit::kNoParts, (row.mFlags & RowLight) != 0);
    if (auto* edit = zeCast<uEffectEdit>(unit); edit && (row.mFlags & RowNoFog))
        edit->setNoFogMode(true);
    return unit ? 1 : 0;
}

u32 sVelderEffect::requestEffectKind11(u32 id, const ZeVector3* pos, const ZeVector3* dir, cUnit* owner,
                                       u32 jointNo, u32 synchroFlag, u32, u32 line) {
    if (ownerGone(owner))
        return 0;
    rEffectSetDataList* list = findList(getFilePath(id));
    if (!list)
        return 0;
    const u32 index = id & 0xFFFFFF;
    const s32 material = index >= 0x1C && index <= 0x1E ? 19 : -1;
    return spawnRow(list, pos, dir, owner, jointNo, synchroFlag, 0, -1, material, false, line,
                    uVelderEffectEdit::kNoParts, false)
               ? 1
               : 0;
}

u32 sVelderEffect::requestEffectBySize(u32 type, const ZeVector3* pos, const ZeVector3* dir, cUnit* owner,
                                       u32 jointNo, u8 sizeByte, f32 sizeValue, u32 synchroFlag,
                                       u32 lifeFrame, u32 line) {
    if (owner && owner->getState() != cUnit::StateAlive)
        return 0;
    const f32 size = f32(sizeByte) + sizeValue;
    const u32 sizeClass = size <= 100.0f ? 0 : size < 200.0f ? 1 : size < 300.0f ? 2 : 3;
    u32 index = 0;
    if (type <= 2)
        index = 30 + 4 * type + sizeClass;
    return requestEffect(index, pos, dir, owner, jointNo, synchroFlag, lifeFrame, line);
}

u32 sVelderEffect::requestEffectForMaterial(u32 id, u32 groundCode, const ZeVector3* pos,
                                            const ZeVector3* dir, cUnit* owner, u32 jointNo, u32 synchroFlag,
                                            u32 lifeFrame, u32 line) {
    if (id != 216 && id != 217)
        return requestEffect(id, pos, dir, owner, jointNo, synchroFlag, lifeFrame, line);
    if (ownerGone(owner))
        return 0;
    rEffectSetDataList* list = findList(getFilePath(id));
    if (!list)
        return 0;
    return spawnRow(list, pos, dir, owner, jointNo, synchroFlag, 0, -1,
                    groundMaterialShort(groundCode & 0xFF), false, line, uVelderEffectEdit::kNoParts, true)
               ? 1
               : 0;
}
