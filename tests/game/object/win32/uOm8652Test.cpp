/*
 * Drives two breakable props, uOm8652 and uOm8667, from standing whole through the break to their
 * end, and checks the material the second one draws with. SetUp writes the models, collision,
 * sounds, layouts, textures and effects before a prop is placed, and keeps the two sound banks so
 * that plays can be compared by pointer. standing() places a prop and empties the recorded sounds
 * and effects; broken() builds on it, fills the hit record and runs the break step. What a test
 * reads afterwards with takeSounds() or takeEffects() therefore comes from the break or from a
 * later contact.
 */
#include "uOm8652.h"
#include "../OmTestRig.h"
#include "cPhysicsKit.h"
#include "cTrans.h"
#include "cTransTexture.h"
#include "rTexture.h"
#include "sShaderNames.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using Plays = std::vector<std::pair<const cResource*, s32>>;

}  // namespace

class Om8652Test : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        writeModel("model\\om\\om8652\\om8652", 26, false);
        writeCollision("collision\\om\\om8652\\om8652");
        mp8652Bank = writeSound("OM\\OM_8652\\OM_8652", 13);
        writeSound("MT\\MT_HAVOK_HARD_METAL\\MT_HAVOK_HARD_METAL", 1);
        // Counts from 1, so slot 0 gets no layout, and neither does a slot that isPiece() rejects.
        // These names join the number with a hyphen (om8652-07), while the uOm8667 names below use
        // an underscore (om8667_07).
        for (u32 i = 1; i < uOm8652::kPieceSlotNum; ++i) {
            char path[64];
            std::snprintf(path, sizeof(path), "tool\\Havok\\LinkCollision\\om8652-%02u", i);
            if (uOm8652::isPiece(i))
                writeBoxLayout(path, {10.0f, 10.0f, 10.0f}, 2.0f);
        }
        writeModel("model\\om\\om8667\\om8667", 4, false);
        writeCollision("collision\\om\\om8667\\om8667");
        mp8667Bank = writeSound("OM\\OM_8667\\OM_8667", 14);
        writeSound("MT\\MT_ROCK\\MT_ROCK", 1);
        for (u32 i = 0; i < uOm8667::kPieceNum; ++i) {
            char path[64];
            std::snprintf(path, sizeof(path), "tool\\Havok\\LinkCollision\\om8667_%02u", i);
            writeBoxLayout(path, {10.0f, 10.0f, 10.0f}, 2.0f);
        }
        // Two sets of maps, named BM-00 upward and BM-10 upward. The fill values start at 10 and
        // at 100, so entry 3 is 13 in the first set and 103 in the second.
        for (u32 a = 0; a < uOm8667::kBaseMapNum; ++a) {
            char path[64];
            std::snprintf(path, sizeof(path), "model\\om\\om8667\\om8667_BM-0%u", a);
            writeTexture(path, u8(10 + a));
            std::snprintf(path, sizeof(path), "model\\om\\om8667\\om8667_BM-1%u", a);
            writeTexture(path, u8(100 + a));
        }
        writeEffects({291, 321, 0x40000B7});
        // mpTrans is handed raw pointers into this buffer, so the buffer must keep its size and
        // outlive mpTrans.
        mMemory.assign(0x20000, 0);
        mpTrans = std::make_unique<cTrans>();
        mpTrans->setCommandMemory(mMemory.data(), u32(mMemory.size()), mMemory.data(), nullptr, nullptr, 0, 0,
                                  nullptr, nullptr, 0, 0);
    }
    void TearDown() override {
        mpTrans.reset();  // both on the main object's heaps
        // Swapping with an empty vector gives the storage back now; clear() would keep the
        // capacity until the fixture is destroyed, after the rig's own TearDown. mpTrans goes
        // first because it was given pointers into this storage.
        std::vector<u8>().swap(mMemory);
        OmTestRig::TearDown();
    }
    template <class T>
    T* standing() {
        // Two frames bring the prop onto its line. The two take calls then throw away whatever the
        // start recorded, so later comparisons can demand exact lists.
        T* prop = place<T>(kAt);
        frame(2);
        EXPECT_TRUE(isOnLine(prop));
        takeSounds();
        takeEffects();
        return prop;
    }
    /// The break with the last hit of `level` 100 below the object, or without a valid record.
    template <class T>
    T* broken(bool isHit, u32 level) {
        T* prop = standing<T>();
        cHit::DmgInfo* hit = prop->mHit.mpDmgInfo;
        // Flag alone decides whether the record counts. Position and level are filled in either
        // way, so a call with false and level 0x40 shows that the level is ignored without a valid
        // record.
        hit->Flag = isHit ? 1 : 0;
        hit->DmgPos = prop->getPos() - ZeVector3(0.0f, 100.0f, 0.0f);
        hit->AtckDestructionLevel = level;
        prop->requestAction(4, 0);
        // Runs the object's own step directly instead of a whole frame. This step is already the
        // first of the break, which matters to tests that count frames afterwards.
        prop->update();
        return prop;
    }
    static f32 speedOf(cPhysicsBody* body) {
        ZeVector3 velocity;
        sHavok::spInstance->getLinearVelocity(velocity, body);
        return length(velocity);
    }

    static inline const ZeVector3 kAt{0.0f, 300.0f, 0.0f};
    rSoundRequest* mp8652Bank = nullptr;
    rSoundRequest* mp8667Bank = nullptr;
    std::vector<u8> mMemory;
    std::unique_ptr<cTrans> mpTrans;
};

TEST_F(Om8652Test, bothAreRegisteredWithTheirBrainsAndStartWhole) {
    for (u32 id : {0x06865200u, 0x1B068652u, 0x06866700u, 0x1B068667u})
        EXPECT_NE(ZeClassInfo::findById(id), nullptr) << std::hex << id;
    uOm8652* metal = standing<uOm8652>();
    EXPECT_EQ(metal->mLifeMax, 100.0f);
    EXPECT_EQ(metal->getAnchorReaction(), 1);
    EXPECT_TRUE(metal->mNetFlag);
    // Slot 0 and slots 13 to 16 are the intact look. The break test expects the exact opposite set
    // to be shown.
    for (u32 p = 0; p < uOm8652::kPieceSlotNum; ++p)
        EXPECT_EQ(metal->isPartsDisp(p), p == 0 || (p >= 13 && p <= 16)) << p;
    uOm8667* rock = standing<uOm8667>();
    EXPECT_EQ(rock->mLifeMax, 160.0f);
    EXPECT_EQ(rock->mGITK, 0x06866700u);
    // The mask looks at three bits, 0x8000, 0x2000 and 0x2: the first must be set and the other
    // two clear. Other bits of the group are not checked.
    EXPECT_EQ(rock->mLightGroup & 0xA002u, 0x8000u);
}

TEST_F(Om8652Test, theMetalPropThrowsBothGroupsButNeverTheIntactPartsAndAWeakAttackBarelyMovesThem) {
    // Taken before the prop is placed, so the 25 covers every body it has added since then and not
    // just those of the break.
    const u32 before = bodyNum();
    uOm8652* weak = broken<uOm8652>(true, 0x1);
    EXPECT_EQ(bodyNum() - before, 25u);
    for (u32 i = 0; i < uOm8652::kPieceSlotNum; ++i) {
        EXPECT_EQ(weak->mpPieceBody[i] != nullptr, uOm8652::isPiece(i)) << i;
        EXPECT_EQ(weak->isPartsDisp(i), i != 0 && (i < 13 || i > 16)) << i;
        if (weak->mpPieceBody[i]) {
            // Odd slots carry one contact listener and even slots none, so about half the pieces
            // can report a contact.
            EXPECT_EQ(weak->mpPieceBody[i]->getCollisionListeners().size(), i & 1 ? 1u : 0u) << i;
        }
    }
    EXPECT_EQ(takeSounds(), (Plays{{mp8652Bank, 12}}));
    EXPECT_EQ(takeEffects(), std::vector<std::string>{effectFile(291)});
    const f32 weakSpeed = speedOf(weak->mpPieceBody[20]);
    weak->kill();
    frame(2);
    uOm8652* strong = broken<uOm8652>(true, 0x40);
    // The push factor is 40 for level 0x40 and 0.1 for level 0x1, and 40 / 0.1 = 400. The
    // tolerance of 4 times the weak speed is one percent of that.
    EXPECT_NEAR(speedOf(strong->mpPieceBody[20]), 400.0f * weakSpeed, 4.0f * weakSpeed) << "40 against 0.1";
    strong->kill();
    frame(2);
    uOm8652* plain = broken<uOm8652>(false, 0x40);
    EXPECT_NEAR(speedOf(plain->mpPieceBody[20]), weakSpeed, 0.2f * weakSpeed) << "no record: 0.1";
    // broken() has already run step 1, so 198 more make 199 and the prop must still be going; the
    // next frame is the 200th.
    frame(198);  // the break's first frame counts
    EXPECT_FALSE(plain->mStatus & uCharacter::StatusDeathHandled);
    frame(1);
    EXPECT_TRUE(plain->mStatus & uCharacter::StatusDeathHandled) << "200 frames";
}

TEST_F(Om8652Test, theRockDrawsTheBaseMapOfItsWordsAndEntryZeroFromNineOn) {
    uOm8667* rock = standing<uOm8667>();
    // User word 1 picks the set: 1 gives set A, and both 0 and 2 give set B. User word 2 picks the
    // entry: 8 is the last one taken as it is, while 9 and 0xFFFFFFFF fall back to entry 0 of the
    // chosen set.
    const struct {
        u32 mSet;  // user word 1
        u32 mEntry;
        u32 mExpected;
        bool mIsA;
    } cases[] = {{1, 0, 0, true},  {1, 4, 4, true},  {1, 8, 8, true},         {1, 9, 0, true},
                 {0, 3, 3, false}, {2, 9, 0, false}, {1, 0xFFFFFFFF, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mSet << " " << c.mEntry);
        rock->mUserWork[1] = c.mSet;
        rock->mUserWork[2] = c.mEntry;
        mpTrans->resetScene(2, 0);
        rock->applyMaterial(mpTrans.get(), rock->getMaterial(0));
        const rTexture* map = c.mIsA ? rock->mpRockBaseMapA[c.mExpected] : rock->mpRockBaseMapB[c.mExpected];
        // Compares the bound view itself, so a map with equal content from another entry would not
        // pass.
        EXPECT_EQ(mpTrans->getSlot(CvSamplerAlbedoMap),
                  reinterpret_cast<uintptr_t>(map->getTexture()->getView()));
    }
}

TEST_F(Om8652Test, theRocksContactsSoundForMoreThanThreePointsAndShowEffectsOnlyWhileTwentyFramesRemain) {
    uOm8667* rock = broken<uOm8667>(false, 0);
    for (u32 i = 0; i < uOm8667::kPieceNum; ++i) {
        ASSERT_NE(rock->mpPieceBody[i], nullptr) << i;
    }
    EXPECT_EQ(takeSounds(), (Plays{{mp8667Bank, 13}}));
    EXPECT_EQ(takeEffects(), std::vector<std::string>{effectFile(321)});
    EXPECT_EQ(rock->mFTimer0, 60.0f);
    sHavok::ContactRecord contact;
    contact.mPosition = ZeVector3(0.0f, 10.0f, 0.0f);
    contact.mLinearVelocityA = ZeVector3(0.0f, -500.0f, 0.0f);
    contact.mContactKind = 2;
    // Each row differs from a passing one at a single limit. Fewer than 15 steps since the last
    // report silences everything, three points still give the effect but no sound, and a timer of
    // 20 still allows the effect while 19 does not.
    const struct {
        const char* mpName;
        s32 mSteps;
        u32 mPoints;
        f32 mTimer;
        bool mIsSound;
        bool mIsEffect;
    } contacts[] = {
        {"14 steps after the last", 14, 8, 50.0f, false, false},
        {"three points", 15, 3, 50.0f, false, true},
        {"four points", 15, 4, 50.0f, true, true},
        {"twenty frames left", 15, 4, 20.0f, true, true},
        {"nineteen frames left", 15, 4, 19.0f, true, false},
    };
    for (const auto& c : contacts) {
        SCOPED_TRACE(c.mpName);
        contact.mStepsSinceReport = c.mSteps;
        contact.mHitCount = c.mPoints;
        rock->mFTimer0 = c.mTimer;
        rock->onPhysicsContact(&contact, 0);
        // Taking the lists empties them, so each row sees only its own contact.
        EXPECT_EQ(takeSounds(), (c.mIsSound ? Plays{{mp8667Bank, 13}} : Plays{}));
        EXPECT_EQ(takeEffects(uOm::kEffectLine).size(), c.mIsEffect ? 1u : 0u);
    }
    // The last row left the timer at 19. Putting back 60 restores the full time, so 59 frames must
    // not end the prop and the 60th must.
    rock->mFTimer0 = 60.0f;
    frame(59);
    EXPECT_FALSE(rock->mStatus & uCharacter::StatusDeathHandled);
    frame(1);
    EXPECT_TRUE(rock->mStatus & uCharacter::StatusDeathHandled) << "60 frames";
}
