/*
 * Tests the effect system singleton: its random tables, the force vector, the shared scratch
 * buffer, the published properties, the volume setting in the configuration file and the radial
 * blur request. The plain tests create an sEffect of their own, and sEffect::spInstance follows
 * the life of that object. The blur tests share one pattern: an owner makes a request under two
 * keys, parameters may be fed in from an element block, and effect->move() then carries the
 * request over to a filter unit. What the filter holds is therefore checked after a move.
 */
#include "sEffect.h"
#include "EffectSystemFixture.h"
#include "ZeProperty.h"
#include "ZeRegistry.h"
#include "ZeTestFolder.h"
#include "sApp.h"

#include <fstream>
#include <memory>
#include <sstream>

namespace {

// Creating the object sets sEffect::spInstance and destroying it clears the pointer, so a test
// controls the singleton through this unique_ptr.
std::unique_ptr<sEffect> makeEffect() { return std::unique_ptr<sEffect>(new sEffect); }

/// An element type 11 block with the blur parameters at their offsets.
std::string blurBlock(u8 pass, u16 fade, u16 filterPriority, const f32 (&floats)[8], const u8 (&bytes)[4],
                      f32 threshold, const ZeVector4& color) {
    // The fields from 0xc8 on lie without gaps, and the 16-byte colour at 0xf0 ends exactly at
    // byte 256. A block one byte shorter therefore cuts into the colour.
    std::string block(256, '\0');
    auto put = [&](u32 at, const void* value, size_t size) { std::memcpy(block.data() + at, value, size); };
    put(0xc1, &pass, 1);
    put(0xc2, &fade, 2);
    put(0xc6, &filterPriority, 2);
    put(0xc8, floats, 32);
    put(0xe8, bytes, 4);
    put(0xec, &threshold, 4);
    put(0xf0, &color, 16);
    return block;
}

// Hands over the string's own storage, so the string has to live through the call. A temporary
// such as a substr result does, as it lasts until the end of the full expression.
ZeByteSpan spanOf(const std::string& bytes) { return ZeByteSpan(bytes.data(), u32(bytes.size())); }

}  // namespace

TEST(EffectSystem, buildsTheFixedRandomTablesAndReseedsTheEventGenerator) {
    auto first = makeEffect();
    EXPECT_EQ(sEffect::spInstance, first.get());
    const u32* table = first->getRandomTable();
    const f32* rates = first->getRandomRateTable();
    EXPECT_EQ(table[0], 0xE935AE79u);
    EXPECT_EQ(table[1], 0x5766EB6Du);
    EXPECT_EQ(table[2], 0x610CAC54u);
    EXPECT_EQ(table[4095], 0x7E9CB72Eu);
    // The rates are not the integers of the other table divided by 2^32: that would give about
    // 0.911 for entry 0.
    EXPECT_NEAR(rates[0], 0.12000209f, 1e-7f);
    EXPECT_NEAR(rates[1], 0.98657036f, 1e-7f);
    EXPECT_NEAR(rates[2], 0.72238499f, 1e-7f);
    EXPECT_NEAR(rates[4095], 0.51634240f, 1e-7f);
    EXPECT_EQ(first->getEventRandomSeed(), sEffectBase::kRandomSeed);
    // Copied out before the reset, because the table belongs to the instance about to be
    // destroyed.
    const std::vector<u32> kept(table, table + sEffectBase::kRandomNum);
    first.reset();
    EXPECT_EQ(sEffect::spInstance, nullptr);
    auto second = makeEffect();
    EXPECT_EQ(std::vector<u32>(second->getRandomTable(), second->getRandomTable() + sEffectBase::kRandomNum),
              kept);

    u32 draws[2][3];
    for (auto& run : draws) {
        // Seeding again before each run has to restart the sequence, so both runs draw the same
        // three numbers.
        second->setEventRandomSeed(77);
        for (u32& draw : run)
            draw = second->getEventRandom().next();
    }
    EXPECT_EQ(std::vector<u32>(draws[0], draws[0] + 3), std::vector<u32>(draws[1], draws[1] + 3));
    // The general generator is the global one and is separate from the event generator seeded
    // above.
    EXPECT_EQ(&second->getRandom(), &gZeRandom);
}

TEST(EffectSystem, setsTheForceAndCutsTheScratchBuffer) {
    auto effect = makeEffect();
    effect->setForceVec({0, 3, 4});
    // (0, 3, 4) splits into power 5 and direction (0, 0.6, 0.8).
    EXPECT_FLOAT_EQ(effect->getForcePower(), 5.0f);
    EXPECT_FLOAT_EQ(effect->getForceDir().z, 0.8f);
    effect->setForceVec({0, 0, 0});
    EXPECT_EQ(effect->getForcePower(), 0.0f);
    // A zero vector has no direction, so the last one is kept. Setting the power to 2 afterwards
    // then brings the vector back as 2 * 0.6 = 1.2 in y.
    EXPECT_FLOAT_EQ(effect->getForceDir().y, 0.6f);
    effect->setForcePower(2.0f);
    EXPECT_FLOAT_EQ(effect->getForceVec().y, 1.2f);
    effect->setForceDir({0, 0, 3});
    // setForceDir stores the vector without normalising it, so with power 2 the force becomes (0,
    // 0, 6) and is longer than the power says.
    EXPECT_EQ(effect->getForceDir(), ZeVector3(0, 0, 3));
    EXPECT_EQ(effect->getForceVec(), ZeVector3(0, 0, 6));
    effect->move();
    effect->cleanup();
    EXPECT_EQ(effect->getFrameCount(), 0u);
    EXPECT_EQ(effect->getForceDir(), ZeVector3(0, 0, 1));

    u8* base = effect->getWorkSlice(0, 1);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(base) % 32, 0u);
    // The buffer is cut into eight slices of 32768 bytes, numbered 0 to 7; slice 3 starts at 3 *
    // 32768 = 98304.
    EXPECT_EQ(effect->getWorkSlice(3, 32768), base + 98304);
    EXPECT_EQ(effect->getWorkSlice(7, 32768), base + 7 * 32768);
    // One byte more than a slice, no bytes at all, and an index just outside either end are
    // refused with null.
    for (const auto& [index, size] : {std::pair<s32, u32>{3, 32769}, {3, 0}, {-1, 16}, {8, 16}})
        EXPECT_EQ(effect->getWorkSlice(index, size), nullptr) << index << " " << size;
    EXPECT_EQ(effect->getCollisionFilterA(), 0xFFFFFFFFu);
    EXPECT_EQ(effect->getCollisionFilter()[1], effect->getCollisionFilterB());
    EXPECT_EQ(effect->getBaseFps(), 60.0f);
}

TEST(EffectSystem, publishesItsPropertiesInOrder) {
    auto effect = makeEffect();
    ZePropertyList list;
    effect->registerProperties(list);
    using P = ZeProperty;
    const struct {
        const char* mName;
        u16 mType;
        u16 mFlags;
    } expected[] = {{"System Parameter", P::TypeGroup, 6},
                    {"EventRandomSeed", P::TypeU32, 0x80},
                    {"mOcclusionParticleTrans", P::TypeBool, 0x80},
                    {"mTempBuffSize", P::TypeU32, 3},
                    {"", P::TypeGroupEnd, 2},
                    {"Force Parameter", P::TypeGroup, 6},
                    {"mForceVec", P::TypeVector3, 0x80},
                    {"mForceDir", P::TypeVector3, 0x80},
                    {"mForcePower", P::TypeF32, 0x80},
                    {"", P::TypeGroupEnd, 2}};
    ASSERT_EQ(list.count(), std::size(expected));
    for (u32 i = 0; i < list.count(); ++i) {
        EXPECT_STREQ(list.at(i)->getName(), expected[i].mName) << i;
        EXPECT_EQ(list.at(i)->getType(), expected[i].mType) << i;
        EXPECT_EQ(list.at(i)->getFlags(), expected[i].mFlags) << i;
    }
    // Writing through the list acts on the object itself. The new power also updates the vector,
    // along the starting direction (0, 0, 1).
    list.find("EventRandomSeed")->setU32(5);
    EXPECT_EQ(effect->getEventRandomSeed(), 5u);
    list.find("mForcePower")->setF32(3.0f);
    EXPECT_FLOAT_EQ(effect->getForceVec().z, 3.0f);
}

TEST(EffectSystem, effectVolumeRoundTripsThroughTheSettingsFile) {
    ZeTestFolder folder;
    // gZeRegistry is global, so the path is remembered here and put back at the end for the tests
    // that follow.
    const std::string previous = gZeRegistry.getPath();
    gZeRegistry.setPath(ZeRegistry::KindPath, folder.file("config.ini").c_str());
    // The stream is a temporary that closes at the end of the statement, so the text is in the
    // file before the registry reads it.
    std::ofstream(folder.file("config.ini"), std::ios::binary) << "[GRAPHICS]\r\nEffectVolume=LOW\r\n";
    auto effect = makeEffect();
    {
        sApp app;
        // The new object is built before reset destroys the old one. readItems then passes the LOW
        // of the file on to the effect system.
        effect.reset(new sEffect);
        app.readItems();
        EXPECT_TRUE(effect->isEffectVolumeLow());
        EXPECT_EQ(effect->getEffectVolume(), 0u);
        // 0 is the low volume; 7 is not low and is written as HIGH.
        effect->setEffectVolume(7);
        EXPECT_FALSE(effect->isEffectVolumeLow());
    }
    std::stringstream written;
    // Read after the scope of sApp has ended, when the changed setting must have reached the file.
    written << std::ifstream(folder.file("config.ini"), std::ios::binary).rdbuf();
    EXPECT_NE(written.str().find("EffectVolume=HIGH"), std::string::npos) << written.str();
    gZeRegistry.setPath(ZeRegistry::KindPath, previous.c_str());
}

TEST_F(EffectSystemTest, blurRequestsFollowPriorityKeysAndTheOwnersLife) {
    auto effect = makeEffect();
    sEffectBase::RadialBlurRequest& blur = effect->getRadialBlur();
    blur.setFilterClass(&uTestBlurFilter::sClassRecord);
    auto* other = new cUnit;
    mpUnits->addUnit(0, other);
    EXPECT_TRUE(effect->requestRadialBlur(other, 1, 2, 5));
    // The last argument is the priority. An equal one takes the request over from the current
    // owner, while the 4 that follows is lower than 5 and is refused.
    EXPECT_TRUE(effect->requestRadialBlur(mpOwner, 3, 4, 5));
    EXPECT_FALSE(effect->requestRadialBlur(other, 1, 2, 4));
    EXPECT_EQ(blur.mpOwner, mpOwner);
    auto* filter = static_cast<uTestBlurFilter*>(blur.mpFilter);
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->getMoveLine(), 1u);  // after the first owner's line
    EXPECT_EQ(filter->mMode, 1u);
    // Cancelling needs the owner and both keys to match; 9 instead of 4 leaves the request
    // standing.
    EXPECT_FALSE(effect->cancelRadialBlur(mpOwner, 3, 9));
    EXPECT_EQ(blur.mpOwner, mpOwner);

    // The filter is shown while its owner is; it takes the request's values each frame.
    filter->setState(cUnit::StateAlive);
    effect->move();
    EXPECT_TRUE(filter->getAttr() & cUnit::AttrTrans);
    EXPECT_EQ(filter->mPriority, 0x1004u);

    // The owner dies: the request is forgotten and the filter killed; a new request makes a new filter.
    mpOwner->kill();
    effect->move();
    EXPECT_EQ(blur.mpOwner, nullptr);
    EXPECT_EQ(blur.mpFilter, nullptr);
    EXPECT_EQ(filter->getState(), u32(cUnit::StateKillRequested));
    mpOwner->setState(cUnit::StateAlive);
    // Priority 1 would lose against the earlier 5, so its success shows that nothing of the old
    // request is left.
    EXPECT_TRUE(effect->requestRadialBlur(mpOwner, 3, 4, 1));
    ASSERT_NE(blur.mpFilter, nullptr);
    // The old filter was asked to die but still exists, so comparing the two addresses means
    // something.
    EXPECT_NE(blur.mpFilter, filter);
    // The new filter goes one line after its owner again, here mpOwner.
    EXPECT_EQ(blur.mpFilter->getMoveLine(), 5u);
    EXPECT_TRUE(effect->cancelRadialBlur(mpOwner, 3, 4));
}

TEST_F(EffectSystemTest, blurUpdatesFadeTheColourAndKeepTheRangesOrdered) {
    auto effect = makeEffect();
    sEffectBase::RadialBlurRequest& blur = effect->getRadialBlur();
    blur.setFilterClass(&uTestBlurFilter::sClassRecord);
    ASSERT_TRUE(effect->requestRadialBlur(mpOwner, 1, 0, 0));
    auto* filter = static_cast<uTestBlurFilter*>(blur.mpFilter);
    filter->setState(cUnit::StateAlive);
    // Index 1 is the blur width, 2 and 3 are the Z range, 6 and 7 the H range. The start of -5 and
    // the H end below its start are there to be corrected.
    const f32 floats[8] = {0.9f, -0.1f, -5.0f, 20.0f, 0.25f, 0.75f, 0.5f, 0.1f};
    const u8 bytes[4] = {4, 3, 0, 8};
    const std::string block = blurBlock(3, 7, 0x77, floats, bytes, 0.6f, {2.0f, 1.0f, 0.5f, 1.0f});
    // Both refused calls come first: a first key of 2 that does not match, then a block of 255
    // bytes.
    EXPECT_FALSE(effect->updateRadialBlur(mpOwner, 2, 0, {1, 2, 3}, 0.5f, spanOf(block)));
    EXPECT_FALSE(effect->updateRadialBlur(mpOwner, 1, 0, {1, 2, 3}, 0.5f, spanOf(block.substr(0, 255))));
    ASSERT_TRUE(effect->updateRadialBlur(mpOwner, 1, 0, {1, 2, 3}, 0.5f, spanOf(block)));
    effect->move();
    // Half strength is not a plain halfway mix with 1 in each channel: a y of 1 would then stay 1,
    // but it rises to 1.125. Alpha and the width are simply halved.
    EXPECT_FLOAT_EQ(filter->mColor.x, 1.5f);
    EXPECT_FLOAT_EQ(filter->mColor.y, 1.125f);
    EXPECT_FLOAT_EQ(filter->mColor.z, 0.9375f);
    EXPECT_FLOAT_EQ(filter->mColor.w, 0.5f);
    EXPECT_FLOAT_EQ(filter->mBlurWidth, -0.05f);
    EXPECT_EQ(filter->mPass, 3u);
    EXPECT_EQ(filter->mPriority, 0x77u);
    EXPECT_EQ(filter->mWPos, ZeVector3(1, 2, 3));
    EXPECT_EQ(filter->mSamples, 8u);
    EXPECT_EQ(filter->mSrcBlend, 4u);
    EXPECT_FLOAT_EQ(filter->mBrightThreshold, 0.6f);
    // A negative start is raised to 0. For H, the end of 0.1 lies below the start of 0.5 and is
    // moved to 0.5 + 0.0001.
    EXPECT_EQ(filter->mStartZ, 0.0f);
    EXPECT_EQ(filter->mEndZ, 20.0f);
    EXPECT_FLOAT_EQ(filter->mStartH, 0.5f);
    EXPECT_FLOAT_EQ(filter->mEndH, 0.5001f);
    EXPECT_EQ(blur.mFilterMask, 0x00FFFFFFu);

    // A start beyond the end: the end follows it with the gap.
    blur.mStartZ = 50.0f;
    blur.mEndZ = 40.0f;
    effect->move();
    // The start is limited first, against the end still in the filter: 50 is cut to 20 - 0.0001.
    // The end is set second and may be the full 40, so the range moves over more than one frame.
    EXPECT_EQ(filter->mStartZ, 20.0f - 0.0001f);
    EXPECT_FLOAT_EQ(filter->mEndZ, 40.0f);
    // With the filter's end far away, the start is no longer limited and reaches 50. The requested
    // end of 40 then lies below it and becomes 50.0001.
    filter->mEndZ = 10000.0f;
    effect->move();
    EXPECT_EQ(filter->mStartZ, 50.0f);
    EXPECT_FLOAT_EQ(filter->mEndZ, 50.0001f);

    // Full strength copies colour and width as they are.
    blur.mStrength = 1.0f;
    effect->move();
    EXPECT_FLOAT_EQ(filter->mColor.x, 2.0f);
    EXPECT_FLOAT_EQ(filter->mBlurWidth, -0.1f);
}

TEST_F(EffectSystemTest, aBlurRequestWithoutAFilterClassIsRecordedAndAnswersFalse) {
    auto effect = makeEffect();
    // False here means that no filter could be made. The owner is still recorded, and the next
    // move drops the request.
    EXPECT_FALSE(effect->requestRadialBlur(mpOwner, 1, 2, 3));
    EXPECT_EQ(effect->getRadialBlur().mpOwner, mpOwner);
    effect->move();
    EXPECT_EQ(effect->getRadialBlur().mpOwner, nullptr);
}
