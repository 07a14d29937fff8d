/*
 * Checks which voices a character's motion word starts through playJointSounds, and where. The
 * fixture gives one character two request banks and a list of sound ids; frame() sets the word,
 * plays it, runs an update and returns the voices as sorted tuples. Only a word that differs from
 * the previous one sounds, so successive frame() calls depend on each other. Magma and water then
 * add or replace sounds according to the character's group and id.
 */
#include "GameAreaSupport.h"
#include "VelderSoundFixture.h"
#include "ZeMemory.h"
#include "cResMan.h"
#include "rSoundRequest.h"
#include "sAreaManager.h"
#include "sSoundNVoice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <tuple>

namespace {

using Voice = sSoundN::Voice;

/// A character with joints 0 to 3 at (10, 20 + 100 j, 30) that holds back the sounds of one joint.
class JointedCharacter : public uCharacter {
public:
    JointedCharacter() {
        mpJoint = static_cast<Joint*>(zeAlloc(ZeHeapSlot::Unit, sizeof(Joint) * kJointNum, 32));
        for (u32 j = 0; j < kJointNum; ++j) {
            new (&mpJoint[j]) Joint();
            mpJoint[j].mNo = u8(j);
            mpJoint[j].mWorldMat.setRow(3, ZeVector3(10.0f, 20.0f + 100.0f * f32(j), 30.0f), 1.0f);
        }
        mJointNum = kJointNum;
        for (u32 i = 0; i < 256; ++i)
            mMap[i] = i < kJointNum ? u8(i) : kNoJoint;
        mpJointMap = mMap;
    }
    bool isJointSoundAllowed(u32 jointNo) const override { return jointNo != mBlocked; }

    // 0xFF matches none of the joints 0 to 3, so nothing is held back by default.
    u32 mBlocked = 0xFF;

private:
    static constexpr u32 kJointNum = 4;
    u8 mMap[256];
};

std::vector<TestRequest> numbered(u16 count) {
    std::vector<TestRequest> requests;
    for (u16 n = 0; n < count; ++n)
        requests.push_back({n});
    return requests;
}

/// (request, number, y of the position) of a voice.
using Play = std::tuple<const cResource*, s32, s32>;

// The order of the live voices is not part of the check, so both sides are sorted. Requests
// compare by address, which gives the same order on both.
std::vector<Play> sorted(std::vector<Play> plays) {
    std::sort(plays.begin(), plays.end());
    return plays;
}

class VelderSoundJointTest : public VelderSoundTest {
protected:
    void SetUp() override {
        VelderSoundTest::SetUp();
        mUnit = std::make_unique<JointedCharacter>();
        mpBank0 = writeRequest("JNT\\BANK0", numbered(26));
        mpBank3 = writeRequest("JNT\\BANK3", numbered(26));
        ASSERT_TRUE(mResMan.create(0));
        ASSERT_TRUE(mResMan.setSe("JNT\\BANK0", 0));
        ASSERT_TRUE(mResMan.setSe("JNT\\BANK3", 3));
        mUnit->mpResMan = &mResMan;
        mUnit->mpMotionSoundId = mIds.data();
        mUnit->mGroup = 3;
    }
    void TearDown() override {
        mResMan.release();
        setStageWater(false);
        mUnit.reset();
        VelderSoundTest::TearDown();
    }
    /// One motion frame with `bits`, then the voices it started.
    std::vector<Play> frame(u32 bits) {
        mUnit->mMotSeqBits = bits;
        mpSound->playJointSounds(mUnit.get());
        // Remembering the word after playing makes the next call with the same bits count as
        // unchanged.
        mUnit->mMotSeqBitsOld = bits;
        frames(1);
        std::vector<Play> out;
        for (const Voice* voice : liveVoices())
            out.push_back({voice->mpRequest, voice->mRequestNo, s32(std::lround(voice->mPosition.y))});
        mpSound->stopAllSe();
        frames(1);
        return sorted(out);
    }

    cResMan mResMan;
    std::unique_ptr<JointedCharacter> mUnit;  // made and deleted while the main object's heaps exist
    // Bit 16 + n of the motion word picks entry n: 0x20000 is bit 17, entry 1, id 10, which the
    // table turns into number 20.
    std::array<u16, 16> mIds = {3, 10, 6200, 97, 15};
    rSoundRequest* mpBank0 = nullptr;
    rSoundRequest* mpBank3 = nullptr;
};

TEST_F(VelderSoundJointTest, tableRowsGiveBankNumberJointAndLevel) {
    struct Row {
        u32 mId;
        u8 mA, mB, mC;
    };
    // An id is not the request number, which is mB: id 9 gives 10 and id 10 gives 20. The mA of
    // 0xA0 for id 15 plays from bank 0 at level 1.0, and 0x03 for id 97 from bank 3 at level 0.0.
    const Row rows[] = {{0, 0xA0, 0, 0},   {8, 0xA0, 8, 0}, {9, 0xA0, 10, 0},    {10, 0xA0, 20, 0},
                        {15, 0xA0, 25, 0}, {16, 0, 0, 0},   {97, 0x03, 8, 0xC0}, {6190, 0, 190, 0},
                        {6199, 0, 199, 0}, {6200, 0, 0, 0}};
    for (const Row& row : rows) {
        const sVelderSound::JointSound entry = sVelderSound::getJointSound(row.mId);
        EXPECT_EQ(std::make_tuple(entry.mA, entry.mB, entry.mC), std::make_tuple(row.mA, row.mB, row.mC))
            << row.mId;
    }
}

TEST_F(VelderSoundJointTest, aChangedWordSoundsEverySetBitAtItsJoint) {
    EXPECT_EQ(frame(0x10000), (std::vector<Play>{{mpBank0, 3, 20}}));
    EXPECT_EQ(frame(0x10000), std::vector<Play>{}) << "the same word again";
    // Bit 16 was already set, yet number 3 sounds again: a change of the word replays the bits
    // that stayed set too.
    EXPECT_EQ(frame(0x30000), sorted({{mpBank0, 3, 20}, {mpBank0, 20, 20}}));
    EXPECT_EQ(frame(0x40000), std::vector<Play>{}) << "id 6200";
    EXPECT_EQ(frame(0), std::vector<Play>{});

    // Id 97: bank 3 at joint 0's position with level 0.0; id 15 at level 1.0, attached.
    mUnit->mMotSeqBits = 0x80000 | 0x100000;
    // frame() would stop the voices before returning, and the checks here need their fields.
    mpSound->playJointSounds(mUnit.get());
    frames(1);
    u32 checked = 0;
    for (const Voice* voice : liveVoices()) {
        if (voice->mpRequest == mpBank3) {
            EXPECT_EQ(voice->mRequestNo, 8);
            EXPECT_FLOAT_EQ(voice->mDopplerScaler, 0.0f);
            ++checked;
        } else {
            EXPECT_EQ(voice->mRequestNo, 25);
            EXPECT_FLOAT_EQ(voice->mDopplerScaler, 1.0f);
            ++checked;
        }
        EXPECT_EQ(voice->mpOwner, mUnit.get());
    }
    // Without the count an empty list of voices would pass.
    EXPECT_EQ(checked, 2u);
    mpSound->stopAllSe();

    // A joint the character holds back, or no resource set: silence.
    mUnit->mMotSeqBitsOld = 0;
    mUnit->mBlocked = 0;
    EXPECT_EQ(frame(0x10000), std::vector<Play>{}) << "joint 0 held back";
    mUnit->mBlocked = 0xFF;
    mUnit->mpResMan = nullptr;
    // A different bit makes the word change, so the silence comes from the missing resource set
    // and not from a repeated word.
    EXPECT_EQ(frame(0x20000), std::vector<Play>{}) << "no resource set";
}

TEST_F(VelderSoundJointTest, magmaAndWaterAddTheirSounds) {
    rSoundRequest* magma = writeRequest("MT\\MT_MAGMA\\MT_MAGMA", numbered(9));
    rSoundRequest* water = writeRequest("EF\\EF_WATER\\EF_WATER", numbered(64));
    mUnit->mUCharFlag0 = 0x2000;
    mUnit->mGroup = 1;
    EXPECT_EQ(frame(0x10000), (std::vector<Play>{{magma, 8, 20}})) << "a human only sizzles";
    mUnit->mGroup = 2;
    EXPECT_EQ(frame(0x30000), sorted({{mpBank0, 3, 20}, {mpBank0, 20, 20}, {magma, 8, 20}, {magma, 8, 20}}))
        << "a mech sizzles and sounds";
    mUnit->mUCharFlag0 = 0;

    // A mech with id 6 casts from 150 above its feet (y 0): water at 140 crosses, at 160 it does not.
    sAreaManager* areas = sAreaManager::getInstance();
    ASSERT_NE(areas, nullptr);
    ASSERT_TRUE(enterGameArea(*areas));
    setStageWater(true, 140.0f);
    mUnit->mId = 6;
    // For a mech the heights are the water level plus 50, minus 20 and plus 30: 140 gives 190, 120
    // and 170.
    EXPECT_EQ(frame(0x10000),
              sorted({{mpBank0, 3, 20}, {water, 10, 190}, {water, 12, 120}, {water, 63, 170}}));
    setStageWater(true, 160.0f);
    // Without a crossing only number 12 is added, at the joint's own height of 20 and not 20 below
    // the surface.
    EXPECT_EQ(frame(0x20000), sorted({{mpBank0, 20, 20}, {water, 12, 20}})) << "joint under water";
    mUnit->mId = 0;
    EXPECT_EQ(frame(0x10000),
              sorted({{mpBank0, 3, 20}, {water, 10, 210}, {water, 12, 140}, {water, 63, 190}}))
        << "id 0 casts from 450";
    // Other characters: from 170, numbers 61, 0 and 2.
    mUnit->mGroup = 3;
    setStageWater(true, 80.0f);
    // Here the offsets are 40, -30 and 20, so water at 80 gives 120, 50 and 100 for numbers 0, 2
    // and 61.
    EXPECT_EQ(frame(0x20000), sorted({{mpBank0, 20, 20}, {water, 0, 120}, {water, 2, 50}, {water, 61, 100}}));
}

}  // namespace
