#pragma once
// A stage's object set ("osf"): one image of little-endian tables of the humans, mechs, creatures, stage
// objects and weapons to place, the 128 spawn groups and the classes the entries create. The image is
// read in place: the tables are views of it, checked once at load.
#include "ZeOffset.h"
#include "cObjSetData.h"
#include "cResource.h"

#include <cstddef>

class rObjSet : public cResource {
    ZE_CLASS(rObjSet, cResource)
public:
    static constexpr u32 kMagic = 0x0046534F;  // "OSF" and a zero byte
    static constexpr u32 kVersion = 0x20060626;
    static constexpr u32 kKindNum = 5;  // human, mech, creature, stage object, weapon
    static constexpr u32 kGroupNum = 128;
    static constexpr u32 kMemberEnd = 0x50000;  // member words from here on are skipped

    struct Header {
        u32 mMagic;
        u32 mVersion;
        u16 mCount[kKindNum];  // H, R, C, O, W
        u16 mGroupWordNum;     // G
        u16 mClassIdNum;       // K
        u8 mReserved[26];
    };
    static_assert(sizeof(Header) == 48);

    /// The part every record starts with.
    struct Record {
        s32 mId;  // the kind, 0 to 4
        s32 mGroupNo;
        u32 mControlStatus;
        u8 mCtrlEnable;
        u8 mCtrlId;
        u8 mReserved0[2];
        u32 mThinkId;  // thinkGroup << 24 | thinkId << 16 | thinkType << 8 | thinkKind
        u8 mIsBoss;
        u8 mReserved1[3];
        u8 mCharEnable;
        u8 mCharGroup;
        u8 mCharId;
        u8 mCharType;
        u8 mCharKind;
        u8 mReserved2[3];
        f32 mPosition[3];  // centimetres
        u32 mReserved3;
        f32 mAngle[3];  // degrees
        u32 mReserved4;
        u32 mUserData[16];
        u32 mSlotNo;  // of the entry in the source arrays
        u8 mReserved5[12];
    };
    static_assert(sizeof(Record) == 144);
    static_assert(offsetof(Record, mThinkId) == 16 && offsetof(Record, mIsBoss) == 20);
    static_assert(offsetof(Record, mCharEnable) == 24 && offsetof(Record, mCharKind) == 28);
    static_assert(offsetof(Record, mPosition) == 32 && offsetof(Record, mAngle) == 48);
    static_assert(offsetof(Record, mUserData) == 64 && offsetof(Record, mSlotNo) == 128);

    /// A weapon to create: enable, group, id, type, kind.
    using WeaponBlock = u8[5];

    struct HmRecord {
        Record mCommon;
        WeaponBlock mWeapon[3];  // right arm, left arm, reserve
        u8 mReserved;
    };
    static_assert(sizeof(HmRecord) == 160 && offsetof(HmRecord, mWeapon) == 144);

    struct RgRecord {
        Record mCommon;
        WeaponBlock mWeapon[4];  // right arm, left arm, right shoulder, left shoulder
        s32 mRider;              // index in the human table, or -1
        u8 mReserved[8];
    };
    static_assert(sizeof(RgRecord) == 176 && offsetof(RgRecord, mRider) == 164);

    static constexpr u32 kRecordSize[kKindNum] = {sizeof(HmRecord), sizeof(RgRecord), sizeof(Record),
                                                  sizeof(Record), sizeof(Record)};

    rObjSet() { mAttr = kAttr; }
    ~rObjSet() override { freeImage(); }

    const char* getExtension() const override { return "osf"; }
    /// Reads the image and checks its header, tables, group blocks and riders; false (and nothing kept)
    /// when any of them does not hold.
    bool load(ZeStream& stream) override;
    /// Writes the image; true when every byte was written.
    bool save(ZeStream& stream) override;
    void unload() override;

    u16 getHmSetNum() const { return getCount(0); }
    u16 getRgSetNum() const { return getCount(1); }
    u16 getGhSetNum() const { return getCount(2); }
    u16 getOmSetNum() const { return getCount(3); }
    u16 getWpSetNum() const { return getCount(4); }
    /// Records of table `kind` (0-4) in group `group`; 0 for another kind.
    u32 countEntries(u32 kind, s32 group) const;
    /// The records of table `kind`; empty for another kind or without an image.
    ZeByteSpan getTable(u32 kind) const { return kind < kKindNum ? mTable[kind] : ZeByteSpan(); }
    /// The G words of the group table.
    ZeByteSpan getGroupTable() const { return mGroupTable; }
    /// The K class ids.
    ZeByteSpan getClassIdList() const { return mClassIdList; }
    /// The whole image, writable: the object-set control marks loaded records in place.
    u8* getImage() const { return mpImage; }
    u32 getImageSize() const { return mImageSize; }

protected:
    static constexpr u32 kAttr = 0x16;

    /// Places the views over the image by its header; false when the image is not a sound object set.
    bool placeTables();
    void freeImage();

    u8* mpImage = nullptr;  // owned, from the "Resource" heap
    u32 mImageSize = 0;

private:
    u16 getCount(u32 kind) const;
    bool checkGroups() const;
    bool checkRiders() const;

    ZeByteSpan mTable[kKindNum];
    ZeByteSpan mGroupTable;
    ZeByteSpan mClassIdList;
};

/// The source of an object set ("osf.xml"): 512 fixed slots per kind and the 128 group records. Loading it
/// builds the image, so that it serves the game as `rObjSet` does.
class rObjSetXml : public rObjSet {
    ZE_CLASS(rObjSetXml, rObjSet)
public:
    static constexpr u32 kSlotNum = 512;
    static constexpr u32 kStateBuilt = 0x20;

    rObjSetXml() { mAttr = kXmlAttr; }

    const char* getExtension() const override { return "osf.xml"; }
    /// Builds the image from the current slots.
    bool create() override { return buildImage(); }
    /// Reads the document, then builds the image; true only when both succeed.
    bool load(ZeStream& stream) override;
    bool save(ZeStream& stream) override;
    /// Writes the image.
    bool saveNative(ZeStream& stream) override { return rObjSet::save(stream); }
    void unload() override;
    void registerProperties(ZePropertyList& list) override;

    /// Replaces the image by one built from the slots in use; false when it cannot be allocated.
    bool buildImage();

    cHmSetData mHmSetData[kSlotNum];
    cRgSetData mRgSetData[kSlotNum];
    cGhSetData mGhSetData[kSlotNum];
    cOmSetData mOmSetData[kSlotNum];
    cWpSetData mWpSetData[kSlotNum];
    cControlData mControlData[kGroupNum];

private:
    static constexpr u32 kXmlAttr = 0x0E;

    const cObjSetDataBase& slot(u32 kind, u32 index) const;
};
