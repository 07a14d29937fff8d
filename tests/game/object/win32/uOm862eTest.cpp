/*
 * Breaks a falling rock into smaller and smaller pieces under a simulated frame loop and checks
 * what starts it, what it breaks into and what it reports online. A rock is set up by its user
 * words: word 2 holds the kind in its low byte, a delay in tens of frames from bit 8 and option
 * bits at the top, and pieces inherit some of these. Kind 0 is the whole rock, 1 to 4 are medium,
 * 5 to 8 small and 9 to 12 fragments. Pieces are rocks of the same family, so the tests find them
 * by walking the spawn line and sorting by kind.
 */
#include "uOm862e.h"
#include "../OmTestRig.h"
#include "cHit.h"
#include "cHitTree.h"
#include "cThink.h"
#include "uCtrlPlayer.h"
#include "uOmBases.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

using Plays = std::vector<std::pair<const cResource*, s32>>;

u32 floatWord(f32 value) {
    u32 word = 0;
    std::memcpy(&word, &value, sizeof(word));
    return word;
}

}  // namespace

class Om862eTest : public OmTestRig {
protected:
    // Writes the files a spawn will load, so it has to finish before a rock is made. The bank is
    // written with 13, one above sound 12, the highest number looked for.
    void SetUp() override {
        OmTestRig::SetUp();
        writeModel("model\\om\\om862e\\om862e", 8, false);
        // Hit nodes 0-2 are the rock's own, 3-6 the attacks of its sizes.
        writeCollision("collision\\om\\om862e\\om862e", 7);
        rHit hit;
        hit.resizeNodes(7);
        // Marks the four size attacks as contact nodes. The file written below has the same name
        // as the one from writeCollision and must come after it for these types to count.
        for (u32 n = 3; n < 7; ++n)
            static_cast<rHit::Node*>(hit.getNode(n))->mType = cHitTree::Node::TypeContact;
        writeFile("collision\\om\\om862e\\om862e", "hit", saveBytes(hit));
        for (const char* name : {"om862e", "om862e_m0", "om862e_m1", "om862e_m2", "om862e_m3", "om862e_s0"})
            writeBoxLayout(std::string("tool\\Havok\\LinkCollision\\") + name, {10.0f, 10.0f, 10.0f}, 5.0f);
        writeTexture("model\\om\\om862e\\om8633_BM-00", 40);
        mpBank = writeSound("OM\\OM_8633\\OM_8633", 13);
        mpMaterial = writeSound("MT\\MT_HAVOK_ROCK\\MT_HAVOK_ROCK", 9);
        writeEffects({0x0500010D, 0x0500010B, 0x0500010C, 0x040000C2});
    }
    // The stage number is a static and the event flags belong to the game's main object, so a
    // value left over could start or silence a rock in a later test. Both go back to 0.
    void TearDown() override {
        dropLocal();
        for (u32& word : mpMain->mMissionEventFlag)
            word = 0;
        aVelderGame::mMissionStageNo = 0;
        OmTestRig::TearDown();
    }
    /// A rock of class T spawned with its brain and user words 1-3, after its first frame.
    template <class T>
    T* spawned(u32 word2, u32 word1 = 0, u32 word3 = 0) {
        T* rock = spawnFromRecord<T>(kAt);
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // return the rock.
        EXPECT_NE(rock, nullptr);
        // The words are set between the spawn and the first frame, because the rock reads its
        // kind, delay and option bits from them when it first runs.
        rock->mUserWork[1] = word1;
        rock->mUserWork[2] = word2;
        rock->mUserWork[3] = word3;
        frame(1);
        return rock;
    }
    /// The rocks of the family on the spawner's line other than `except`, by kind.
    static std::vector<uOm862e*> pieces(const uOm862e* except = nullptr) {
        // Rocks that have already broken can still be on the line, so those with the death flag
        // are skipped. The sort makes the order follow the kind, but two pieces of the same kind
        // may come in either order.
        std::vector<uOm862e*> found;
        for (cUnit* u = sUnit::spInstance->getLine(kSpawnLine).getTop(); u; u = u->getNext()) {
            if (auto* rock = zeCast<uOm862e>(u);
                rock && rock != except && !(rock->mStatus & uCharacter::StatusDeathHandled))
                found.push_back(rock);
        }
        std::sort(found.begin(), found.end(),
                  [](const uOm862e* a, const uOm862e* b) { return a->getKind() < b->getKind(); });
        return found;
    }
    // Reduces the rocks to their kinds, so a test can compare a whole break with one list,
    // duplicates included.
    static std::vector<u32> kinds(const std::vector<uOm862e*>& rocks) {
        std::vector<u32> out;
        for (const uOm862e* rock : rocks)
            out.push_back(rock->getKind());
        return out;
    }

    /// The local player's character at `position`, with its controller.
    void localPlayer(const ZeVector3& position) { placeLocalPlayer<uOm83XX>(position, mpControl); }

    static inline const ZeVector3 kAt{0.0f, 300.0f, 0.0f};
    rSoundRequest* mpBank = nullptr;
    rSoundRequest* mpMaterial = nullptr;
};

// Follows a whole rock through its break and then one medium piece through its own. Bit 27 starts
// it at once, and 3 in the delay field means 30 frames.
TEST_F(Om862eTest, aRockStartedAtOnceBreaksOnItsTimerIntoFourMediumAndFourLoosePieces) {
    uOm862e* rock = spawned<uOm862e>(0x08000000 | 3 << 8);
    EXPECT_EQ(rock->mFallState, uOm862e::FallTimed);
    frame(1);
    ASSERT_NE(rock->mpHavokBody, nullptr) << "the whole rock's body, made in mode 0";
    EXPECT_TRUE(rock->mHit.getNode(3)->mEntry);
    EXPECT_FALSE(rock->mHit.getNode(1)->mEntry) << "only hit node 0 kept";
    // With the two frames already run this makes 28, still short of the 30. The four after it go
    // past the end of the delay.
    frame(26);
    EXPECT_TRUE(pieces(rock).empty());
    frame(4);
    EXPECT_TRUE(rock->mStatus & uCharacter::StatusDeathHandled);
    // The broken rock can still be read at this point. Its joint offset is taken now to check
    // below that piece 1 appeared at joint 1 and not at the rock's origin.
    const f32 jointOffset = rock->getJoint(1)->mWorldMat.translation().x - rock->getPos().x;
    const std::vector<uOm862e*> made = pieces(rock);
    ASSERT_EQ(kinds(made), (std::vector<u32>{1, 2, 3, 4, 9, 11, 11, 12}));
    // Pieces get their brain, body and visible mesh by running, so one frame has to pass before
    // these are checked.
    frame(1);  // the pieces' first frame
    for (const uOm862e* piece : made) {
        SCOPED_TRACE(piece->getKind());
        EXPECT_STREQ(piece->getClassInfo()->getName(), "uOm8634");
        EXPECT_STREQ(spawnedBrain(piece)->getClassInfo()->getName(), "cThinkOm8634");
        EXPECT_EQ(piece->mNetFlag, 0);
        EXPECT_NE(piece->mpHavokBody, nullptr);
        EXPECT_TRUE(piece->isPartsDisp(piece->getKind()));
    }
    EXPECT_NEAR(made[0]->getPos().x - rock->getPos().x, jointOffset, 1.0f) << "at joint 1";
    // Kind 2 breaks after its 5 frames into kinds 5, 7 and 12.
    uOm862e* second = made[1];
    frame(5);
    EXPECT_FALSE(second->mStatus & uCharacter::StatusDeathHandled);
    frame(2);
    EXPECT_TRUE(second->mStatus & uCharacter::StatusDeathHandled);
    std::vector<uOm862e*> now = pieces();
    EXPECT_EQ(std::count_if(now.begin(), now.end(), [](const uOm862e* p) { return p->getKind() == 5; }), 1);
    // Two pieces of kind 12: one from the whole rock and one from kind 2.
    EXPECT_EQ(std::count_if(now.begin(), now.end(), [](const uOm862e* p) { return p->getKind() == 12; }), 2);
}

// Bit 30 leaves out the loose pieces at both stages. The whole rock gives four pieces instead of
// eight, and kind 2 gives kinds 5 and 7 but no 12.
TEST_F(Om862eTest, withBitThirtyOnlyTheJointPiecesAppearAndTheirSmallPiecesFade) {
    uOm862e* rock = spawned<uOm862e>(0x40000000 | 0x08000000 | 1 << 8);
    frame(12);
    ASSERT_TRUE(rock->mStatus & uCharacter::StatusDeathHandled);
    std::vector<uOm862e*> made = pieces(rock);
    ASSERT_EQ(kinds(made), (std::vector<u32>{1, 2, 3, 4}));
    for (const uOm862e* piece : made)
        EXPECT_TRUE(piece->mUserWork[2] & 0x40000000) << "inherited";
    // Kind 2 breaks first, into one piece of kind 5 and one of kind 7 only.
    frame(6);
    made = pieces();
    EXPECT_EQ(std::count_if(made.begin(), made.end(), [](const uOm862e* p) { return p->getKind() >= 5; }), 2);
    uOm862e* small = nullptr;
    for (uOm862e* p : made) {
        if (p->getKind() == 7)
            small = p;
    }
    ASSERT_NE(small, nullptr);
    frame(1);  // its first frame
    // Set one frame ahead of the fade: the next frame brings it to 20, still at full opacity of
    // 1.0, and the one after to 19, where the value starts to drop.
    small->mFTimer0 = 21.0f;
    frame(1);
    EXPECT_EQ(small->mOmTransparency, 1.0f);
    frame(1);
    EXPECT_LT(small->mOmTransparency, 1.0f) << "faded in its last 20 frames";
    frame(20);
    EXPECT_TRUE(small->mStatus & uCharacter::StatusDeathHandled);
    const std::vector<uOm862e*> after = pieces();
    EXPECT_EQ(std::count_if(after.begin(), after.end(), [](const uOm862e* p) { return p->getKind() >= 9; }),
              0)
        << "no fragments";
}

// Spawns the other class of the family and checks that its pieces keep the class, the brain, word
// 3 and two of the three option bits.
TEST_F(Om862eTest, piecesOfTheQuietRockAreOfItsClassAndInheritItsBits) {
    uOm8633* rock = spawned<uOm8633>(0x08000000 | 0x04000000 | 0x02000000 | 1 << 8, 0, 7);
    EXPECT_EQ(rock->mControlStatus, 3);
    EXPECT_TRUE(rock->mStatus & (1u << 31));
    frame(12);
    const std::vector<uOm862e*> made = pieces(rock);
    ASSERT_EQ(made.size(), 8u);
    for (const uOm862e* piece : made) {
        EXPECT_STREQ(piece->getClassInfo()->getName(), "uOm8633");
        EXPECT_STREQ(spawnedBrain(piece)->getClassInfo()->getName(), "cThinkOm8633");
        // The mask keeps the top byte, since the lower ones hold the kind and delay, which differ
        // from the parent's. 0x0E in the rock becomes 0x06 in a piece, so bit 27, the immediate
        // start, isn't passed on.
        EXPECT_EQ(piece->mUserWork[2] & 0xFF000000u, 0x06000000u) << "bits 25 and 26, not 27";
        EXPECT_EQ(piece->mUserWork[3], 7u);
        EXPECT_TRUE(piece->mUCharFlag0 & (1u << 30));
    }
}

// A rock without bit 27 waits with no body until a trigger comes. A near player starts it on stage
// 0x101 but not on 0x800, where the event flag does.
TEST_F(Om862eTest, theTriggersStartTheWaitingRock) {
    const struct {
        const char* mpName;
        u32 mStage;
        bool mIsNear;
        bool mIsEvent;
        bool mIsStarted;
    } cases[] = {
        {"waiting", 0x101, false, false, false},
        {"the player near", 0x101, true, false, true},
        {"the player near on stage 0x800", 0x800, true, false, false},
        {"the event on stage 0x800", 0x800, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        // The stage sits above the low 8 bits of the mission number, hence the shift. It is set
        // before the spawn so the rock sees it from its first frame.
        aVelderGame::mMissionStageNo = c.mStage << 8;
        uOm862e* rock = spawned<uOm862e>(0, 5);
        frame(2);
        EXPECT_EQ(rock->mFallState, uOm862e::FallWaiting);
        EXPECT_EQ(rock->mpHavokBody, nullptr);
        if (c.mIsNear)
            localPlayer(kAt + ZeVector3(100.0f, 0.0f, 0.0f));
        if (c.mIsEvent)
            mpMain->mMissionEventFlag[4] = 0x80000000u >> 5;
        frame(2);
        EXPECT_EQ(rock->mFallState == uOm862e::FallTriggered, c.mIsStarted);
        EXPECT_EQ(rock->mpHavokBody != nullptr, c.mIsStarted);
        if (c.mIsStarted) {
            ZeVector3 velocity;
            sHavok::spInstance->getLinearVelocity(velocity, rock->mpHavokBody);
            EXPECT_GT(velocity.z, 0.0f) << "pushed along z";
        }
        // The flag and the player are removed before the next case, which would otherwise begin
        // with its rock already triggered.
        mpMain->mMissionEventFlag[4] = 0;
        dropLocal();
        cPlayer::resetAll();
        rock->kill();
        frame(2);
    }
}

// First the sending side, then three receivers. The block is the number 2 followed by the position
// as raw float bits.
TEST_F(Om862eTest, aRockBrokenOnlineReportsItsStartOnceAndTheOtherMachineStartsIt) {
    setOnline(true);
    uOm862e* rock = spawned<uOm862e>(2 << 8);
    sItemManager& items = *sItemManager::spInstance;
    items.move();
    const u32 from = items.getRequestNum();
    rock->setPos(ZeVector3(10.0f, 320.0f, -5.0f));
    // Raises the damage flags by hand, as if a hit had used up the rock's life, so the break needs
    // no attacker.
    rock->mUCharFlag0 |= uCharacter::Flag0Damaged | uCharacter::Flag0LifeOut;
    frame(1);
    ASSERT_EQ(items.getRequestNum() - from, 1u);
    const auto& sent = items.getRequest(from).mWords;
    EXPECT_EQ(sent[0], 2u);
    EXPECT_EQ(sent[1], floatWord(10.0f));
    EXPECT_EQ(sent[2], floatWord(320.0f));
    EXPECT_EQ(sent[3], floatWord(-5.0f));

    const struct {
        const char* mpName;
        f32 mX;
        bool mIsTaken;
    } blocks[] = {
        {"a position", 50.0f, true},
        {"not a number", std::numeric_limits<f32>::quiet_NaN(), false},
        {"infinite", std::numeric_limits<f32>::infinity(), false},
    };
    for (const auto& b : blocks) {
        SCOPED_TRACE(b.mpName);
        uOm862e* other = spawned<uOm862e>(2 << 8);
        frame(1);
        // Only x changes between the cases, and y and z are ordinary numbers, so x alone decides
        // whether the block is taken. A refused block must leave both the state and the position
        // as they were.
        const u32 words[uOm::kDataWordNum] = {2, floatWord(b.mX), floatWord(400.0f), floatWord(0.0f), 0};
        other->receiveObjectData(uOm::kSubCodeState, words);
        frame(1);
        EXPECT_EQ(other->mFallState == uOm862e::FallTimed, b.mIsTaken);
        if (b.mIsTaken) {
            EXPECT_LE(std::abs(other->getPos().x - 50.0f), 5.0f) << "moved there, shaking by 5";
            // The delay field is 2, which gives 2 * 10 = 20 frames, counted from the moment the
            // block is taken.
            EXPECT_EQ(other->mFTimer0, 20.0f) << "its timer set";
        } else {
            EXPECT_EQ(other->getPos(), kAt);
        }
        other->kill();
        frame(2);
    }
    setOnline(false);
}

// The same contact and break on two stages. On 0x111 the impact is silent and the break plays
// sound 12; on 0x101 the impact plays from the material bank and the break has no sound 12.
TEST_F(Om862eTest, stage0x111BreaksWithSoundTwelveAndNoImpactSound) {
    for (u32 stage : {0x111u, 0x101u}) {
        SCOPED_TRACE(stage);
        aVelderGame::mMissionStageNo = stage << 8;
        uOm862e* rock = spawned<uOm862e>(0x08000000 | 1 << 8);
        ASSERT_EQ(rock->mRno0, uCharacter::RoutineUpdate);
        takeSounds();
        sHavok::ContactRecord contact;
        contact.mPosition = kAt;
        // A hard downward hit after a pause of 11 steps, strong enough to sound on the other
        // stage, so silence on 0x111 comes from the stage and not from a weak contact.
        contact.mStepsSinceReport = 11;
        contact.mMaterialA = rock->mCharMaterial;
        contact.mMassA = 10.0f;
        contact.mLinearVelocityA = ZeVector3(0.0f, -300.0f, 0.0f);
        rock->onPhysicsContact(&contact, 0);
        // Taken before the break, so that impact sounds and break sounds end up in separate lists.
        const Plays impact = takeSounds();
        EXPECT_EQ(impact.empty(), stage == 0x111u) << "the rock's material sounds elsewhere";
        for (const auto& play : impact)
            EXPECT_EQ(play.first, mpMaterial);
        frame(11);
        EXPECT_TRUE(rock->mStatus & uCharacter::StatusDeathHandled);
        const Plays plays = takeSounds();
        // Looks for the one sound instead of comparing the list, since the break may play others
        // too. The explicit pair types turn the bank pointer into the resource pointer that the
        // list holds.
        const bool isTwelve = std::find(plays.begin(), plays.end(),
                                        std::make_pair<const cResource*, s32>(mpBank, 12)) != plays.end();
        EXPECT_EQ(isTwelve, stage == 0x111u);
        frame(2);
    }
}

// Kinds run from 0 to 12, so 13 is the first one past the end and 0xFF the largest the low byte
// can hold. Such a rock must get through its first frame without a body or a visible mesh.
TEST_F(Om862eTest, kindsAboveTwelveGetNoBodyAndShowNoneOfTheThirteenParts) {
    for (u32 kind : {13u, 0xFFu}) {
        SCOPED_TRACE(kind);
        uOm862e* rock = spawned<uOm8634>(kind);
        EXPECT_EQ(rock->mpHavokBody, nullptr);
        for (u32 part = 0; part < uOm862e::kKindNum; ++part)
            EXPECT_FALSE(rock->isPartsDisp(part)) << part;
        rock->kill();
        frame(2);
    }
}

// Tries the kinds on both sides of each size limit: 0, then 1 and 4, then 5 and 8, then 9 and 12.
// Strength falls with size as 4, 3, 2 and none, and the quiet bit swaps the effect but keeps the
// strength of kind 5.
TEST_F(Om862eTest, hardStageContactsShowTheSizesEffectAndQuakeTheCameraByIt) {
    writeEffects({0x040000B7, 0x040000B8, 0x040000B9});
    sHavok::ContactRecord contact;
    contact.mPosition = kAt;
    contact.mContactKind = 2;
    contact.mMeshFlags = 1;
    contact.mStepsSinceReport = 5;
    const struct {
        u32 mWord2;
        u32 mEffect;  // 0: none and no quake
        f32 mStrength;
    } cases[] = {
        {0, 0x040000B7, 4.0f}, {1, 0x040000B8, 3.0f},
        {4, 0x040000B8, 3.0f}, {5, 0x040000B9, 2.0f},
        {8, 0x040000B9, 2.0f}, {9, 0, 0.0f},
        {12, 0, 0.0f},         {5 | uOm862e::WorkQuiet, 0x040000C2, 2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mWord2);
        uOm862e* rock = spawned<uOm8634>(c.mWord2);
        takeEffects(uOm::kEffectLine);
        // Clears what the spawn and first frame may have asked of the camera, so an active request
        // below can only come from the contact.
        rock->clearRequests();
        rock->mFTimer0 = 100.0f;
        rock->onPhysicsContact(&contact, 0);
        if (c.mEffect) {
            EXPECT_EQ(takeEffects(uOm::kEffectLine), std::vector<std::string>{effectFile(c.mEffect)});
            EXPECT_TRUE(rock->mCamRequest.mActive);
            EXPECT_FLOAT_EQ(rock->mCamRequest.mScale, c.mStrength);
            EXPECT_EQ(rock->mCamRequest.mVector, ZeVector3(1.2f, 3.0f, 1.2f));
            EXPECT_EQ(rock->mCamRequest.mTime, 10);
        } else {
            EXPECT_TRUE(takeEffects(uOm::kEffectLine).empty());
            EXPECT_FALSE(rock->mCamRequest.mActive);
        }
        rock->clearRequests();
        // Each pair breaks one condition and keeps the other: 4 steps is one short of the 5 that
        // worked above, and 0 in the mesh flags means the contact isn't with the stage.
        for (const auto& [steps, sides] : {std::pair<s32, u32>{4, 1}, std::pair<s32, u32>{5, 0}}) {
            contact.mStepsSinceReport = steps;
            contact.mMeshFlags = sides;
            rock->onPhysicsContact(&contact, 0);
            EXPECT_TRUE(takeEffects(uOm::kEffectLine).empty()) << steps << " steps, sides " << sides;
            EXPECT_FALSE(rock->mCamRequest.mActive) << steps << " steps, sides " << sides;
        }
        // The contact record is shared by all cases, so the values changed in the inner loop are
        // put back for the next one.
        contact.mStepsSinceReport = 5;
        contact.mMeshFlags = 1;
        rock->kill();
        frame(2);
    }
}

// Replaces the whole rock's layout with one that has no shapes, so no body can be made. The rock
// must then stay where it was spawned, with its timer still running.
TEST_F(Om862eTest, aRockThePhysicsWorldRefusesKeepsItsPlaceAndStillBreaksOnItsTimer) {
    writeShapelessLayout("tool\\Havok\\LinkCollision\\om862e");
    uOm862e* rock = spawned<uOm862e>(0x08000000 | 3 << 8);
    frame(1);
    EXPECT_EQ(rock->mpHavokBody, nullptr);
    // The same 28 and 32 frames as for a rock with a body, and the same eight pieces at the end,
    // so the break depends on the timer and not on physics.
    frame(26);
    EXPECT_EQ(rock->getPos(), kAt);
    EXPECT_FALSE(rock->mStatus & uCharacter::StatusDeathHandled);
    frame(4);
    EXPECT_TRUE(rock->mStatus & uCharacter::StatusDeathHandled);
    EXPECT_EQ(kinds(pieces(rock)), (std::vector<u32>{1, 2, 3, 4, 9, 11, 11, 12}));
}
