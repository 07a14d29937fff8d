/*
 * Checks the kill number range, the property list, the unit factories and the radial blur of
 * sEffectVFR. The first test makes the system by itself. The second feeds it blur parameters as
 * raw records, built by blurRecord and handed over through vfrSpanOf. Its calls form one sequence
 * of request, update, move, cancel and move, and each expectation reads the state left by the
 * calls before it, so their order matters.
 */
#include "sEffectVFR.h"
#include "EffectSystemFixture.h"
#include "ZeProperty.h"
#include "uEffectVFR.h"

#include <memory>

namespace {

/// An effect-list unit record with the blur parameters at their offsets.
std::string blurRecord(u8 disable, u16 priority, f32 blurStart) {
    // Bytes that are not written stay zero. The full 112 bytes count: the second test cuts the
    // record to 111 and expects the update to refuse it.
    std::string record(112, '\0');
    record[48] = char(disable);
    record[49] = 2;
    std::memcpy(record.data() + 52, &priority, 2);
    std::memcpy(record.data() + 56, &blurStart, 4);
    return record;
}

// The string must outlive the use of the span. A temporary such as the substr result below lasts
// until the end of the full expression, which covers the call.
ZeByteSpan vfrSpanOf(const std::string& bytes) { return ZeByteSpan(bytes.data(), u32(bytes.size())); }

}  // namespace

TEST(EffectVFR, keepsItsKillRangeOrdered) {
    std::unique_ptr<sEffectVFR> effect(new sEffectVFR);
    EXPECT_EQ(sEffectVFR::spInstance, effect.get());
    EXPECT_EQ(effect->getRandomTable()[0], 0xE935AE79u);
    struct Step {
        bool mIsMin;
        u32 mValue;
        u32 mMin, mMax;
    };
    // Each bound drags the other along: minimum 10 gives 10 to 10, then maximum 3 pulls the
    // minimum down to 3. Zero and values above 65535 are ignored, so 70000 changes nothing while
    // 65535 is taken.
    const Step steps[] = {{true, 10, 10, 10},   {false, 3, 3, 3},         {true, 0, 3, 3},
                          {false, 70000, 3, 3}, {false, 65535, 3, 65535}, {true, 65536, 3, 65535}};
    for (const Step& s : steps) {
        if (s.mIsMin)
            effect->setKillNoMin(s.mValue);
        else
            effect->setKillNoMax(s.mValue);
        EXPECT_EQ(effect->getKillNoMin(), s.mMin) << s.mValue;
        EXPECT_EQ(effect->getKillNoMax(), s.mMax) << s.mValue;
    }
    effect->cleanup();
    EXPECT_EQ(effect->getKillNoMax(), 1u);

    ZePropertyList list;
    effect->registerProperties(list);
    const char* const names[] = {"Effect Control", "mKillNoMin", "mKillNoMax", "", "System Parameter"};
    const u16 flags[] = {6, 0x80, 0x80, 2, 6};
    for (u32 i = 0; i < std::size(names); ++i) {
        EXPECT_STREQ(list.at(i)->getName(), names[i]);
        EXPECT_EQ(list.at(i)->getFlags(), flags[i]) << names[i];
    }
    list.find("mKillNoMax")->setU32(9);
    EXPECT_EQ(effect->getKillNoMax(), 9u);
    std::unique_ptr<cUnit> made(effect->createEffectVFR());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getClassInfo(), &uEffectVFR::sClassRecord);
    std::unique_ptr<cUnit> made2D(effect->createEffect2D());
    ASSERT_NE(made2D, nullptr);
    EXPECT_STREQ(made2D->getClassInfo()->getName(), "uEffect2D");
    // The destructor has to clear the static pointer, as the next test makes a system of its own.
    effect.reset();
    EXPECT_EQ(sEffectVFR::spInstance, nullptr);
}

TEST_F(EffectSystemTest, recordsDriveTheVariableFrameRateBlur) {
    std::unique_ptr<sEffectVFR> effect(new sEffectVFR);
    sEffectBase::RadialBlurRequest& blur = effect->getRadialBlur();
    blur.setFilterClass(&uTestBlurFilter::sClassRecord);
    // The disabled record has the higher priority, 9 against 3, so its refusal cannot come from
    // being outranked.
    const std::string disabled = blurRecord(1, 9, 0.5f), record = blurRecord(0, 3, 0.5f);
    EXPECT_FALSE(effect->requestRadialBlur(vfrSpanOf(disabled), mpOwner, 1, 2));
    ASSERT_TRUE(effect->requestRadialBlur(vfrSpanOf(record), mpOwner, 1, 2));
    EXPECT_EQ(blur.mRequestPriority, 3u);
    EXPECT_FALSE(effect->updateRadialBlur(vfrSpanOf(disabled), mpOwner, 1, 2, {1, 1, 1}, 0.5f));
    EXPECT_FALSE(effect->cancelRadialBlur(vfrSpanOf(disabled), mpOwner, 1, 2));
    cUnit other;
    // A unit that did not make the request may not change it, so the blur start still reads 1.0
    // afterwards.
    EXPECT_FALSE(effect->updateRadialBlur(vfrSpanOf(record), &other, 1, 2, {1, 1, 1}, 0.5f));
    EXPECT_EQ(blur.mBlurStart, 1.0f);
    EXPECT_FALSE(effect->updateRadialBlur(vfrSpanOf(record.substr(0, 111)), mpOwner, 1, 2, {1, 1, 1}, 0.5f));
    ASSERT_TRUE(effect->updateRadialBlur(vfrSpanOf(record), mpOwner, 1, 2, {1, 1, 1}, 0.5f));
    EXPECT_EQ(blur.mBlurStart, 0.5f);
    EXPECT_EQ(blur.mFilterPass, 2u);
    EXPECT_EQ(blur.mStrength, 0.5f);
    auto* filter = static_cast<uTestBlurFilter*>(blur.mpFilter);
    ASSERT_NE(filter, nullptr);
    filter->setState(cUnit::StateAlive);
    effect->move();
    EXPECT_EQ(filter->mBlurStart, 0.5f);
    EXPECT_TRUE(effect->cancelRadialBlur(vfrSpanOf(record), mpOwner, 1, 2));
    // Cancelling succeeds at once, but the filter's kill request is looked for after one more
    // move.
    effect->move();
    EXPECT_EQ(filter->getState(), u32(cUnit::StateKillRequested));
}
