/*
 * Pins down which properties a mech publishes and proves that their values survive being saved and
 * loaded. The first test compares the list built by registerProperties, entry by entry, with a
 * fixed table, so order, types, flags and array sizes are all part of the contract. The second
 * writes one mech through ZeSerializer as XML and as binary and loads each result into a fresh
 * mech.
 */
#include "MechTestSupport.h"
#include "ZeMemoryStream.h"
#include "ZeProperty.h"
#include "ZeSerializer.h"

#include <cstring>

namespace {

using P = ZeProperty;

// Returns the first exact match. A missing name gives count(), which is one past the last index
// and must not be passed to at().
u32 indexOf(const ZePropertyList& list, const char* name) {
    for (u32 i = 0; i < list.count(); ++i) {
        if (std::strcmp(list.at(i)->getName(), name) == 0)
            return i;
    }
    return list.count();
}

TEST_F(MechTest, PublishedPagesOfTheBase) {
    auto m = mech();
    ZePropertyList list;
    m->registerProperties(list);
    ZePropertyList fighter;
    // The qualified call runs uFighter's version on the same object, which gives the number of
    // entries that must come before the mech's own.
    m->uFighter::registerProperties(fighter);
    const u32 first = indexOf(list, "Rigant");
    ASSERT_EQ(first, fighter.count());
    struct Row {
        const char* mName;
        u16 mType;
        u16 mFlags;
        u32 mCount;
    };
    // The outer pages carry the section flag as well; the nested Param pages have the no-write
    // flag alone. Begin and end rows pair up like brackets, so mResMan belongs to the outer page.
    constexpr u16 kPage = P::FlagNoWrite | P::FlagSection;
    const Row rows[] = {
        {"Rigant", P::TypePageBegin, kPage, 0},
        {"Rigant Param", P::TypePageBegin, P::FlagNoWrite, 0},
        {"mAreaGroupOrg", P::TypeS8, 0, 0},
        {"mIsHovering", P::TypeBool, 0, 0},
        {"mIsHoveringEndReq", P::TypeBool, 0, 0},
        {"mIsHoveringEnd", P::TypeBool, 0, 0},
        {"mIsHoverEndReq", P::TypeBool, 0, 0},
        {"mIsHoverEnd", P::TypeBool, 0, 0},
        {"mIsNotPuppet", P::TypeBool, 0, 0},
        {"mIsMovePartsBreak", P::TypeBool, 0, 0},
        {"mIsJumpPartsBreak", P::TypeBool, 0, 0},
        {"mIsDurabilityPartsBreak", P::TypeBool, 0, 0},
        {"mIsBreakReq", P::TypeBool, 0, 0},
        {"mIsEjectSuccess", P::TypeBool, 0, 0},
        {"mIsDamageSynchroEffect", P::TypeBool, 0, 0},
        {"mIsEngineSe", P::TypeBool, P::FlagArray, 3},
        {"mIsNowHover", P::TypeBool, 0, 0},
        {"mRingCnt", P::TypeF32, 0, 0},
        {"mRingInc", P::TypeF32, 0, 0},
        {"mHoverAcc", P::TypeF32, 0, 0},
        {"mRideCheckRange", P::TypeF32, P::FlagArray, 8},
        {"mAfterGlowBlendRate", P::TypeF32, P::FlagArray, 2},
        {"mAfterGlowBlendTimer", P::TypeF32, P::FlagArray, 2},
        {"", P::TypePageEnd, P::FlagNoWrite, 0},
        {"mResMan", P::TypeClass, 0, 0},
        {"", P::TypePageEnd, P::FlagNoWrite, 0},
        {"RgFE State", P::TypePageBegin, kPage, 0},
        {"RgFE Param", P::TypePageBegin, P::FlagNoWrite, 0},
        {"", P::TypePageEnd, P::FlagNoWrite, 0},
        {"mResMan", P::TypeClass, 0, 0},
        {"", P::TypePageEnd, P::FlagNoWrite, 0},
    };
    // Asserted before the loop, because a shorter list would make at() run past its end. Equality
    // also shows that nothing follows the last page.
    ASSERT_EQ(list.count(), first + sizeof(rows) / sizeof(rows[0]));
    for (u32 i = 0; i < sizeof(rows) / sizeof(rows[0]); ++i) {
        const P& entry = *list.at(first + i);
        SCOPED_TRACE(rows[i].mName);
        EXPECT_STREQ(entry.getName(), rows[i].mName);
        EXPECT_EQ(entry.getType(), rows[i].mType);
        EXPECT_EQ(entry.getFlags(), rows[i].mFlags);
        // A zero in the table means that the count is not compared, not that it has to be zero.
        if (rows[i].mCount) {
            EXPECT_EQ(entry.getCount(), rows[i].mCount);
        }
    }
    // Row 24, counted from 0, is the first mResMan. Its address is taken without an object, so it
    // is one static member shared by the mechs.
    EXPECT_EQ(list.at(first + 24)->getObject(), &uRigant::mResMan);
}

std::string save(ZeObject& object, bool xml) {
    ZeMemoryStream stream;
    ZeSerializer serializer;
    EXPECT_TRUE(xml ? serializer.saveXml(stream, "Mech", &object) : serializer.saveBinary(stream, 1, &object))
        << serializer.getError();
    // The length comes from tell() because binary data may hold zero bytes. The bytes are copied
    // out before the local stream is destroyed.
    return std::string(reinterpret_cast<const char*>(stream.getBuffer()), stream.tell());
}

TEST_F(MechTest, PublishedValuesSurviveBothDocumentForms) {
    auto original = mech();
    original->mAreaGroupOrg = 7;
    original->mIsHoverEnd = original->mIsBreakReq = original->mIsDamageSynchroEffect = true;
    // The last element of the array is set, here and in mRideCheckRange, so a transfer that
    // stopped early would show.
    original->mIsEngineSe[2] = true;
    original->mRingCnt = 12.5f;
    original->mHoverAcc = 3.0f;
    original->mRideCheckRange[7] = 45.0f;
    original->mAfterGlowBlendRate[1] = 0.25f;
    original->mAfterGlowBlendTimer[0] = 0.5f;
    for (bool xml : {true, false}) {
        SCOPED_TRACE(xml ? "xml" : "binary");
        std::string bytes = save(*original, xml);
        auto copy = mech();
        ZeMemoryStream stream(bytes.data(), u32(bytes.size()), ZeMemoryStream::AccessRead);
        ZeSerializer serializer;
        // The loader must hand back the very object it was given: it fills the copy in place, and
        // the unique_ptr remains the owner.
        ASSERT_EQ(xml ? serializer.loadXml(stream, "Mech", copy.get())
                      : serializer.loadBinary(stream, 1, copy.get()),
                  copy.get())
            << serializer.getError();
        EXPECT_EQ(copy->mAreaGroupOrg, 7);
        EXPECT_TRUE(copy->mIsHoverEnd && copy->mIsBreakReq && copy->mIsDamageSynchroEffect);
        // This flag was left unset in the original, which catches a load that turns every bool on.
        EXPECT_FALSE(copy->mIsHovering);
        EXPECT_TRUE(copy->mIsEngineSe[2]);
        EXPECT_FLOAT_EQ(copy->mRingCnt, 12.5f);
        EXPECT_FLOAT_EQ(copy->mHoverAcc, 3.0f);
        EXPECT_FLOAT_EQ(copy->mRideCheckRange[7], 45.0f);
        EXPECT_FLOAT_EQ(copy->mAfterGlowBlendRate[1], 0.25f);
        EXPECT_FLOAT_EQ(copy->mAfterGlowBlendTimer[0], 0.5f);
    }
}

}  // namespace
