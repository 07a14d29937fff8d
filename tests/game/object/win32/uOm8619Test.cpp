/*
 * Puts a breakable wooden stage object, in its two models uOm8619 and uOm866b, through hits,
 * received data blocks and physics contacts, and checks its lives, meshes, bodies, sounds, effects
 * and sent requests. The fixture writes the asset files first, then a test spawns the object and
 * runs frames between a cause and its check. Taking sounds or effects empties the list, so an
 * empty take means nothing new was played. Numbers go by part: part p has hit node 2+p, falling
 * attack node 5+p, body 2+p, joint 24+p and debris mesh 54+p.
 */
#include "uOm8619.h"
#include "../OmTestRig.h"
#include "CollisionTestSupport.h"
#include "ModelTestSupport.h"
#include "MotionBuilder.h"
#include "cHit.h"
#include "cHitParam.h"
#include "cHitTree.h"
#include "cHitUniqueID.h"
#include "cThink.h"
#include "sItemManager.h"
#include "uShellEffect00.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using Plays = std::vector<std::pair<const cResource*, s32>>;

}  // namespace

class Om8619Test : public OmTestRig {
protected:
    // The base rig has to be up before files can be written, and the files have to exist before a
    // test spawns the object. The bank is written with 22, one above 21, the highest sound number
    // the tests expect. The four empty motions cover motions 1 and 2, which the sway and contact
    // tests look for.
    void SetUp() override {
        OmTestRig::SetUp();
        writeWood("om8619", "om8619", "om8619");
        writeWood("om866b", "om866b", "om866b");
        writeFile("motion\\om\\om8619\\om8619", "lmt", motion_file::buildLmt({{}, {}, {}, {}}));
        mpBank = writeSound("OM\\OM_8619\\OM_8619", 22);
        writeSound("MT\\MT_WOOD\\MT_WOOD", 1);
        writeEffects({325, 0x04000158});
        ASSERT_NO_FATAL_FAILURE(makeStriker(mpStriker, mpAttack));
    }
    // Puts back what tests switch, the online state and turbo. The striker is released before the
    // base rig goes down, because as a member it would otherwise live until the fixture's
    // destructor, after TearDown.
    void TearDown() override {
        setOnline(false);
        mpMain->mIsUseTurbo = true;
        mpStriker.reset();
        OmTestRig::TearDown();
    }
    void writeWood(const std::string& model, const std::string& collision, const std::string& layouts) {
        // Loose joints 10 apart along x; the breakable parts' joints 24 to 26 hang under joint 0.
        std::vector<u8> parents(27, 0xFF);
        std::vector<ZeVector3> offsets;
        for (u32 j = 0; j < 27; ++j) {
            // Joints 0 to 23 have no parent, so moving one leaves the rest in place. Joint 25 ends
            // up at x 250 from the object's origin, since its parent, joint 0, has offset 0.
            parents[j] = j >= 24 ? 0 : 0xFF;
            offsets.push_back(ZeVector3(10.0f * f32(j), 0.0f, 0.0f));
        }
        writeJointModel("model\\om\\om8619\\" + model, parents, offsets);
        // Hit nodes 5 to 7 are the falling parts' contact attacks.
        const std::string file = "collision\\om\\" + collision + "\\" + collision;
        writeCollision(file, 9);
        rHit hit;
        // Nine nodes: 0 and 1 take damage for the whole, 2 to 4 for the three parts, 5 to 7 are
        // the parts' attacks, and 8 is expected to be off once the whole breaks.
        hit.resizeNodes(9);
        for (u32 node = 5; node <= 7; ++node)
            static_cast<rHit::Node*>(hit.getNode(node))->mType = cHitTree::Node::TypeContact;
        // Has to follow writeCollision for the same name, so that the hit data with the contact
        // types is what the object loads.
        writeFile(file, "hit", saveBytes(hit));
        // Layouts -01 and -02 are for the two fixed bodies, while the breakable parts have just
        // the -24 layout between them. Part 1, at joint 25, is still expected to get a body.
        for (const char* piece : {"-01", "-02", "-24"})
            writeBoxLayout("tool\\Havok\\LinkCollision\\" + layouts + piece, {5.0f, 5.0f, 5.0f}, 1.0f);
    }
    // Returns an object that is ready to be damaged, with its starting sounds and effects already
    // drained, so that a test's first take holds just what the test caused. The result is typed T
    // but reads as uOm8619 for either model.
    template <class T = uOm8619>
    T* standing() {
        // Spawned as stage data places it: the brain runs after the object's update.
        T* wood = spawnFromRecord<T>({0.0f, 300.0f, 0.0f});
        frame(32);  // past the 30 frames without damage it starts with
        EXPECT_EQ(wood->getState(), cUnit::StateAlive);
        EXPECT_LE(wood->mMutekiTimer, 0.0f);
        takeSounds();
        takeEffects(uOm::kEffectLine);
        return wood;
    }
    /// A counted hit of `damage` on hit node `part` through the hit path, its attack of `level` along
    /// `along`.
    void strike(uOm8619& wood, u32 part, s32 damage, u32 level, const ZeVector3& along = {1.0f, 0.0f, 0.0f}) {
        // The node is looked up afresh because the index is what a test chooses. ASSERT leaves
        // this function early when the index has no node, so the attack record below is not
        // changed for nothing.
        cHitTree::Node* node = wood.mHit.getNode(part);
        ASSERT_NE(node, nullptr);
        // The one attack record is rewritten in place for each strike, so damage and level hold
        // until the next call. Two strikes made before a frame runs therefore have to land one
        // after the other, as landHit does here.
        cAtckParam& record = *mpAttack->getAtckParam();
        record.mParam.Point = damage;
        record.mParam.DestructionLevel = level;
        mpAttack->setAtckVec(along);
        ASSERT_NO_FATAL_FAILURE(landHit(mpAttack, node, wood));
    }
    // A strike followed by the one frame in which the object handles it. Tests that need two hits
    // in the same frame, or a hit beside a received block, call strike directly.
    void hit(uOm8619& wood, u32 part, s32 damage, u32 level, const ZeVector3& along = {1.0f, 0.0f, 0.0f}) {
        strike(wood, part, damage, level, along);
        frame(1);
    }
    // Hands over a break block as if it came from another machine. In word 1, bit 0 is the whole
    // and bit 1+p is part p, so 0x4 means part 1. Word 2 has the packed direction in its low 16
    // bits and the strength in the byte above, so 1 << 16 | dir is strength 1.
    static void deliver(uOm8619& to, u32 bits, u32 word) {
        const u32 words[uOm::kDataWordNum] = {0, bits, word, 0, 0};
        to.receiveObjectData(uOm::kSubCodeState, words);
    }

    // Differs from both a fresh part's 200 and a broken part's 0, so a second break that wrote the
    // life again would show.
    static constexpr s32 kPartLifeAfter = 77;
    rSoundRequest* mpBank = nullptr;
    std::unique_ptr<uOm86XX> mpStriker;
    cHitTree::Node* mpAttack = nullptr;
};

// Walks both models through the same start values. The two arms of the conditional share a type
// because a uOm866b pointer converts to a uOm8619 pointer.
TEST_F(Om8619Test, bothStartWithTheirBrainsLivesAndTheStandingMeshes) {
    for (const char* name : {"uOm8619", "uOm866b"}) {
        SCOPED_TRACE(name);
        uOm8619* wood = std::string(name) == "uOm8619" ? spawnFromRecord<uOm8619>({0.0f, 300.0f, 0.0f})
                                                       : spawnFromRecord<uOm866b>({0.0f, 300.0f, 0.0f});
        ASSERT_NE(wood, nullptr);
        const cThink* brain = spawnedBrain(wood);
        ASSERT_NE(brain, nullptr);
        // substr(3) cuts off "uOm", so "uOm866b" gives the expected brain name "cThinkOm866b".
        EXPECT_EQ(std::string(brain->getClassInfo()->getName()), "cThinkOm" + std::string(name).substr(3));
        frame(2);
        EXPECT_EQ(wood->mLifeMax, 2000.0f);
        EXPECT_EQ(wood->mMainLife, 2000);
        EXPECT_EQ(wood->mPartLife[2], 200);
        // Mesh 0 is the standing whole. Mesh 1 takes over when it breaks, 2 is the stump left at
        // the end, 30 the debris of the whole and 56 that of part 2, so all four start hidden.
        EXPECT_TRUE(wood->isPartsDisp(0));
        EXPECT_FALSE(wood->isPartsDisp(1));
        EXPECT_FALSE(wood->isPartsDisp(2));
        EXPECT_FALSE(wood->isPartsDisp(30));
        EXPECT_FALSE(wood->isPartsDisp(56));
        EXPECT_NE(wood->mpPieceBody[0], nullptr) << "the top and the base stand as fixed bodies";
        EXPECT_NE(wood->mpPieceBody[1], nullptr);
        // Body 2 belongs to part 0 and is made when that part breaks, not at the start.
        EXPECT_EQ(wood->mpPieceBody[2], nullptr);
        EXPECT_EQ(wood->mHit.getNode(5)->getAtckParam()->mParam.Point, 1500);
        wood->kill();
        frame(2);
    }
}

// Follows part 1 from its first damage to its removal: intact, falling, fading, gone. The 150
// leaves 200 - 150 = 50, and the 60 after it would give -10, which is held at 0. The lives of the
// whole and of part 0 must not move.
TEST_F(Om8619Test, aPartNodeLowersOnlyThatPartAndTwoHundredShootsItOffForItsFall) {
    for (bool isSecond : {false, true}) {
        SCOPED_TRACE(isSecond ? "uOm866b" : "uOm8619");
        uOm8619* wood = isSecond ? standing<uOm866b>() : standing<uOm8619>();
        hit(*wood, 3, 150, 0x1);
        EXPECT_EQ(wood->mPartLife[1], 50);
        EXPECT_EQ(wood->mPartLife[0], 200);
        EXPECT_EQ(wood->mMainLife, 2000);
        EXPECT_EQ(wood->mLife, 2000.0f);
        EXPECT_EQ(wood->mPartState[1], uOm8619::PartIntact);
        // Drops the sounds of the first hit, so the list checked further down holds the break
        // alone.
        takeSounds();
        hit(*wood, 3, 60, 0x1);
        frame(1);
        EXPECT_EQ(wood->mPartLife[1], 0) << "held at 0";
        EXPECT_EQ(wood->mPartState[1], uOm8619::PartFalling);
        EXPECT_NE(wood->mpPieceBody[3], nullptr);
        // The part's own node goes off as its attack node comes on, so the falling part can do
        // damage but can't be hit again.
        EXPECT_FALSE(wood->mHit.getNode(3)->mEntry);
        EXPECT_TRUE(wood->mHit.getNode(6)->mEntry) << "the falling part is an attack";
        EXPECT_EQ(wood->mPushForce, 2.0f) << "a class-0 part push";
        // Reads the live voice to see what it is attached to, which the list from takeSounds
        // doesn't tell. The models differ here: one sound follows joint 25, the other stays at the
        // place of the break.
        const std::vector<const sSoundN::Voice*> breaking = voicesOf(mpBank, 18);
        ASSERT_EQ(breaking.size(), 1u);
        if (isSecond) {
            EXPECT_EQ(breaking[0]->mpAttach, static_cast<uCoord*>(wood)) << "it follows the falling part";
            EXPECT_EQ(breaking[0]->mAttachValue, 25);
        } else {
            EXPECT_EQ(breaking[0]->mpAttach, nullptr) << "played where the joint stood";
        }
        EXPECT_EQ(takeSounds(), (Plays{{mpBank, 18}}));
        EXPECT_EQ(wood->mLife, 2000.0f);
        EXPECT_EQ(wood->mPartState[0], uOm8619::PartIntact);
        frame(29);
        ZeVector3 bodyAt;
        ZeQuaternion bodyRotation;
        // The body is read between two frames on purpose. The joint takes the pose its body had at
        // the end of the previous frame, so the two differ now, and one frame later the joint
        // stands at the bodyAt saved here.
        sHavok::spInstance->getBodyTransform(bodyAt, bodyRotation, wood->mpPieceBody[3]);
        EXPECT_NE(bodyAt, wood->getJoint(25)->mWorldMat.translation()) << "the body moved on";
        frame(1);
        EXPECT_LT(length(wood->getJoint(25)->mWorldMat.translation() - bodyAt), 0.01f)
            << "the joint follows its body";
        // The joints are spread along x only, so a part that hasn't fallen keeps the spawn height
        // of 300.
        EXPECT_NEAR(wood->getJoint(24)->mWorldMat.translation().y, 300.0f, 0.01f) << "the others stand";
        // Long enough for the fall to end. Fading swaps mesh 25 for its debris, mesh 55, and
        // switches off the part's attack, and a further 30 frames finish the fade and free the
        // body.
        frame(200);
        EXPECT_EQ(wood->mPartState[1], uOm8619::PartFading);
        EXPECT_FALSE(wood->mHit.getNode(6)->mEntry);
        EXPECT_FALSE(wood->isPartsDisp(25));
        EXPECT_TRUE(wood->isPartsDisp(55)) << "its debris";
        frame(30);
        EXPECT_EQ(wood->mPartState[1], uOm8619::PartGone);
        EXPECT_FALSE(wood->isPartsDisp(55));
        EXPECT_EQ(wood->mpPieceBody[3], nullptr);
        wood->kill();
        frame(2);
    }
}

// Breaks the whole with each strength class in each model. The attack's level picks the class,
// 0x20 giving 2, 0x4 giving 1 and 0x1 giving 0, and the class picks the push. The models differ in
// class 2 alone, 200 against 130.
TEST_F(Om8619Test, theWholeBreaksOnTwoThousandAndThePushFollowsTheStrengthClass) {
    const struct {
        u32 mLevel;
        u8 mPower;
        f32 mPush8619;
        f32 mPush866b;
    } cases[] = {
        {0x0020, 2, 200.0f, 130.0f},
        {0x0004, 1, 90.0f, 90.0f},
        {0x0001, 0, 40.0f, 40.0f},
    };
    for (const auto& c : cases) {
        for (bool isSecond : {false, true}) {
            SCOPED_TRACE(testing::Message() << "level " << c.mLevel << (isSecond ? " uOm866b" : " uOm8619"));
            uOm8619* wood = isSecond ? standing<uOm866b>() : standing<uOm8619>();
            // Nodes 0 and 1 lower the same life: 2000 - 1500 = 500 after this hit, and the 500 on
            // node 1 brings it to 0 and starts the break.
            hit(*wood, 0, 1500, c.mLevel);
            EXPECT_EQ(wood->mMainLife, 500);
            EXPECT_EQ(wood->mBreakState, uOm8619::BreakNone);
            hit(*wood, 1, 500, c.mLevel);
            frame(1);
            EXPECT_EQ(wood->mBreakState, uOm8619::BreakFalling);
            EXPECT_EQ(wood->mBreakPower, c.mPower);
            EXPECT_EQ(wood->mPushForce, isSecond ? c.mPush866b : c.mPush8619);
            EXPECT_EQ(wood->mLife, 2000.0f) << "the object's own life never changes";
            // Compared as a whole list, so a second effect or sound from the same break would fail
            // the test too.
            EXPECT_EQ(takeEffects(uOm::kEffectLine), std::vector<std::string>{effectFile(325)});
            EXPECT_EQ(takeSounds(), (Plays{{mpBank, 12}}));
            EXPECT_FALSE(wood->isPartsDisp(0));
            EXPECT_TRUE(wood->isPartsDisp(1));
            EXPECT_FALSE(wood->mHit.getNode(8)->mEntry);
            hit(*wood, 0, 900, c.mLevel);
            EXPECT_EQ(wood->mMainLife, 0) << "later damage changes nothing";
            frame(110);
            EXPECT_EQ(wood->mBreakState, uOm8619::BreakFading);
            EXPECT_TRUE(wood->isPartsDisp(30));
            EXPECT_FALSE(wood->isPartsDisp(14));
            frame(30);
            // BreakNone is the state both before a break and after its fade, so it can't tell the
            // two apart. The stump mesh and the freed body show that the break has run through.
            EXPECT_EQ(wood->mBreakState, uOm8619::BreakNone);
            EXPECT_FALSE(wood->isPartsDisp(30));
            EXPECT_TRUE(wood->isPartsDisp(2)) << "the stump";
            EXPECT_EQ(wood->mpPieceBody[0], nullptr);
            EXPECT_EQ(wood->getState(), cUnit::StateAlive) << "it stays in the stage";
            wood->kill();
            frame(2);
        }
    }
}

// Checks both sides of the network: an object broken here reports its breaks, and one broken by a
// received block reports nothing.
TEST_F(Om8619Test, onlineBreaksGoOutOnceInOneBlockAndAReceiverBreaksWithoutSending) {
    setOnline(true);
    sItemManager& items = *sItemManager::spInstance;
    uOm8619* wood = standing();
    items.move();
    // The count is kept as the starting point, so getRequest(from) is the first request made after
    // this line and the difference is how many were sent.
    u32 from = items.getRequestNum();
    // Both strikes land before a frame runs, so one update sees both broken parts. Nodes 2 and 4
    // are parts 0 and 2, whose bits are 0x2 and 0x8.
    strike(*wood, 2, 200, 0x4);
    strike(*wood, 4, 200, 0x4, {0.0f, 0.0f, 1.0f});
    frame(2);
    ASSERT_EQ(items.getRequestNum() - from, 1u) << "both parts in one block";
    EXPECT_EQ(items.getRequest(from).mWords[1], 0x2u | 0x8u);
    EXPECT_EQ(wood->mBreakPower, 1);
    EXPECT_NE(wood->mPartBreakDir[0], 0) << "taken from the hit";
    // Both parts have strength 1, so the OR keeps 1 in the strength byte, while the two directions
    // mix bit by bit in the low 16 bits.
    EXPECT_EQ(items.getRequest(from).mWords[2],
              (1u << 16 | wood->mPartBreakDir[0]) | (1u << 16 | wood->mPartBreakDir[2]))
        << "the parts' words as the update took them from the hit, ORed";
    EXPECT_EQ(wood->mPartState[0], uOm8619::PartFalling);
    EXPECT_EQ(wood->mPartState[2], uOm8619::PartFalling);
    from = items.getRequestNum();
    // Struck along another axis than the parts, so a stale part direction in the block would be
    // noticed.
    hit(*wood, 0, 2000, 0x20, {0.0f, 0.0f, -1.0f});
    frame(1);
    ASSERT_EQ(items.getRequestNum() - from, 1u);
    EXPECT_EQ(items.getRequest(from).mWords[1], 0x1u) << "the whole";
    EXPECT_NE(wood->mBreakDir, wood->mPartBreakDir[0]) << "another direction";
    EXPECT_EQ(items.getRequest(from).mWords[2], 2u << 16 | wood->mBreakDir)
        << "the break's direction and power";
    // Node 3 is still unbroken and gets enough damage to break, yet the count stays at the one
    // request of the whole break.
    hit(*wood, 3, 200, 0x1);
    frame(2);
    EXPECT_EQ(items.getRequestNum() - from, 1u) << "after the whole break nothing more is sent";

    // A second object plays the receiver. The request count is read again after it is standing, so
    // its start can't count against it.
    uOm8619* other = standing();
    const u16 dir = uOm::packDir(ZeVector3(0.0f, 0.0f, -1.0f));
    from = items.getRequestNum();
    deliver(*other, 0x4, 1u << 16 | dir);
    frame(2);
    EXPECT_EQ(other->mPartState[1], uOm8619::PartFalling);
    EXPECT_EQ(other->mPartBreakDir[1], dir);
    EXPECT_EQ(other->mBreakPower, 1);
    EXPECT_EQ(other->mPushForce, 20.0f);
    // The same part with an empty word: if the block were taken again, the stored direction would
    // become 0.
    deliver(*other, 0x4, 0);
    frame(1);
    EXPECT_EQ(other->mPartBreakDir[1], dir) << "taken once";
    // Names the whole through bit 0, plus high bits that belong to no part. Strength 0xFF is past
    // the last class and gets the push of class 0, which is 40 for the whole.
    deliver(*other, 0x1 | 0xFFFFFFF0u, 0xFF0000u | dir);
    frame(2);
    EXPECT_EQ(other->mBreakState, uOm8619::BreakFalling);
    EXPECT_EQ(other->mBreakDir, dir);
    EXPECT_EQ(other->mPushForce, 40.0f) << "a strength byte above 2 pushes as class 0";
    EXPECT_EQ(items.getRequestNum(), from) << "the receiver never sends";
    // Even a real hit that empties part 0 sends nothing once the whole has been broken by a block.
    hit(*other, 2, 200, 0x1);
    frame(2);
    EXPECT_EQ(items.getRequestNum(), from);
}

// Compares the fades at a game speed of 0.05. From 20, uOm866b still loses 1 a frame and reaches
// 10 after ten frames, where the fade ends, while uOm8619 shows no change and is still fading.
TEST_F(Om8619Test, atGameSpeedFiveHundredthsTheSecondModelsFadesStillAdvance) {
    const struct {
        bool mIsSecond;
        u8 mAfterOne;
        u8 mStateAfterTen;
    } cases[] = {
        {true, 19, uOm8619::BreakNone},
        {false, 20, uOm8619::BreakFading},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mIsSecond ? "uOm866b" : "uOm8619");
        uOm8619* wood = c.mIsSecond ? standing<uOm866b>() : standing<uOm8619>();
        mpMain->mIsUseTurbo = false;
        mpMain->setDelta(0.05f);
        // Starts in the middle of a fade by setting the state directly, which skips the hits and
        // the fall. mBroken is set along with it, as the object would be broken by then.
        wood->mBreakState = uOm8619::BreakFading;
        wood->mBroken = 1;
        for (u32 m = 1; m <= 5; ++m)
            wood->mMaterialTransparency[m] = 20;
        frame(1);
        EXPECT_EQ(wood->mMaterialTransparency[1], c.mAfterOne);
        frame(9);
        EXPECT_EQ(wood->mBreakState, c.mStateAfterTen) << "ends at 10 or less";
        // Back to full speed before the kill, so the frames that remove the object and the next
        // case run normally.
        mpMain->mIsUseTurbo = true;
        wood->kill();
        frame(2);
    }
}

// Calls the hit handler directly, with no damage and no frame in between, so motion and step are
// seen just as the handler leaves them. Types 0, 10 and 20 give motion 2, and type 5 gives motion
// 1 with step 4.
TEST_F(Om8619Test, lightShellsSwayItAndOtherHitsKnockIt) {
    const struct {
        u8 mShellType;
        u32 mMotion;
        u8 mStep;
    } cases[] = {{10, 2, 0}, {0, 2, 0}, {20, 2, 0}, {5, 1, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "shell type " << u32(c.mShellType));
        uOm8619* wood = standing();
        uShellEffect00 shell;
        shell.mShellType = c.mShellType;
        wood->receiveHit(wood->mHit.getNode(0), mpAttack, &shell);
        EXPECT_EQ(wood->getMotion(0).getMotionNo(), c.mMotion);
        EXPECT_EQ(wood->mSwayStep, c.mStep);
        wood->kill();
        frame(2);
    }
    uOm8619* wood = standing();
    // Motion and step are saved first and compared with themselves, so the check doesn't depend on
    // which motion a standing object plays.
    const u32 motion = wood->getMotion(0).getMotionNo();
    const u8 step = wood->mSwayStep;
    uShellEffect00 shell;
    wood->receiveHit(wood->mHit.getNode(2), mpAttack, &shell);
    EXPECT_EQ(wood->getMotion(0).getMotionNo(), motion) << "a part node does not sway";
    EXPECT_EQ(wood->mSwayStep, step);
}

// Feeds one contact record by hand three times: first without the stage flag, then with it, then
// the same again. Only the second call may play anything.
TEST_F(Om8619Test, theToppledTopsFirstStageContactPlaysOnce) {
    uOm8619* wood = standing();
    sHavok::ContactRecord contact;
    contact.mPosition = ZeVector3(0.0f, 10.0f, 0.0f);
    contact.mMaterialA = 4;
    wood->onPhysicsContact(&contact, 0);
    EXPECT_EQ(takeSounds(), Plays{}) << "a contact off the stage";
    // This flag is the one change from the first call, so it alone decides that the contact counts
    // as touching the stage.
    contact.mMeshFlags = 1;
    wood->onPhysicsContact(&contact, 0);
    EXPECT_EQ(takeEffects(uOm::kEffectLine), std::vector<std::string>{effectFile(0x04000158)});
    EXPECT_EQ(takeSounds(), (Plays{{mpBank, 15}}));
    EXPECT_EQ(wood->getMotion(0).getMotionNo(), 1u);
    wood->onPhysicsContact(&contact, 0);
    EXPECT_EQ(takeSounds(), Plays{});
}

// Tries bit patterns and strengths beyond the valid ones. None of the patterns has bit 0, so the
// whole must stay unbroken. High bits name no part, and strength 0xFF falls back to the class 0
// push of 2, while strength 2 gives 40.
TEST_F(Om8619Test, receivedBlocksOfAnyPatternBreakEachPartOnceWithinItsTables) {
    setOnline(true);
    sItemManager& items = *sItemManager::spInstance;
    const struct {
        u32 mBits;
        u32 mWord;
        u8 mPartState0;
        u8 mPartState2;
        f32 mPush;
    } cases[] = {
        {0xFFFFFFF0u, 0xFFFFFFFFu, uOm8619::PartIntact, uOm8619::PartIntact, 0.0f},
        {0xFFFFFFFEu, 0xFFFFFFFFu, uOm8619::PartFalling, uOm8619::PartFalling, 2.0f},
        {0x00000008u, 0x00FF1234u, uOm8619::PartIntact, uOm8619::PartFalling, 2.0f},
        {0x00000002u, 0x00021234u, uOm8619::PartFalling, uOm8619::PartIntact, 40.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.mBits << " " << c.mWord);
        uOm8619* wood = standing();
        const u32 from = items.getRequestNum();
        deliver(*wood, c.mBits, c.mWord);
        frame(2);
        EXPECT_EQ(wood->mPartState[0], c.mPartState0);
        EXPECT_EQ(wood->mPartState[2], c.mPartState2);
        EXPECT_EQ(wood->mPushForce, c.mPush);
        EXPECT_EQ(wood->mBreakState, uOm8619::BreakNone);
        // A received break sets the part's life to 0, so taking the block twice would wipe out
        // this value. Where the block doesn't name part 0, the value must stay as well.
        wood->mPartLife[0] = kPartLifeAfter;
        deliver(*wood, c.mBits, c.mWord);
        frame(2);
        EXPECT_EQ(wood->mPartLife[0], kPartLifeAfter) << "a part is taken once";
        EXPECT_EQ(items.getRequestNum(), from) << "nothing sent back";
        wood->kill();
        frame(2);
    }
}

// A received break of part 1 meets a hit on node 0 in the same frame. The life goes to 0 and the
// sound plays at once, but the part starts to fall one frame later, when the sound plays again.
TEST_F(Om8619Test, aReceivedPartBreakWaitsOutAFrameWhoseHitStruckAnotherNodeAndKeepsTheReceivedPush) {
    setOnline(true);
    uOm8619* wood = standing();
    const u16 dir = uOm::packDir(ZeVector3(0.0f, 0.0f, -1.0f));
    deliver(*wood, 0x4, 1u << 16 | dir);
    // 10 damage leaves the whole standing. Its level 0x20 is class 2, so a mix-up with the
    // received strength 1 would show as a push of 40 instead of 20.
    strike(*wood, 0, 10, 0x20);
    frame(1);
    ASSERT_EQ(wood->mPartLife[1], 0);
    EXPECT_EQ(wood->mPartState[1], uOm8619::PartIntact) << "held back by the hit on node 0";
    EXPECT_EQ(wood->mpPieceBody[3], nullptr);
    EXPECT_EQ(takeSounds(), (Plays{{mpBank, 18}}));
    frame(1);
    EXPECT_EQ(wood->mPartState[1], uOm8619::PartFalling);
    EXPECT_NE(wood->mpPieceBody[3], nullptr);
    EXPECT_EQ(takeSounds(), (Plays{{mpBank, 18}})) << "handled again, sound included";
    EXPECT_EQ(wood->mPartBreakDir[1], dir);
    EXPECT_EQ(wood->mBreakPower, 1) << "the received power, not the strong hit's";
    EXPECT_EQ(wood->mPushForce, 20.0f);
}

// Lets part 2 fall on a real floor mesh instead of a hand-made contact. The mesh stays referenced
// by floor for the whole test, and the lists are cleared before it goes out of scope.
TEST_F(Om8619Test, aFallingPartLandsOnceOnTheStageWithItsSoundAndItsAttackEnds) {
    SbcBuilder builder;
    builder.addPart();
    addFloor(builder, 0.0f, 0.0f, 5000.0f, 0.0f, false, 0x1000);
    const MeshRef floor(loadMesh(builder));
    ASSERT_NE(mpMain->getCollision()->addList(floor.get(), 3, false), nullptr);
    uOm8619* wood = standing();
    takeSounds();
    hit(*wood, 4, 200, 0x1, {0.0f, -1.0f, 0.0f});
    u32 frames = 0;
    // Stops at the landing or after 150 frames. The check after the loop tells the two apart, so a
    // part that never lands fails instead of hanging the test.
    while (!wood->mPartLanded[2] && frames < 150) {
        frame(1);
        ++frames;
    }
    EXPECT_EQ(wood->mPartLanded[2], 1) << "within 150 frames";
    EXPECT_EQ(takeSounds(), (Plays{{mpBank, 18}, {mpBank, 21}})) << "the break, then the landing";
    EXPECT_FALSE(wood->mHit.getNode(7)->mEntry) << "a landed part hurts no more";
    // Landing ends the attack but not the fall: the state stays PartFalling until the fade begins.
    EXPECT_EQ(wood->mPartState[2], uOm8619::PartFalling);
    frame(20);
    EXPECT_EQ(takeSounds(), Plays{}) << "once";
    wood->kill();
    frame(2);
    mpMain->getCollision()->clearLists();
}
