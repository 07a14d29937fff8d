/*
 * Sends layout tables through their document and native byte forms and checks which values,
 * references and allocations come out. The usual path fills a source table, saves it to a byte
 * string, loads that into a second object and compares the two through their registered property
 * lists. Because those lists carry the names and the order, several checks depend on registration
 * order as well as on member values. Other tests follow reference counts of shared texts and bound
 * resources, where the order of copies, unloads and scope ends decides the expected number. Tables
 * must be sized with resizeInfo or filled by a load before their records can be used.
 */
#include "LayoutTestSupport.h"
#include "ResourceBytes.h"
#include "ScopedHeaps.h"
#include "ZeHeapAllocator.h"
#include "ZeMemoryStream.h"
#include "rAreaHitLayout.h"
#include "rAreaSetLayout.h"
#include "rCharParam.h"
#include "rCharaParamLayout.h"
#include "rHavokConstraintLayout.h"
#include "rHavokLinkCollisionLayout.h"
#include "rHavokVehicleData.h"
#include "rHavokVertexLayout.h"
#include "rHitParamLayout.h"
#include "rSceneBoxLayout.h"
#include "rShellHitParamLayout.h"
#include "rSoundSeg.h"
#include "rWeaponParamLayout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Moves on by one character after each hit, so overlapping matches count too: "aa" is found twice
// in "aaa". Callers include the quotes in the searched text, so that a name does not match as part
// of a longer one.
u32 countOf(const std::string& text, const std::string& what) {
    u32 count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

/// The record's written fields that are not zero (texts: not empty), by name.
std::string nonZeroFields(ZeObject& record) {
    ZePropertyList list;
    record.registerProperties(list);
    std::string names;
    // Names are joined in registration order, so the expected strings in the tests must list them
    // in that order.
    for (const ZeProperty* entry = list.first(); entry; entry = entry->getNewer()) {
        if (!ZeSerializer::isWritten(*entry, ZeSerializer::KindDefault))
            continue;
        // Both buffers start as zeros and are compared over their full size. A short value such as
        // a u8 therefore counts as set only through its own bytes, not through leftovers behind
        // it.
        alignas(16) u8 value[ZeProperty::kValueMax] = {};
        alignas(16) const u8 zero[ZeProperty::kValueMax] = {};
        const bool isSet = entry->getType() == ZeProperty::TypeString
                               ? entry->getText()[0] != 0
                               : entry->getValue(value) && std::memcmp(value, zero, sizeof(value)) != 0;
        if (isSet)
            names += std::string(names.empty() ? "" : ", ") + entry->getName();
    }
    return names;
}

/// The value of a u32 field of `record` by name.
u32 u32Field(ZeObject& record, const char* name) {
    ZePropertyList list;
    record.registerProperties(list);
    const ZeProperty* entry = list.find(name);
    // A misspelt or unregistered name gives this marker, so the caller's comparison fails instead
    // of reading through null.
    return entry ? entry->getU32() : 0xDEADBEEF;
}

}  // namespace

TEST(LayoutRecords, newRecordsHoldTheirTablesDefaults) {
    rAreaHitLayout::LayoutInfo area;
    rAreaSetLayout::LayoutInfo set;
    rSceneBoxLayout::LayoutInfo box;
    rWeaponParamLayout::LayoutInfo weapon;
    rCharaParamLayout::LayoutInfo chara;
    rShellHitParamLayout::LayoutInfo shell;
    rHitParamLayout::LayoutInfo hit;
    rHavokConstraintLayout::LayoutInfo body;
    rSoundSeg::LayoutInfo segment;
    // The cases refer to the records above rather than copying them, so the records must stay
    // alive until the loop is done.
    const struct {
        const char* mpWhat;
        ZeObject& mRecord;
        const char* mpNonZero;
    } cases[] = {
        {"area hit", area, "SHAPE"},
        {"area set", set, "SHAPE, OBJ SET NO2, OBJ SET NO3, OBJ SET NO4"},
        {"scene box", box, "SHAPE"},
        {"weapon", weapon, ""},
        {"character", chara, ""},
        {"shell hit", shell, ""},
        {"hit", hit, ""},
        {"constraint", body, "p->mShape"},
        {"segment", segment, "SHAPE, CHECK"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nonZeroFields(c.mRecord), c.mpNonZero) << c.mpWhat;
    // The names only tell that a field is not zero; these lines pin the values. A default of -1
    // has all its bits set, which is why the object set numbers appear in the list.
    EXPECT_EQ(area.mShape, 1u);
    EXPECT_EQ(set.mObjSetNo2, -1);
    EXPECT_EQ(set.mObjSetNo4, -1);
    EXPECT_EQ(box.mShape, 1u);
    EXPECT_TRUE(weapon.mDefName.isEmpty());
    EXPECT_EQ(body.mShape, u32(rHavokConstraintLayout::ShapeBox));
    EXPECT_EQ(segment.mShape, 1u);
    EXPECT_EQ(segment.mCheck, 0xC0000000u);
    EXPECT_EQ(alignof(rAreaHitLayout::LayoutInfo), 16u);
    EXPECT_EQ(alignof(rSoundSeg::LayoutInfo), 16u);
    // A new record starts with no resources bound, which the reference counts in the segment test
    // build on.
    for (const cResource* bound : segment.mpBound)
        EXPECT_EQ(bound, nullptr);

    rHavokLinkCollisionLayout::LayoutInfo link;
    EXPECT_EQ(link.mShape, u32(rHavokLinkCollisionLayout::ShapeBox));
    EXPECT_FLOAT_EQ(link.mWeight, 1.0f);
    EXPECT_FLOAT_EQ(link.mLDamp, 0.01f);
    EXPECT_FLOAT_EQ(link.mADamp, 0.05f);
    EXPECT_FLOAT_EQ(link.mFric, 0.5f);
    EXPECT_FLOAT_EQ(link.mRest, 0.4f);
    EXPECT_EQ(nonZeroFields(link), "p->mShape, p->mWeight, p->mLDamp, p->mADamp, p->mFric, p->mRest");
}

TEST(LayoutRecords, namesMatchOnlyWithTheirBlanks) {
    rAreaHitLayoutXml areas;
    ASSERT_TRUE(fillTable(areas, 1));
    const std::string document = saved(areas, false);
    for (const char* name : {"\"SUCCESS AREA JUMP POS  \"", "\"CONTINUE POS  \"", "\"CHECK RANGE  ANGLE\"",
                             "\"FILETR SET1\"", "\"SUCCESS AREA JUMP ANGLE\""})
        EXPECT_EQ(countOf(document, name), 1u) << name;

    // Shortens the name of one element only. With its two trailing blanks gone it no longer
    // matches the registered name, so the reader has to pass over the element and go on with the
    // next.
    std::string trimmed = document;
    const std::string full = "\"SUCCESS AREA JUMP POS  \"";
    trimmed.replace(trimmed.find(full), full.size(), "\"SUCCESS AREA JUMP POS\"");
    rAreaHitLayoutXml reread;
    ASSERT_TRUE(loadFrom(reread, trimmed));
    ASSERT_EQ(reread.getInfoNum(), 1u);
    const rAreaHitLayout::LayoutInfo& area = *reread.getInfo(0);
    // The filled source cannot hold zero here: seed 1 gives n = 64 + i, so x is at least 64.5 and
    // y at most -64.25. Zero therefore means that the field kept its default.
    EXPECT_EQ(area.mAreaJumpPos.x, 0.0f);
    EXPECT_EQ(area.mAreaJumpPos.y, 0.0f);
    EXPECT_EQ(area.mAreaJumpAngle.x, areas.getInfo(0)->mAreaJumpAngle.x) << "the next field is read";
    EXPECT_EQ(area.mContinuePos.z, areas.getInfo(0)->mContinuePos.z);

    // Negative bytes and shorts keep their sign through the binary form.
    rWeaponParamLayoutXml weapons;
    ASSERT_TRUE(weapons.resizeInfo(1));
    // Widened without their sign, these would come back as 253 from a byte and 65236 from a short.
    weapons.getInfo(0)->mShootNum = -3;
    weapons.getInfo(0)->mShootInterval = -300;
    rWeaponParamLayout native;
    ASSERT_TRUE(loadFrom(native, saved(weapons, true)));
    EXPECT_EQ(native.getInfo(0)->mShootNum, -3);
    EXPECT_EQ(native.getInfo(0)->mShootInterval, -300);
    EXPECT_EQ(countOf(saved(weapons, false), "\"Durability\""), 1u) << "groups are not written";
}

TEST(LayoutRecords, sharedTextsAreCountedAndFreedWithTheirRecords) {
    // Declared first so that it is destroyed last: everything allocated from these heaps must be
    // gone before the earlier slots are put back.
    ScopedHeaps heaps;
    const u32 start = heaps.used();
    {
        // The inner block ends the life of the tables and of the local text before the heaps are
        // measured.
        rHitParamLayoutXml source;
        ASSERT_TRUE(source.resizeInfo(3));
        const ZeText name("sword swing");
        for (u32 i = 0; i < 3; ++i)
            source.getInfo(i)->mDefName = name;
        // One reference is held by the local text and one by each of the three records.
        EXPECT_EQ(name.getRefCount(), 4u);
        // Set before the self-copy, so that a copy which resets its target first would lose the
        // points as well as the name.
        source.getInfo(1)->mPoint = -25;

        // A record copied onto itself keeps its name.
        source.setInfo(source.getInfo(1), 1);
        EXPECT_STREQ(source.getInfo(1)->mDefName.c_str(), "sword swing");
        EXPECT_EQ(source.getInfo(1)->mPoint, -25);
        EXPECT_EQ(name.getRefCount(), 4u);

        rHitParamLayout native;
        ASSERT_TRUE(loadFrom(native, saved(source, true)));
        for (u32 i = 0; i < 3; ++i)
            EXPECT_STREQ(native.getInfo(i)->mDefName.c_str(), "sword swing") << i;
        // Record 2 lets go of the local text and takes the one that was loaded, so the count of
        // the local text falls from 4 to 3.
        source.setInfo(native.getInfo(0), 2);
        // Compares the text records themselves, not their characters: the copy must share the
        // loaded text instead of allocating another.
        EXPECT_EQ(source.getInfo(2)->mDefName.record(), native.getInfo(0)->mDefName.record());
        EXPECT_EQ(name.getRefCount(), 3u);

        rCharaParamLayoutXml characters;
        ASSERT_TRUE(characters.resizeInfo(2));
        characters.getInfo(0)->mDefName = name;
        characters.getInfo(0)->mDummy8 = 0xA5;
        // The data copy takes a reference of its own: 3 before, 4 with the first character record,
        // 5 with the second.
        characters.getInfo(1)->assignData(*characters.getInfo(0));
        EXPECT_EQ(name.getRefCount(), 5u);
    }
    // Slot 2 is the text heap. It is checked alone first, so that a leaked text is told apart from
    // a leak in the other two heaps.
    EXPECT_EQ(heaps.used(2), 0u) << "a text is still alive";
    EXPECT_EQ(heaps.used(), start);
}

TEST(LayoutRecords, sceneBoxGridPointsSurviveTheConversion) {
    rSceneBoxLayoutXml source;
    ASSERT_TRUE(fillTable(source, 2));
    // fillTable sets only the records; the grid points belong to the table itself and need values
    // here.
    source.mGridPoint0 = ZeVector3(-1600, 5, -800);
    source.mGridPoint1 = ZeVector3(3200, 6, 2400);
    rSceneBoxLayout native;
    ASSERT_TRUE(loadFrom(native, saved(source, true)));
    EXPECT_EQ(fieldDifference(native, source), "");
    EXPECT_FLOAT_EQ(native.mGridPoint0.x, -1600.0f);
    EXPECT_FLOAT_EQ(native.mGridPoint1.z, 2400.0f);
    ASSERT_EQ(native.getInfoNum(), 2u);
    // fieldDifference skips array entries, so the comparison of the two tables does not stand in
    // for comparing a record.
    EXPECT_EQ(fieldDifference(*native.getInfo(1), *source.getInfo(1)), "");

    // Positions matter because fieldDifference pairs the entries of two lists by their order, and
    // reports different lists when the names at one position disagree.
    ZePropertyList list;
    native.registerProperties(list);
    EXPECT_STREQ(list.at(0)->getName(), "mpLayoutInfoList");
    EXPECT_STREQ(list.at(1)->getName(), "mGridPoint0");
    EXPECT_STREQ(list.at(2)->getName(), "mGridPoint1");
}

TEST(LayoutPhysics, constraintTablesWriteThemselvesUnderTheBinaryClass) {
    rHavokConstraintLayoutXml source;
    ASSERT_TRUE(fillTable(source, 2));
    const std::string converted = saved(source, true);
    rHavokConstraintLayout binary;
    ASSERT_TRUE(loadFrom(binary, converted));
    // For this class the plain save gives the same bytes as the conversion, so a loaded binary
    // table can be written out again unchanged.
    EXPECT_EQ(saved(binary, false), converted);
    EXPECT_EQ(binary.getAttr(), 0x16u);
    EXPECT_EQ(source.getAttr(), 0x0Eu);
    u32 rootClass = 0;
    // The root class id follows a 16-byte start and a run of 4-byte words, whose number is in byte
    // 8. With 3 words, for example, it would be at 16 + 4 * 3 = 28.
    std::memcpy(&rootClass, converted.data() + 16 + 4 * u32(converted[8]), 4);
    EXPECT_EQ(rootClass, rHavokConstraintLayout::sClassRecord.getId()) << "the file names the binary class";

    ZePropertyList list;
    source.getInfo(0)->registerProperties(list);
    // From entry 26 on, the two lists alternate: reference k is at 26 + 2k and parent k at 27 +
    // 2k. The last parent, k = 7, is at 41, which makes 42 entries.
    EXPECT_STREQ(list.at(26)->getName(), "p->mReferenceList[0]");
    EXPECT_STREQ(list.at(27)->getName(), "p->mParentList[0]");
    EXPECT_STREQ(list.at(41)->getName(), "p->mParentList[7]");
    EXPECT_EQ(list.count(), 42u);
    EXPECT_EQ(binary.getInfo(1)->mReferenceList[7], source.getInfo(1)->mReferenceList[7]);
    EXPECT_EQ(binary.getInfo(1)->mParentList[0], source.getInfo(1)->mParentList[0]);
}

TEST(LayoutPhysics, vertexLayoutsAreXmlOnly) {
    rHavokVertexLayout points;
    EXPECT_STREQ(points.getExtension(), "hvl.xml");
    EXPECT_EQ(points.getAttr(), 0x06u);
    ASSERT_TRUE(points.resizeInfo(4));
    for (u32 i = 0; i < 4; ++i)
        points.getInfo(i)->mInfo.mSetPos = ZeVector4(f32(i), -f32(i) * 2, 100.0f + f32(i), 0.5f * f32(i));
    const std::string document = saved(points, false);
    EXPECT_NE(document.find("rHavokVertexLayout"), std::string::npos);
    rHavokVertexLayout reread;
    ASSERT_TRUE(loadFrom(reread, document));
    ASSERT_EQ(reread.getInfoNum(), 4u);
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(fieldDifference(*reread.getInfo(i), *points.getInfo(i)), "") << i;
    // For point 3, w is 0.5 * 3 = 1.5.
    EXPECT_FLOAT_EQ(reread.getInfo(3)->mInfo.mSetPos.w, 1.5f);
    // This stream accepts writes, so the false answer comes from the layout and not from the
    // stream.
    ZeMemoryStream out;
    EXPECT_FALSE(points.saveNative(out));
}

TEST(LayoutPhysics, vehicleDataStartsAsACarAndRoundTripsItsDocument) {
    rHavokVehicleData data;
    EXPECT_STREQ(data.getExtension(), "hvd.xml");
    EXPECT_EQ(data.getAttr(), 0u);
    EXPECT_FLOAT_EQ(data.mGravity.y, -9.8f);
    EXPECT_FLOAT_EQ(data.mMaxSpeedFullSteeringAngle, 31.208334f);
    EXPECT_FLOAT_EQ(data.mGearsRatio[1], 1.5f);
    EXPECT_FLOAT_EQ(data.mExtraGravityws.y, -5.0f);
    EXPECT_FALSE(data.mBalanceSystem);
    EXPECT_EQ(data.mWeight, 0.0f);
    // The expected first four wheels: the pair at z = 200 steers on axle 0, the pair at z = -200
    // takes the handbrake on axle 1.
    const struct {
        f32 mX, mZ;
        u8 mAxle;
        bool mSteers, mHandbrake;
    } car[4] = {{-100, 200, 0, true, false},
                {100, 200, 0, true, false},
                {-100, -200, 1, false, true},
                {100, -200, 1, false, true}};
    // A wheel made on its own, to compare with the wheels from index 4 up, which the vehicle
    // leaves at their defaults.
    const rHavokVehicleData::TireData plain;
    for (u32 i = 0; i < rHavokVehicleData::kTireNum; ++i) {
        const rHavokVehicleData::TireData& tire = *data.mpTireWk[i];
        SCOPED_TRACE(i);
        if (i < 4) {
            EXPECT_EQ(tire.hardpointCs.x, car[i].mX);
            EXPECT_EQ(tire.hardpointCs.y, 20.0f);
            EXPECT_EQ(tire.hardpointCs.z, car[i].mZ);
            EXPECT_EQ(tire.axle, car[i].mAxle);
            EXPECT_EQ(tire.doesWheelSteer, car[i].mSteers);
            EXPECT_EQ(tire.isConnectedToHandbrake, car[i].mHandbrake);
        } else {
            // The casts are needed because fieldDifference takes non-const references in order to
            // register the properties.
            EXPECT_EQ(fieldDifference(const_cast<rHavokVehicleData::TireData&>(tire),
                                      const_cast<rHavokVehicleData::TireData&>(plain)),
                      "");
        }
        EXPECT_FLOAT_EQ(tire.maxContactBodyAcceleration, 19.6f);
        EXPECT_EQ(tire.directionCs.y, -1.0f);
        EXPECT_EQ(tire.joint_no, 0u);
    }
    // A lone wheel has its hardpoint at zero, so the positions checked above are set by the
    // vehicle and not by the wheel's own defaults.
    EXPECT_EQ(plain.hardpointCs.x, 0.0f);

    // Gravity is written twice and read back once.
    data.mGravity = ZeVector3(0.5f, -12.0f, 0.25f);
    const std::string document = saved(data, false);
    EXPECT_EQ(countOf(document, "\"mGravity\""), 2u);
    // The blanks inside the brackets are part of the written name.
    EXPECT_EQ(countOf(document, "\"mGearsRatio[ 0 ]\""), 1u);
    rHavokVehicleData reread;
    ASSERT_TRUE(loadFrom(reread, document));
    EXPECT_FLOAT_EQ(reread.mGravity.y, -12.0f);
    EXPECT_FLOAT_EQ(reread.mGravity.z, 0.25f);

    // Every field changed, the wheels' too.
    rHavokVehicleData changed;
    fillEveryField(changed, 3);
    // The wheels are filled through their pointers, each from a seed of its own. Numbering starts
    // at 192 for the vehicle and at 640, 704 and so on for the wheels, so wheels read into the
    // wrong place would show.
    for (u32 i = 0; i < rHavokVehicleData::kTireNum; ++i)
        fillEveryField(*changed.mpTireWk[i], 10 + i);
    // Taken before the second load, to show that pointers to wheels stay valid when the vehicle is
    // loaded again.
    rHavokVehicleData::TireData* const wheels[2] = {reread.mpTireWk[0], reread.mpTireWk[9]};
    ASSERT_TRUE(loadFrom(reread, saved(changed, false)));
    EXPECT_EQ(fieldDifference(reread, changed), "");
    for (u32 i = 0; i < rHavokVehicleData::kTireNum; ++i)
        EXPECT_EQ(fieldDifference(*reread.mpTireWk[i], *changed.mpTireWk[i]), "") << i;
    EXPECT_EQ(reread.mpTireWk[0], wheels[0]) << "wheels are filled in place";
    EXPECT_EQ(reread.mpTireWk[9], wheels[1]);
}

TEST(LayoutSegments, recordsConvertAndCountTheirBoundResources) {
    rSoundSegXml never;
    ZeMemoryStream out;
    // A table that was never sized refuses to convert, while one sized to zero records is a valid
    // empty table.
    EXPECT_FALSE(never.saveNative(out));
    ASSERT_TRUE(never.resizeInfo(0));
    EXPECT_TRUE(never.saveNative(out));

    rSoundSegXml source;
    ASSERT_TRUE(fillTable(source, 2));
    // The second record has seed 2, so n is at least 128 and the upper half of the id at least
    // 130. An id cut to 32 bits on the way would not compare equal below.
    EXPECT_GT(source.getInfo(1)->mReverbFileId, u64(1) << 32);
    rSoundSeg native;
    ASSERT_TRUE(loadFrom(native, saved(source, true)));
    ASSERT_EQ(native.getInfoNum(), 2u);
    EXPECT_EQ(fieldDifference(*native.getInfo(1), *source.getInfo(1)), "");
    EXPECT_EQ(native.getInfo(1)->mReverbFileId, source.getInfo(1)->mReverbFileId);
    EXPECT_EQ(u32Field(*native.getInfo(0), "SUCCESS SHUTOUT VOLUME"), source.getInfo(0)->mShutoutVolume);

    // A document that cannot be read leaves no records.
    EXPECT_FALSE(loadFrom(source, "<class name=\"rSoundSeg\""));
    // The two records from before are dropped as well, and the table refuses to convert again,
    // like one that was never sized.
    EXPECT_EQ(source.getInfoNum(), 0u);
    EXPECT_EQ(source.getInfo(0), nullptr);
    EXPECT_FALSE(source.saveNative(out));

    // Bound resources: copied with their counts; each record lets its own go.
    auto* bank = new rCharParam;
    auto* curve = new rCharParam;
    {
        rSoundSeg::LayoutInfo bound;
        bound.mpBound[0] = bank;
        bound.mpBound[2] = curve;
        // Storing the plain pointers above counts nothing, so the references that the record
        // releases at its end are added by hand.
        bank->addRef();
        curve->addRef();
        ASSERT_TRUE(native.resizeInfo(2));
        native.setInfo(&bound, 1);
        EXPECT_EQ(native.getInfo(1)->mpBound[0], bank);
        // One reference each for the creator, the local record and record 1 of the table.
        EXPECT_EQ(bank->getRefCount(), 3);
        EXPECT_EQ(curve->getRefCount(), 3);
        native.setInfo(native.getInfo(1), 1);
        EXPECT_EQ(bank->getRefCount(), 3);
        // Unlike setInfo, which copies the bindings and counts them, assignData takes over only
        // the data.
        native.getInfo(0)->assignData(bound);
        EXPECT_EQ(native.getInfo(0)->mpBound[0], nullptr) << "the data copy leaves the bindings";
        native.unload();
        // Unloading destroys record 1 and its reference; the creator and the local record remain.
        EXPECT_EQ(bank->getRefCount(), 2);
    }
    // The local record has released its bindings at the end of the block, which leaves the
    // creator's reference. The counts are read before the releases below, since the last release
    // may end the object.
    EXPECT_EQ(bank->getRefCount(), 1);
    EXPECT_EQ(curve->getRefCount(), 1);
    bank->release();
    curve->release();
}

TEST(LayoutResources, theEmptyParameterClassLoadsNothing) {
    rCharParam param;
    EXPECT_STREQ(param.getExtension(), "");
    EXPECT_FALSE(loadFrom(param, "anything"));
    rCharaParamLayoutXml characters;
    ASSERT_TRUE(characters.resizeInfo(1));
    // A well-formed document of another class is refused too, so the answer does not depend on the
    // input being unreadable.
    EXPECT_FALSE(loadFrom(param, saved(characters, false)));
}
