/*
 * Copies object-set records and additional sets out of a raw image with every access bounded by
 * its table. The view's constructor takes the tables from an rObjSet and cuts the header's counts
 * down to what the tables can hold. getRecord then slices one record by its family's size and
 * hands it to cObjSetRecord::read. Additional sets are reached in two steps: getSet locates and
 * clips a set, and getMember reads its member words.
 */
#include "cObjSetRecord.h"

#include "rObjSet.h"

#include <algorithm>

namespace {

// Byte offsets of the record fields.
constexpr u32 kState = 0x00;
constexpr u32 kAreaGroup = 0x04;
constexpr u32 kRecordControlStatus = 0x08;
constexpr u32 kHasController = 0x0C;
constexpr u32 kControllerType = 0x0D;
constexpr u32 kThinkId = 0x10;
constexpr u32 kIsBoss = 0x14;
constexpr u32 kEnabled = 0x18;
constexpr u32 kClass = 0x19;
constexpr u32 kPosition = 0x20;
constexpr u32 kRotation = 0x30;
// Sixteen 4-byte parameters fill 0x40 to 0x7F, right up to the record id.
constexpr u32 kRecordParam = 0x40;
constexpr u32 kRecordId = 0x80;
// Weapons start where the 144 common bytes end. Three of five bytes end at 158, inside a human's
// 160; a mech's four end at 163, just before the pilot at 164.
constexpr u32 kWeapon = 0x90;
constexpr u32 kWeaponSize = 5;
constexpr u32 kPilot = 0xA4;

}  // namespace

u32 cObjSetRecord::sizeOf(u32 family) {
    switch (family) {
    case FamilyHuman:
        return kHumanSize;
    case FamilyMech:
        return kMechSize;
    case FamilyCreature:
    case FamilyObject:
    case FamilyWeapon:
        return kCommonSize;
    default:
        return 0;
    }
}

bool cObjSetRecord::read(ZeByteSpan bytes, u32 family) {
    const u32 size = sizeOf(family);
    // Size 0 rejects an unknown family. This one check covers the reads below, whose results are
    // not tested, and it comes before the reset, so a failed call leaves the record as it was.
    if (size == 0 || !bytes.contains(0, size))
        return false;
    *this = {};
    bytes.read(kState, mState);
    bytes.read(kAreaGroup, mAreaGroup);
    bytes.read(kRecordControlStatus, mControlStatus);
    bytes.read(kHasController, mHasController);
    bytes.read(kControllerType, mControllerType);
    bytes.read(kThinkId, mThinkId);
    bytes.read(kIsBoss, mIsBoss);
    bytes.read(kEnabled, mEnabled);
    bytes.read(kClass, mGroup);
    bytes.read(kClass + 1, mId);
    bytes.read(kClass + 2, mType);
    bytes.read(kClass + 3, mKind);
    bytes.read(kPosition, mPosition);
    bytes.read(kRotation, mRotation);
    bytes.read(kRecordParam, mParam);
    bytes.read(kRecordId, mRecordId);
    // Humans carry three weapons and mechs four, and a mech names its pilot; other families stop here.
    mWeaponNum = family == FamilyHuman ? 3 : family == FamilyMech ? 4 : 0;
    for (u32 i = 0; i < mWeaponNum; ++i) {
        const u32 at = kWeapon + i * kWeaponSize;
        Weapon& weapon = mWeapon[i];
        bytes.read(at, weapon.mEnable);
        bytes.read(at + 1, weapon.mGroup);
        bytes.read(at + 2, weapon.mId);
        bytes.read(at + 3, weapon.mType);
        bytes.read(at + 4, weapon.mKind);
    }
    if (family == FamilyMech)
        bytes.read(kPilot, mPilot);
    return true;
}

cObjSetView::cObjSetView(const rObjSet* objSet) {
    if (!objSet)
        return;
    // The order must follow the Family enum, since the loop indexes this array by family.
    const u16 counts[] = {objSet->getHmSetNum(), objSet->getRgSetNum(), objSet->getGhSetNum(),
                          objSet->getOmSetNum(), objSet->getWpSetNum()};
    for (u32 family = 0; family < cObjSetRecord::FamilyNum; ++family) {
        mTable[family] = objSet->getTable(family);
        // A mech table of 400 bytes yields 2 records of 176 even if the header says 3.
        mCount[family] = std::min<u32>(counts[family], mTable[family].size() / cObjSetRecord::sizeOf(family));
    }
    mGroupTable = objSet->getGroupTable();
}

u32 cObjSetView::getCount(u32 family) const { return family < cObjSetRecord::FamilyNum ? mCount[family] : 0; }

bool cObjSetView::getRecord(u32 family, u32 index, cObjSetRecord& out) const {
    if (index >= getCount(family))
        return false;
    const u32 size = cObjSetRecord::sizeOf(family);
    return out.read(mTable[family].sub(index * size, size), family);
}

bool cObjSetView::getSet(u32 set, Set& out) const {
    u32 block = 0;
    if (set >= kSetNum || !mGroupTable.read(4 * set, block))
        return false;
    const u32 words = mGroupTable.size() / 4;
    // The offset counts words, not bytes. Testing it against the table size first keeps the
    // subtraction from wrapping. In a table of 100 words, 98 fails with two words left, while 97
    // passes with room for the head and no members.
    if (block > words || words - block < kSetHead)
        return false;
    out = {};
    mGroupTable.read(4 * block, out.mStartFlag);
    mGroupTable.read(4 * (block + 1), out.mTimeValue);
    u32 memberNum = 0;
    mGroupTable.read(4 * (block + 2), memberNum);
    out.mFirstWord = block + kSetHead;
    // The check above keeps mFirstWord within the table, so this difference cannot wrap.
    out.mMemberNum = std::min(memberNum, words - out.mFirstWord);
    return true;
}

// Relies on a Set filled by getSet of the same view.
bool cObjSetView::getMember(const Set& set, u32 member, u32& out) const {
    return member < set.mMemberNum && mGroupTable.read(4 * (set.mFirstWord + member), out);
}

s32 cObjSetView::findById(u32 family, s32 id) const {
    cObjSetRecord record;
    for (u32 i = 0; i < getCount(family); ++i) {
        if (getRecord(family, i, record) && record.mRecordId == id)
            return s32(i);
    }
    return -1;
}
