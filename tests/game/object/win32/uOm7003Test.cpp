/*
 * Tests a spinning letter plate from spawn to destruction. The fixture writes the resource files
 * the plate loads, keeps a striker whose attack node delivers hits, and owns a cTrans from which
 * the bound texture views are read back. Each test spawns plates through standing(), which also
 * empties the sound and effect logs, then drives them with frames or hits. The stage word, the
 * current area and the clear flag are globals shared between tests, so TearDown puts them back.
 * Cases with a game area must set the stage word before the plate reads it, which enterGameArea
 * does.
 */
#include "uOm7003.h"
#include "../OmTestRig.h"
#include "aVelderGame.h"
#include "cHit.h"
#include "cHitParam.h"
#include "cHitTree.h"
#include "cHitUniqueID.h"
#include "cThink.h"
#include "cTrans.h"
#include "cTransTexture.h"
#include "rTexture.h"
#include "sAreaManager.h"
#include "sHavok.h"
#include "sInfoManager.h"
#include "sShaderNames.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using Plays = std::vector<std::pair<const cResource*, s32>>;

}  // namespace

class Om7003Test : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        writeModel("model\\om\\om7003\\om7003");
        writeCollision("collision\\om\\om7003\\om7003");
        char path[64];
        // Letter indexes count from A = 0, and letters without maps get no files. The two textures
        // of a letter are written with different values, 17 and 117 for R for example, so albedo
        // and normal can't be mistaken for each other.
        for (u32 i = 0; i < uOm7003::kLetterNum; ++i) {
            if (!uOm7003::hasLetterMaps(i))
                continue;
            std::snprintf(path, sizeof(path), "model\\om\\om7003\\om7003_BM-%02u", i);
            writeTexture(path, u8(i));
            std::snprintf(path, sizeof(path), "model\\om\\om7003\\om7003_NM-%02u", i);
            writeTexture(path, u8(100 + i));
        }
        writeBoxLayout("tool\\Havok\\LinkCollision\\om7003", {10.0f, 10.0f, 2.0f}, 1.0f);
        mpBank = writeSound("OM\\om_7003\\om_7003", 13);
        writeSound("MT\\MT_METAL\\MT_METAL", 1);
        writeEffects({0x03000038, 0x060000C0});
        mMemory.assign(0x20000, 0);
        // The transfer object works inside mMemory, so the buffer has to keep its size and outlive
        // it. TearDown therefore resets mpTrans before it frees the vector.
        mpTrans = std::make_unique<cTrans>();
        mpTrans->setCommandMemory(mMemory.data(), u32(mMemory.size()), mMemory.data(), nullptr, nullptr, 0, 0,
                                  nullptr, nullptr, 0, 0);
        ASSERT_NO_FATAL_FAILURE(makeStriker(mpStriker, mpAttack));
        mpOldArea = sAreaManager::getInstance()->mpArea;
    }
    void TearDown() override {
        // The old area goes back first, while the objects the test made still exist.
        leaveGameArea();
        mpStriker.reset();
        mpTrans.reset();
        std::vector<u8>().swap(mMemory);
        sInfoManager::spInstance->mGame.mSingleWork.mClearFlag = 0;
        OmTestRig::TearDown();
    }
    void enterGameArea(u32 word) {
        // The area is built once and then reused. A later call changes just the stage word, which
        // is enough to move from one table row to the next.
        if (!mpGame) {
            mpGame = std::make_unique<aVelderGame>(word);
            sAreaManager::getInstance()->mpArea = mpGame.get();
        }
        aVelderGame::mMissionStageNo = word;
    }
    void leaveGameArea() {
        // The manager's pointer is restored before the area is destroyed, so it never points at a
        // deleted object.
        sAreaManager::getInstance()->mpArea = mpOldArea;
        mpGame.reset();
        aVelderGame::mMissionStageNo = 0;
    }
    uOm7003* standing(u32 word1) {
        uOm7003* plate = spawnFromRecord<uOm7003>({0.0f, 300.0f, 0.0f});
        EXPECT_NE(plate, nullptr);
        // Word 1 is written before the first frame, so the plate has it from its first update on.
        plate->mUserWork[1] = word1;
        frame(2);
        EXPECT_EQ(plate->getState(), cUnit::StateAlive);
        // Discards what was logged while the plate appeared, so later checks see only what the
        // test itself causes.
        takeSounds();
        takeEffects(uOm::kEffectLine);
        return plate;
    }
    /// The albedo and normal map views the plate's material binds.
    std::pair<uintptr_t, uintptr_t> boundMaps(uOm7003& plate) {
        // The scene is reset before the material is applied, then the two sampler slots are read.
        // No frame runs in between, so the result reflects the plate's words at this very moment.
        mpTrans->resetScene(2, 0);
        plate.applyMaterial(mpTrans.get(), plate.getMaterial(0));
        return {mpTrans->getSlot(CvSamplerAlbedoMap), mpTrans->getSlot(CvSamplerNormalMap)};
    }
    // Expected counterpart of boundMaps(). The letter must be one that has maps, because the
    // texture pointers are followed without a check.
    static std::pair<uintptr_t, uintptr_t> letterMaps(const uOm7003& plate, u32 letter) {
        return {reinterpret_cast<uintptr_t>(plate.mpLetterAlbedo[letter]->getTexture()->getView()),
                reinterpret_cast<uintptr_t>(plate.mpLetterNormal[letter]->getTexture()->getView())};
    }
    /// A counted hit of `damage` on node 0 by an attack of `attribute`.
    void hit(uOm7003& plate, s32 damage, u64 attribute) {
        cHitTree::Node* node = plate.mHit.getNode(0);
        ASSERT_NE(node, nullptr);
        cAtckParam& record = *mpAttack->getAtckParam();
        record.mParam.Point = damage;
        record.mParam.Attribute = attribute;
        record.mParam.DestructionLevel = 0x1;
        mpAttack->setAtckVec(ZeVector3(1.0f, 0.0f, 0.0f));
        // A new id marks this as a separate attack, so a second hit from the same striker is not
        // taken for a repeat of the first.
        mpAttack->mUniqueID = cHitUniqueID::newId();
        // Clears the node's damage count, so that earlier hits don't stand in the way of this one.
        node->getDmgParam()->mNum = 0;
        ASSERT_TRUE(cHit::applyDamage(mpAttack, node, &record, plate.getPos()));
        cHit::notifyHit(mpAttack, node);
    }

    rSoundRequest* mpBank = nullptr;
    std::vector<u8> mMemory;
    std::unique_ptr<cTrans> mpTrans;
    std::unique_ptr<uOm86XX> mpStriker;
    cHitTree::Node* mpAttack = nullptr;
    std::unique_ptr<aVelderGame> mpGame;
    cAreaBase* mpOldArea = nullptr;
};

// One turn takes 128 frames, so 64 frames must give half a turn. The delta of 0.5 would halve the
// angle if the spin were scaled by game speed.
TEST_F(Om7003Test, itSpinsOneTurnIn128FramesAtAnyGameSpeedWithItsRecordAndBrain) {
    uOm7003* plate = standing(0);
    const cThink* brain = spawnedBrain(plate);
    ASSERT_NE(brain, nullptr);
    EXPECT_STREQ(brain->getClassInfo()->getName(), "cThinkOm7003");
    EXPECT_EQ(plate->mLifeMax, 50.0f);
    EXPECT_EQ(plate->getScoreA(), 1500);
    EXPECT_TRUE(plate->mObjAdj.mSleep);
    mpMain->mIsUseTurbo = false;
    mpMain->setDelta(0.5f);
    plate->setQuat(ZeQuaternion::identity());
    frame(64);
    mpMain->mIsUseTurbo = true;
    const ZeQuaternion q = plate->getQuat();
    // Half a turn about y is the quaternion (0, ±1, 0, 0), since sin 90° = 1 and cos 90° = 0. The
    // sign depends on the direction, hence fabs.
    EXPECT_NEAR(std::fabs(q.y), 1.0f, 1e-4f) << "half a turn";
    EXPECT_NEAR(q.w, 0.0f, 1e-3f);
}

// The top two bits of the stage word are the mode and the bits from 20 up the chapter. In modes 0
// and 1 word 1 is a place counted from 1 in the chapter's word: place 3 of EARTH is R, index 17.
// In modes 2 and 3 word 1 is the letter index itself. Whatever yields no letter with maps falls
// back to the model's own maps.
TEST_F(Om7003Test, theLetterComesFromTheChapterWordInTheCampaignElseFromWordOne) {
    uOm7003* plate = standing(0);
    // Taken before any game area is entered, so these are the maps of the model itself.
    const auto own = boundMaps(*plate);
    ASSERT_NE(own.first, 0u);
    const struct {
        const char* mpWhat;
        bool mIsGameArea;
        u32 mStageWord;
        u32 mWord1;
        s32 mLetter;  // -1: the model's own maps
    } cases[] = {
        {"chapter 1 EARTH, place 3: R", true, 0x00100000, 3, 17},
        {"chapter 11 STARDUST, place 8: T", true, 0x00B00000, 8, 19},
        {"mode 1 is the campaign too", true, 0x40300000, 1, 12},
        {"mode 2: word 1 itself", true, 0x80100000, 3, 3},
        {"mode 3: word 1 itself", true, 0xC0100000, 25, 25},
        {"a letter without maps: F", true, 0x80000000, 5, -1},
        {"outside the game area", false, 0x00100000, 3, -1},
        {"a place past the word", true, 0x00100000, 6, -1},
        {"place 0", true, 0x00100000, 0, -1},
        {"a chapter past the table", true, 0x00C00000, 1, -1},
        {"a letter index past Z", true, 0x80000000, 26, -1},
        {"a word of any value", true, 0x80000000, 0xFFFFFFFF, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpWhat);
        if (c.mIsGameArea)
            enterGameArea(c.mStageWord);
        else
            leaveGameArea();
        // The same plate serves every row, which shows that the letter is worked out each time the
        // material is applied and not kept from the spawn.
        plate->mUserWork[1] = c.mWord1;
        EXPECT_EQ(boundMaps(*plate), c.mLetter < 0 ? own : letterMaps(*plate, u32(c.mLetter)));
    }
}

// hit() asserts that both attacks are counted, so it is the attribute that decides whether life is
// lost: 50 stays 50 for 0x1, then 50 - 20 = 30 for kHitAttribute.
TEST_F(Om7003Test, onlyAttacksWithAttributeBit42ReachItsLife) {
    uOm7003* plate = standing(0);
    hit(*plate, 20, 0x1);
    frame(1);
    EXPECT_EQ(plate->mLife, 50.0f) << "not even its life";
    hit(*plate, 20, uOm7003::kHitAttribute);
    frame(1);
    EXPECT_EQ(plate->mLife, 30.0f);
}

// The place number is used directly as the bit number: place 3 gives 1 << 3 = 0x0008 and place 15
// gives 0x8000. Places that don't fit in the 16-bit flag leave it at 0.
TEST_F(Om7003Test, destroyedItIsThrownAndAfter30FramesRecordsItsPlaceInTheCampaign) {
    const struct {
        const char* mpWhat;
        u32 mStageWord;
        u32 mWord1;
        u16 mProgress;
    } cases[] = {
        {"place 3 of the campaign", 0x00100000, 3, 0x0008},
        {"place 15", 0x00B00000, 15, 0x8000},
        {"mode 2 records nothing", 0x80100000, 3, 0},
        {"a place past the word records nothing", 0x00100000, 40, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpWhat);
        enterGameArea(c.mStageWord);
        sInfoManager::spInstance->mGame.mSingleWork.mClearFlag = 0;
        uOm7003* plate = standing(c.mWord1);
        // 50 is the plate's whole life, so a single hit destroys it.
        hit(*plate, 50, uOm7003::kHitAttribute);
        frame(3);
        EXPECT_EQ(plate->mActNo & 0xFF, 4u);
        EXPECT_NE(plate->mpHavokBody, nullptr);
        EXPECT_EQ(takeSounds(), (Plays{{mpBank, 12}}));
        EXPECT_EQ(takeEffects(uOm::kEffectLine),
                  (std::vector<std::string>{effectFile(0x060000C0), effectFile(0x03000038)}));
        // 3 + 27 = 30 frames after the hit the plate is still alive and nothing is recorded. The
        // bit shows up within the next three frames.
        frame(27);
        EXPECT_EQ(plate->getState(), cUnit::StateAlive);
        EXPECT_EQ(sInfoManager::spInstance->mGame.mSingleWork.mClearFlag, 0);
        frame(3);
        EXPECT_EQ(u16(sInfoManager::spInstance->mGame.mSingleWork.mClearFlag), c.mProgress);
        leaveGameArea();
    }
}

TEST_F(Om7003Test, theThrowFollowsTheHitAcrossTheGroundAndRisesByAFixedAmount) {
    // The push is (x × 0.15, 0.26, z × 0.15) of the hit vector: its y never counts.
    const ZeVector3 kVectors[] = {
        {10.0f, 0.0f, 0.0f}, {10.0f, 40.0f, 0.0f}, {10.0f, -40.0f, 0.0f}, {0.0f, 0.0f, -10.0f}};
    for (const ZeVector3& vec : kVectors) {
        SCOPED_TRACE(testing::Message() << vec.x << " " << vec.y << " " << vec.z);
        uOm7003* plate = standing(0);
        cHit::DmgInfo* record = plate->mHit.mpDmgInfo;
        ASSERT_NE(record, nullptr);
        // The damage record is filled by hand, so the hit vector is exactly the one in the table.
        record->Flag = 1;
        record->DmgVec = vec;
        record->DmgPos = plate->getPos();
        plate->requestAction(4, 0);
        // Updates the plate directly instead of running a frame, so the velocity is read just as
        // the throw set it.
        plate->update();
        ASSERT_NE(plate->mpHavokBody, nullptr);
        ZeVector3 velocity;
        sHavok::spInstance->getLinearVelocity(velocity, plate->mpHavokBody);
        ASSERT_GT(velocity.y, 0.0f);
        const ZeVector3 push(vec.x * 0.15f, 0.26f, vec.z * 0.15f);
        // Scaling the velocity until its y is 0.26 removes the unit factor between push and
        // physics and leaves the direction to compare. For (10, 40, 0) the push is (1.5, 0.26, 0).
        // The check for y > 0 above keeps the division valid.
        EXPECT_LT(length(velocity * (0.26f / velocity.y) - push), 1e-4f);
        plate->kill();
        frame(2);
    }
}

// Bits 16 and up must be ignored and not wrapped: 16 would otherwise set bit 0.
TEST_F(Om7003Test, theProgressBitIsSetOnlyInsideTheSixteenBitWord) {
    const struct {
        u32 mBit;
        u16 mWord;
    } cases[] = {{0, 0x0001}, {3, 0x0008}, {15, 0x8000}, {16, 0}, {40, 0}, {0xFFFFFFFF, 0}};
    sInfoManager& info = *sInfoManager::spInstance;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mBit);
        info.mGame.mSingleWork.mClearFlag = 0;
        info.setProgressBit(c.mBit);
        EXPECT_EQ(u16(info.mGame.mSingleWork.mClearFlag), c.mWord);
    }
    // Bits add up and setting one twice changes nothing: bit 1 is 0x02 and bit 4 is 0x10, together
    // 0x12.
    info.setProgressBit(1);
    info.setProgressBit(1);
    info.setProgressBit(4);
    EXPECT_EQ(u16(info.mGame.mSingleWork.mClearFlag), 0x0012);
}
