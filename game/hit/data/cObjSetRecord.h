#pragma once
// One object-set record copied out of a stage's object-set image, and the checked view of the image's
// record tables and additional sets that the object-set control walks.
#include "ZeOffset.h"

class rObjSet;

/// The fields of a record the spawners use; every family's record starts with the same 144 bytes.
struct cObjSetRecord {
    static constexpr u32 kParamNum = 16;
    static constexpr u32 kWeaponMax = 4;
    static constexpr u32 kCommonSize = 144;
    static constexpr u32 kHumanSize = 160;
    static constexpr u32 kMechSize = 176;
    static constexpr u32 kDifficultyParam = 15;

    /// Families of the record tables and of the member words.
    enum Family : u32 { FamilyHuman, FamilyMech, FamilyCreature, FamilyObject, FamilyWeapon, FamilyNum };

    struct Weapon {
        u8 mEnable = 0;
        u8 mGroup = 0;
        u8 mId = 0;
        u8 mType = 0;
        u8 mKind = 0;
    };

    /// Copies the record of `family` at the start of `bytes`; false when `bytes` is shorter than it.
    bool read(ZeByteSpan bytes, u32 family);
    /// The record's size in its family's table; 0 for another family.
    static u32 sizeOf(u32 family);
    /// State words -1 and -2 mark records that are never spawned.
    bool isStateValid() const { return mState != -1 && mState != -2; }

    s32 mState = 0;
    s32 mAreaGroup = 0;
    s32 mControlStatus = 0;
    u8 mHasController = 0;
    u8 mControllerType = 0;
    u32 mThinkId = 0;  // the think the record names for its controller
    u8 mIsBoss = 0;
    u8 mEnabled = 0;
    u8 mGroup = 0;
    u8 mId = 0;
    u8 mType = 0;
    u8 mKind = 0;
    f32 mPosition[3] = {};
    f32 mRotation[3] = {};  // degrees
    u32 mParam[kParamNum] = {};
    s32 mRecordId = 0;
    Weapon mWeapon[kWeaponMax];  // humans 3, mechs 4
    u32 mWeaponNum = 0;
    s32 mPilot = -1;  // mechs: index into the human table
};

/// The record tables and the additional-set table of an object-set image. Every read is checked: a
/// record past its table, a set whose offset or members run outside the group table yields nothing.
class cObjSetView {
public:
    static constexpr u32 kSetNum = 128;
    static constexpr u32 kSetHead = 3;  // words: start flag, time value, member count

    struct Set {
        s32 mStartFlag = 0;
        u32 mTimeValue = 0;
        u32 mMemberNum = 0;  // members that lie inside the table
        u32 mFirstWord = 0;  // word index of the first member in the group table
    };

    cObjSetView() = default;
    explicit cObjSetView(const rObjSet* objSet);

    /// Records in the table of `family` that lie wholly inside it (at most the header's count).
    u32 getCount(u32 family) const;
    /// Record `index` of `family`; false past the table.
    bool getRecord(u32 family, u32 index, cObjSetRecord& out) const;
    /// The table entry of additional set `set`; false when it is outside the table.
    bool getSet(u32 set, Set& out) const;
    /// Member word `member` of `set` (family << 16 | index); false past its members.
    bool getMember(const Set& set, u32 member, u32& out) const;
    /// The index of the first record of `family` whose record id is `id`; -1 for none.
    s32 findById(u32 family, s32 id) const;

private:
    ZeByteSpan mTable[cObjSetRecord::FamilyNum];
    u32 mCount[cObjSetRecord::FamilyNum] = {};
    ZeByteSpan mGroupTable;
};
