/*
 * Exercises a rock that collapses on a hit and a larger section of stage that collapses on an
 * event. The rock takes strikes through the hit path, and the attack's destruction level decides
 * whether it reacts. The section watches one event bit; when it falls it replaces the stage's
 * collision meshes and physics bodies and plays its effects on a timetable. That swap lives in
 * shared collision and physics managers, so TearDown has to clear them, and the tests read them
 * back to see which meshes are in place.
 */
#include "uOm8301.h"
#include "../OmTestRig.h"
#include "SbcBuilder.h"
#include "cHit.h"
#include "cHitParam.h"
#include "cHitTree.h"
#include "cHitUniqueID.h"
#include "cThinkOm.h"
#include "rHkCollision.h"
#include "sCollision.h"
#include "sVelderHavok.h"

#include <memory>
#include <string>

class Om8301Test : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        writeModel("model\\om\\om8301\\om8301");
        writeCollision("collision\\om\\om8301\\om8301");
        writeMotion("motion\\om\\om8301\\om8301");
        writeSound("OM\\om_8301\\om_8301", 1);
        writeSound("MT\\MT_ROCK\\MT_ROCK", 1);
        ASSERT_NO_FATAL_FAILURE(makeStriker(mpStriker, mpAttack));
    }
    void TearDown() override {
        mpStriker.reset();
        mpMain->mMissionEventFlag[uOm8312::kEventWord] = 0;
        aVelderGame::mMissionStageNo = 0;
        // The section leaves its meshes and bodies in managers that outlive the test. Either
        // manager may be missing, and the physics one may be of another class, so both are checked
        // first.
        if (sCollision* collision = sCollision::spInstance)
            collision->clearLists();
        if (auto* havok = zeCast<sVelderHavok>(sHavok::spInstance))
            havok->clearStageCollision();
        OmTestRig::TearDown();
    }
    /// A hit of destruction level `level` through the hit path.
    void strike(uOm& object, u32 level) {
        cHitTree::Node* node = object.mHit.getNode(0);
        ASSERT_NE(node, nullptr);
        cAtckParam& record = *mpAttack->getAtckParam();
        // The points stay the same for each strike; only the destruction level varies, so it alone
        // decides the reaction.
        record.mParam.Point = 10;
        record.mParam.DestructionLevel = level;
        // A new id, an empty count and a cleared flag make the strike independent of those before
        // it.
        mpAttack->mUniqueID = cHitUniqueID::newId();
        node->getDmgParam()->mNum = 0;
        object.mHit.mpDmgInfo->Flag = false;
        cHit::applyDamage(mpAttack, node, &record, object.getPos());
        cHit::notifyHit(mpAttack, node);
    }
    /// The section's files: its model, motion, sounds, the two rubble meshes and the physics data.
    void writeSection() {
        writeModel("scr\\stage2\\s205\\om8312");
        writeCollision("collision\\om\\om8312\\om8312");
        writeMotion("motion\\om\\om8312\\om8312");
        mpSectionBank = writeSound("OM\\OM_8312\\OM_8312", 13);
        // One flat square of 200 by 200 units at height 0 serves as both rubble meshes. Their
        // content is equal, so the tests tell them apart by path.
        SbcBuilder builder;
        builder.addPart();
        builder.addQuad({-100, 0, -100}, {-100, 0, 100}, {100, 0, 100}, {100, 0, -100});
        writeFile("scr\\stage2\\s205\\ataris205a", "sbc", builder.build());
        writeFile("scr\\stage2\\s205\\tamas205a", "sbc", builder.build());
        writeStagePhysics("havokdata\\havs205a");
        writeEffects({0x040000EA, 0x040000EB, 0x040000EC, 0x040000ED});
    }
    static u32 stageBodyNum() {
        u32 count = 0;
        for (u32 i = 0; i < sHavok::kStageSystemNum; ++i) {
            // Walks four body slots in each stage system and counts the filled ones, so it needs
            // no knowledge of which system a body went to.
            for (u32 j = 0; j < 4; ++j)
                count += sHavok::spInstance->getStageBody(i, j) ? 1 : 0;
        }
        return count;
    }
    /// The path of the mesh in each used collision slot.
    static std::vector<std::string> listPaths() {
        std::vector<std::string> paths;
        sCollision& collision = *sCollision::spInstance;
        for (u32 i = 0; i < sCollision::kListNum; ++i) {
            // Empty slots are skipped but the slot order is kept, so comparing the result checks
            // the order of the meshes as well.
            if (rCollision* mesh = collision.getList(i).getResource())
                paths.push_back(mesh->getPath());
        }
        return paths;
    }

    std::unique_ptr<uOm83XX> mpStriker;
    cHitTree::Node* mpAttack = nullptr;
    rSoundRequest* mpSectionBank = nullptr;
};

TEST_F(Om8301Test, theRockReactsOnceToAQualifyingHitAndKeepsItsFinalPose) {
    uOm8301* rock = place<uOm8301>({}, true);
    frame(2);
    ASSERT_TRUE(isOnLine(rock));
    EXPECT_EQ(rock->mCharMaterial, 5u);
    EXPECT_EQ(rock->mDestructionLevel, 0x17FFFu);

    // The rock accepts 0x17FFF, which is bits 0 to 14 and 16. 0x20000 is bit 17, shares no bit
    // with that and leaves the rock untouched; 0x1 below does share one.
    strike(*rock, 0x20000);
    frame(2);
    EXPECT_EQ(rock->mRno1, 0) << "an attack kind outside its level sets no hit";
    EXPECT_FALSE(rock->mHit.mSleep);

    strike(*rock, 0x1);
    frame(2);
    EXPECT_EQ(rock->mRno1, 3);
    EXPECT_TRUE(rock->mStatus & uCharacter::StatusDeathAction) << "the brain stops";
    // The rock is made invulnerable and its hit set put to sleep at once, so a second strike
    // cannot restart the motion.
    EXPECT_GE(rock->mMutekiTimer, 100.0f);
    EXPECT_TRUE(rock->mHit.mSleep);
    EXPECT_EQ(rock->getMotion(0).getMotionNo(), 0u);

    // Only 77 frames have passed since the strike, fewer than the 80 of the timer, so the change
    // of mode must come from the end of the motion.
    frame(75);
    EXPECT_EQ(rock->mRno1, uCharacter::ModeDie) << "the motion's end counts before 80 frames have passed";
    EXPECT_LT(rock->mFTimer0, uOm8301::kReactFrames);
    // More frames in the end mode neither remove the rock nor mark it broken; mRno2 rests at 1.
    frame(30);
    EXPECT_EQ(rock->mRno1, uCharacter::ModeDie);
    EXPECT_EQ(rock->mRno2, 1);
    EXPECT_TRUE(isOnLine(rock)) << "the final pose stays";
    EXPECT_EQ(rock->getState(), cUnit::StateAlive);
    EXPECT_EQ(rock->mIsBroken, 0) << "never marked broken";

    // Once the invulnerability is over a new hit finds the brain stopped.
    frame(20);
    ASSERT_LE(rock->mMutekiTimer, 0.0f);
    // The hit set is woken by hand. With it awake and the invulnerability gone, neither can be
    // what holds off the new strike.
    rock->mHit.mSleep = false;
    strike(*rock, 0x1);
    frame(2);
    EXPECT_EQ(rock->mRno1, uCharacter::ModeDie);
    EXPECT_EQ(rock->mRno2, 1);
}

TEST_F(Om8301Test, theSectionIsARockByItsCodeButNotByItsClassRecord) {
    uOm8312 section;
    // zeCast goes by the class records. The section's chain reaches uOm83XX but not uOm8301, so
    // code that casts to the rock class does not pick up a section.
    EXPECT_EQ(zeCast<uOm8301>(static_cast<uOm*>(&section)), nullptr);
    EXPECT_NE(zeCast<uOm83XX>(static_cast<uOm*>(&section)), nullptr);
    EXPECT_EQ(section.mGITK, 0x06831200u);
    EXPECT_EQ(section.mpResMan, &uOm8312::sResMan);
}

TEST_F(Om8301Test, theSectionCollapsesOnTheEventAndSwapsTheStageCollisionOnce) {
    writeSection();
    aVelderGame::mMissionStageNo = uOm8312::kStage << 8;
    // The start position of x = 500 is deliberate: the section must drop it and stand at the
    // origin.
    uOm8312* section = place<uOm8312>({500.0f, 0.0f, 0.0f}, true);
    frame(2);
    ASSERT_TRUE(isOnLine(section));
    EXPECT_EQ(section->getPos(), ZeVector3()) << "built in stage coordinates";
    EXPECT_FLOAT_EQ(section->mLife, 2000000.0f);
    EXPECT_FALSE(section->mDrawPassReq & 0x4);
    // Both bits are forced on so that the next frame shows which ones the section clears: 0xC goes
    // in and 0x8 is left.
    section->mDrawPassReq |= 0xC;
    frame(1);
    EXPECT_EQ(section->mDrawPassReq & 0xC, 0x8) << "on its own stage only bit 2 is cleared";
    // Effects and sounds from the set-up are dropped, and five frames without the event bit follow
    // to show that nothing falls on its own.
    takeEffects(uOm::kEffectLine);
    takeSounds();
    frame(5);
    EXPECT_EQ(section->mCollapse, uOm8312::CollapseStanding);

    mpMain->mMissionEventFlag[uOm8312::kEventWord] |= uOm8312::kEventBit;
    // One frame covers the whole change: the section sees the bit, starts its first effect and
    // sound, and the collision step of that frame swaps the meshes.
    frame(1);
    EXPECT_EQ(section->mCollapse, uOm8312::CollapseSwapped) << "swapped on the same frame's collision step";
    EXPECT_TRUE(section->mHit.mSleep);
    EXPECT_EQ(takeEffects(uOm::kEffectLine), std::vector<std::string>{effectFile(0x040000EB)});
    u32 sounds = 0;
    for (const auto& play : takeSounds())
        sounds += play.first == mpSectionBank && play.second == 12 ? 1 : 0;
    EXPECT_EQ(sounds, 1u);
    // The order matters, because the types checked below belong to the slots: type 1 to the first
    // mesh and type 2 to the second.
    EXPECT_EQ(listPaths(),
              (std::vector<std::string>{"scr\\stage2\\s205\\ataris205a", "scr\\stage2\\s205\\tamas205a"}));
    EXPECT_EQ(sCollision::spInstance->getList(0).mType, 1u);
    EXPECT_EQ(sCollision::spInstance->getList(1).mType, 2u);
    auto* havok = zeCast<sVelderHavok>(sHavok::spInstance);
    ASSERT_NE(havok, nullptr);
    ASSERT_NE(havok->getStageCollision(), nullptr);
    EXPECT_STREQ(havok->getStageCollision()->getPath(), "havokdata\\havs205a");
    EXPECT_EQ(stageBodyNum(), 3u);

    // The effects follow at 49, 55 and 102 frames.
    std::vector<std::pair<u32, std::string>> later;
    // Here f counts from the frame after the one that saw the event, and an effect appears one
    // frame past its time: 49 gives f = 50, 55 gives 56 and 102 gives 103.
    for (u32 f = 1; f <= 110; ++f) {
        frame(1);
        for (const std::string& effect : takeEffects(uOm::kEffectLine))
            later.push_back({f, effect});
    }
    ASSERT_EQ(later.size(), 3u);
    EXPECT_EQ(later[0], std::make_pair(50u, effectFile(0x040000EC)));
    EXPECT_EQ(later[1], std::make_pair(56u, effectFile(0x040000EA)));
    EXPECT_EQ(later[2], std::make_pair(103u, effectFile(0x040000ED)));
    // Still two meshes after 110 more frames with the event bit set, so the bit does not trigger
    // another swap.
    EXPECT_EQ(listPaths().size(), 2u) << "swapped once";
}

TEST_F(Om8301Test, aSectionStartsCollapsedWithoutEffectsWhenTheEventCameEarlier) {
    writeSection();
    // The bit is set before the section is placed, so its set-up already finds the event past and
    // goes straight to the collapsed state.
    mpMain->mMissionEventFlag[uOm8312::kEventWord] |= uOm8312::kEventBit;
    aVelderGame::mMissionStageNo = 0x300 << 8;
    uOm8312* section = place<uOm8312>({}, true);
    frame(3);
    EXPECT_EQ(section->mCollapse, uOm8312::CollapseSwapped);
    EXPECT_EQ(section->mRno2, 6);
    EXPECT_TRUE(section->mHit.mSleep);
    EXPECT_TRUE(section->mObjAdj.mSleep);
    EXPECT_FALSE(section->mDrawPassReq & 0xC) << "off stage 0x205 both draw bits stay clear";
    // Setting the bits again shows that they are cleared by the frame and not just once during
    // set-up.
    section->mDrawPassReq |= 0xC;
    frame(1);
    EXPECT_FALSE(section->mDrawPassReq & 0xC) << "cleared again every frame";
    // Nothing has been taken from the effect line since the section was placed, so an empty list
    // covers its start as well.
    EXPECT_TRUE(takeEffects(uOm::kEffectLine).empty());
    // The meshes are swapped in even though the fall itself is skipped.
    EXPECT_EQ(listPaths().size(), 2u);
}
