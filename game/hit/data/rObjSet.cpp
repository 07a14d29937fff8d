/*
 * Loads an object set as one memory image and builds the same image from editable XML slots.
 * `placeTables` lays views over the image by the counts in its header, and the queries read
 * through those views, so image and views must be set and cleared together. A binary load then
 * checks group members and riders, which relies on the views being in place. The XML class reads
 * its slots first and calls `buildImage`, which sizes the image in one pass over the slots and
 * fills it in a second.
 */
#include "rObjSet.h"

#include "ZeMemory.h"
#include "ZeProperty.h"
#include "ZeSerializer.h"
#include "ZeStream.h"
#include "ZeStreamWriter.h"

#include <algorithm>
#include <cstring>
#include <vector>

ZE_CLASS_DEFINE(rObjSet, cResource, Resource)

namespace {

constexpr u32 kObjSetHeaderSize = sizeof(rObjSet::Header);
// `checkGroups` and `buildImage` both rely on this layout, with the members following directly
// after the three words.
constexpr u32 kBlockHead = 3;  // words: number, interval, member count

}  // namespace

bool rObjSet::load(ZeStream& stream) {
    freeImage();
    const u32 size = stream.getSize();
    if (size == 0)
        return false;
    mpImage = static_cast<u8*>(zeAlloc(ZeHeapSlot::Resource, size, 16));
    if (!mpImage)
        return false;
    mImageSize = size;
    // The order is fixed: `placeTables` needs the image and its size, and the two checks read
    // through the views it sets. A failure at any step drops the whole image.
    if (stream.read(mpImage, size) == size && placeTables() && checkGroups() && checkRiders())
        return true;
    freeImage();
    return false;
}

bool rObjSet::save(ZeStream& stream) {
    // Having no image counts as success, with nothing written.
    if (!mpImage)
        return true;
    ZeStreamWriter writer(stream, ZeStreamWriter::kDefaultBufferSize);
    const u32 start = writer.tell();
    writer.write(mpImage, mImageSize);
    writer.flush();
    // The length is taken relative to `start`, so the writer need not begin at position 0.
    return writer.tell() - start == mImageSize;
}

void rObjSet::unload() {
    freeImage();
    mAttr = kAttr;
}

u32 rObjSet::countEntries(u32 kind, s32 group) const {
    if (kind >= kKindNum)
        return 0;
    u32 count = 0;
    for (u32 i = 0; i < getCount(kind); ++i) {
        s32 groupNo = 0;
        // In the mech table, for example, the group number of record 2 lies at 2 * 176 + 4 = 356.
        mTable[kind].read(i * kRecordSize[kind] + offsetof(Record, mGroupNo), groupNo);
        count += groupNo == group;
    }
    return count;
}

bool rObjSet::placeTables() {
    const ZeByteSpan image(mpImage, mImageSize);
    Header header;
    if (!image.read(0, header) || header.mMagic != kMagic || header.mVersion != kVersion)
        return false;
    // `checkGroups` reads one offset word per group without testing that read, so the table must
    // hold at least 128 words.
    if (header.mGroupWordNum < kGroupNum)
        return false;
    // The record tables follow the header in kind order, then the group words and the class ids.
    u64 offset = kObjSetHeaderSize;
    for (u32 kind = 0; kind < kKindNum; ++kind) {
        const u64 bytes = u64(header.mCount[kind]) * kRecordSize[kind];
        // Each table is checked before `offset` moves past it, so `offset` stays within the image
        // and the casts to 32 bits lose nothing. With 2 humans and 1 mech, the mech table starts
        // at 48 + 2 * 160 = 368 and the creature table at 368 + 176 = 544.
        if (!image.contains(u32(offset), bytes))
            return false;
        mTable[kind] = image.sub(u32(offset), u32(bytes));
        offset += bytes;
    }
    const u64 groupBytes = 4 * u64(header.mGroupWordNum);
    const u64 classBytes = 4 * u64(header.mClassIdNum);
    if (!image.contains(u32(offset), groupBytes + classBytes))
        return false;
    mGroupTable = image.sub(u32(offset), u32(groupBytes));
    mClassIdList = image.sub(u32(offset + groupBytes), u32(classBytes));
    return true;
}

// Every group's block must lie in the group table with room for its members, and each member must name
// a record that exists; an end marker is let through.
bool rObjSet::checkGroups() const {
    const u32 wordNum = mGroupTable.size() / 4;
    for (u32 g = 0; g < kGroupNum; ++g) {
        u32 block = 0;
        u32 memberNum = 0;
        mGroupTable.read(4 * g, block);
        // `block` is compared first so that the subtractions cannot wrap below zero. In a table of
        // 600 words, a block at word 590 has room for 600 - 590 - 3 = 7 members.
        if (block > wordNum || wordNum - block < kBlockHead ||
            !mGroupTable.read(4 * (block + 2), memberNum) || memberNum > wordNum - block - kBlockHead)
            return false;
        for (u32 m = 0; m < memberNum; ++m) {
            u32 member = 0;
            mGroupTable.read(4 * (block + kBlockHead + m), member);
            // The high half of a member is its table and the low half its record: 0x20003 is
            // creature record 3 and needs at least four creatures. Being below `kMemberEnd` also
            // keeps the table number within 0 to 4.
            if (member < kMemberEnd && (member & 0xFFFF) >= getCount(member >> 16))
                return false;
        }
    }
    return true;
}

bool rObjSet::checkRiders() const {
    for (u32 i = 0; i < getRgSetNum(); ++i) {
        s32 rider = 0;
        mTable[1].read(i * u32(sizeof(RgRecord)) + offsetof(RgRecord, mRider), rider);
        // -1 stands for no rider. The test for other negative values comes before the cast, which
        // would turn them into large indices.
        if (rider != -1 && (rider < 0 || u32(rider) >= getHmSetNum()))
            return false;
    }
    return true;
}

u16 rObjSet::getCount(u32 kind) const {
    u16 count = 0;
    if (mpImage && kind < kKindNum)
        ZeByteSpan(mpImage, mImageSize).read(8 + 2 * kind, count);
    return count;
}

void rObjSet::freeImage() {
    zeFreeAndClear(mpImage);
    mImageSize = 0;
    // The views point into the block just freed, so they are emptied with it; `getTable` and the
    // other getters would otherwise hand out dangling spans.
    for (ZeByteSpan& table : mTable)
        table = {};
    mGroupTable = {};
    mClassIdList = {};
}

ZE_CLASS_DEFINE(rObjSetXml, rObjSet, Resource)

namespace {

constexpr const char* kObjSetDocument = "ObjSet";

void writeWeapon(u8* block, const cUcharcterCreateParam& weapon) {
    block[0] = weapon.mIsEnable;
    block[1] = weapon.mGroup;
    block[2] = weapon.mId;
    block[3] = weapon.mType;
    block[4] = weapon.mKind;
}

// The fields every record kind shares, from one edited entry; the think id packs group, id, type and
// kind into one word, high byte first.
void writeCommon(rObjSet::Record& record, const cObjSetDataBase& entry, u32 slotNo) {
    record.mId = entry.mId;
    record.mGroupNo = entry.mGroupNo;
    record.mControlStatus = entry.mControlStatus;
    const cUcontrolCreateParam& control = entry.mUctrlParam;
    record.mCtrlEnable = control.mIsEnable;
    record.mCtrlId = control.mId;
    // Parts 1, 2, 3 and 4 give 0x01020304. The casts keep the shifts unsigned, so a group of 128
    // or more can use the top bit.
    record.mThinkId = u32(control.mThinkGroup) << 24 | u32(control.mThinkId) << 16 |
                      u32(control.mThinkType) << 8 | control.mThinkKind;
    record.mIsBoss = control.mIsBoss;
    const cUcharcterCreateParam& character = entry.mUcharParam;
    record.mCharEnable = character.mIsEnable;
    record.mCharGroup = character.mGroup;
    record.mCharId = character.mId;
    record.mCharType = character.mType;
    record.mCharKind = character.mKind;
    const ZeVector3* vectors[2] = {&entry.mPosition, &entry.mAngle};
    f32* targets[2] = {record.mPosition, record.mAngle};
    for (u32 v = 0; v < 2; ++v) {
        targets[v][0] = vectors[v]->x;
        targets[v][1] = vectors[v]->y;
        targets[v][2] = vectors[v]->z;
    }
    for (u32 i = 0; i < cObjSetDataBase::kUserDataNum; ++i)
        record.mUserData[i] = entry.mUserData[i];
    record.mSlotNo = slotNo;
}

}  // namespace

bool rObjSetXml::load(ZeStream& stream) {
    return ZeSerializer().loadXml(stream, kObjSetDocument, this) != nullptr && buildImage();
}

bool rObjSetXml::save(ZeStream& stream) { return ZeSerializer().saveXml(stream, kObjSetDocument, this); }

void rObjSetXml::unload() {
    // The base `unload` is not called, since it would set `mAttr` to `kAttr`. The slots are kept,
    // so `create` can build the image again.
    freeImage();
    mAttr = kXmlAttr;
}

void rObjSetXml::registerProperties(ZePropertyList& list) {
    cResource::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mHmSetData", P::TypeClass, P::FlagArray, this, &mHmSetData[0], kSlotNum));
    list.add(P("mRgSetData", P::TypeClass, P::FlagArray, this, &mRgSetData[0], kSlotNum));
    list.add(P("mGhSetData", P::TypeClass, P::FlagArray, this, &mGhSetData[0], kSlotNum));
    list.add(P("mOmSetData", P::TypeClass, P::FlagArray, this, &mOmSetData[0], kSlotNum));
    list.add(P("mWpSetData", P::TypeClass, P::FlagArray, this, &mWpSetData[0], kSlotNum));
    list.add(P("mControlData", P::TypeClass, P::FlagArray, this, &mControlData[0], kGroupNum));
}

// The arrays hold different element types, so each is indexed by its own type before the entry is
// returned as the shared base. `index` is not checked and must be below `kSlotNum`.
const cObjSetDataBase& rObjSetXml::slot(u32 kind, u32 index) const {
    switch (kind) {
    case 0:
        return mHmSetData[index];
    case 1:
        return mRgSetData[index];
    case 2:
        return mGhSetData[index];
    case 3:
        return mOmSetData[index];
    default:
        return mWpSetData[index];
    }
}

bool rObjSetXml::buildImage() {
    freeImage();
    // Count the slots in use by kind, note each human slot's record number for the riders, and gather
    // the class ids once each.
    u32 count[kKindNum] = {};
    u32 recordNum = 0;
    std::vector<u32> classIds;
    s32 humanIndex[kSlotNum];
    for (u32 kind = 0; kind < kKindNum; ++kind) {
        for (u32 i = 0; i < kSlotNum; ++i) {
            const cObjSetDataBase& entry = slot(kind, i);
            // A slot is in use when its `mId` equals the kind of its array. The second pass must
            // apply the same test, or the records would not match the counts and the size computed
            // here.
            if (entry.mId != s32(kind))
                continue;
            if (kind == 0)
                humanIndex[i] = s32(count[0]);
            ++count[kind];
            const u32 classId = entry.mUcharParam.getClassId();
            if (std::find(classIds.begin(), classIds.end(), classId) == classIds.end())
                classIds.push_back(classId);
        }
        recordNum += count[kind];
    }
    // One image: the header, the record tables, a group table of one offset word and a three-word block
    // head per group plus one word per member, then the class ids.
    const u32 groupWordNum = recordNum + 4 * kGroupNum;
    u32 size = kObjSetHeaderSize + 4 * (groupWordNum + u32(classIds.size()));
    for (u32 kind = 0; kind < kKindNum; ++kind)
        size += count[kind] * kRecordSize[kind];
    mpImage = static_cast<u8*>(zeAlloc(ZeHeapSlot::Resource, size, 16));
    if (!mpImage)
        return false;
    // Reserved bytes and group words left unused are not written later, so they get their zeros
    // here.
    std::memset(mpImage, 0, size);
    mImageSize = size;
    Header header = {};
    header.mMagic = kMagic;
    header.mVersion = kVersion;
    for (u32 kind = 0; kind < kKindNum; ++kind)
        header.mCount[kind] = u16(count[kind]);
    header.mGroupWordNum = u16(groupWordNum);
    header.mClassIdNum = u16(classIds.size());
    std::memcpy(mpImage, &header, sizeof(header));

    // Records in slot order; group members by table, then table order.
    std::vector<std::vector<u32>> members(kGroupNum);
    u8* out = mpImage + kObjSetHeaderSize;
    for (u32 kind = 0; kind < kKindNum; ++kind) {
        u32 index = 0;
        for (u32 i = 0; i < kSlotNum; ++i) {
            const cObjSetDataBase& entry = slot(kind, i);
            if (entry.mId != s32(kind))
                continue;
            // The header and all record sizes are multiples of 16, so each record and the group
            // words after them start at an offset fit for their 32-bit fields.
            writeCommon(*reinterpret_cast<Record*>(out), entry, i);
            // Only human and mech records have room for weapon blocks; the other kinds end with
            // the common part, and writing further would run into the next record.
            if (kind == 0) {
                auto& record = *reinterpret_cast<HmRecord*>(out);
                const cHmSetData& human = mHmSetData[i];
                writeWeapon(record.mWeapon[0], human.mRightArm);
                writeWeapon(record.mWeapon[1], human.mLeftArm);
                writeWeapon(record.mWeapon[2], human.mReserve);
            } else if (kind == 1) {
                auto& record = *reinterpret_cast<RgRecord*>(out);
                const cRgSetData& mech = mRgSetData[i];
                writeWeapon(record.mWeapon[0], mech.mRightArm);
                writeWeapon(record.mWeapon[1], mech.mLeftArm);
                writeWeapon(record.mWeapon[2], mech.mRightShoulder);
                writeWeapon(record.mWeapon[3], mech.mLeftShoulder);
                // A rider names a human slot; the image names its record. A slot not in use is no rider.
                const s32 rider = mech.mRiderParam;
                // `humanIndex` is set only for human slots in use, so the slot is tested before
                // its entry is read.
                const bool isRidden = rider >= 0 && rider < s32(kSlotNum) && mHmSetData[rider].mId == 0;
                record.mRider = isRidden ? humanIndex[rider] : -1;
            }
            // Mech record 7 becomes member 0x10007. An entry whose group lies outside 0 to 127
            // still gets its record but joins no group.
            if (entry.mGroupNo >= 0 && entry.mGroupNo < s32(kGroupNum))
                members[entry.mGroupNo].push_back(kind << 16 | index);
            ++index;
            out += kRecordSize[kind];
        }
    }
    // The group table: the offsets first, then each group's count, interval, member count and members.
    u32* words = reinterpret_cast<u32*>(out);
    // The first block follows the 128 offset words. If group 0 has two members, it takes words 128
    // to 132 and group 1 starts at 133.
    u32 next = kGroupNum;
    for (u32 g = 0; g < kGroupNum; ++g) {
        words[g] = next;
        words[next++] = mControlData[g].mNumber;
        words[next++] = mControlData[g].mInterval;
        words[next++] = u32(members[g].size());
        for (u32 member : members[g])
            words[next++] = member;
    }
    // The ids go at `groupWordNum` rather than `next`: each record without a group leaves one
    // spare word before them, and `placeTables` finds the ids by the header's count.
    if (!classIds.empty())
        std::memcpy(words + groupWordNum, classIds.data(), classIds.size() * 4);
    if (!placeTables())
        return false;
    addState(kStateBuilt);
    return true;
}
