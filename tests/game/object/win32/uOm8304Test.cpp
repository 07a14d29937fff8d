/*
 * These tests drive a family of breakable objects: a large one that breaks into sixteen pieces, a
 * medium one that breaks into four, the pieces themselves, which break in two, and a smallest
 * piece that breaks into nothing. The fixture writes the resource files first, then a member is
 * placed with its variant and shape words, and stepped frames carry it through start, flight or
 * drop, and break. Results are read from the routine numbers, the pending action request and the
 * units found on the spawn line. Several tests call update, think, the damage filter or the
 * contact handler directly, to pin one step without the frame loop around it.
 */
#include "uOm8304.h"
#include "../OmTestRig.h"
#include "cHit.h"
#include "cHitParam.h"
#include "cHitTree.h"
#include "cThinkOm.h"
#include "sHavok.h"
#include "uGh0A.h"
#include "uShellEffectA0.h"

#include <memory>
#include <string>
#include <vector>

class Om8304Test : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        // The first list gives one hit node per entry, and its value becomes the node's type. In
        // the 8309 list the entries alternate, so node 0 is a contact node and node 1 a damage
        // node, which the damage and brain tests depend on.
        writeMember("om8304", {0, 0, 1, 1, 1}, {0x0600006A, 0x04000074, 0xC4});
        writeMember("om8308", {0, 1}, {0x0600006B, 0x04000075});
        writeMember("om8309", {0, 1, 0, 1, 0, 1, 0, 1}, {0x0600006C, 0x04000076});
        writeMember("om830B", {0, 1, 0, 1}, {});
        writeBoxLayout("tool\\Havok\\LinkCollision\\om8308", {40.0f, 40.0f, 40.0f}, 1.0f);
        // Layouts 00 to 03 match shape words 0 to 3; the test of oversized shape words expects the
        // body to come from number 3. No layout is written for 8304, and that is why the thrown
        // large object breaks at once.
        for (u32 i = 0; i < 4; ++i)
            writeBoxLayout("tool\\Havok\\LinkCollision\\om8309_0" + std::to_string(i), {20.0f, 20.0f, 20.0f},
                           1.0f);
        for (u32 i = 0; i < 2; ++i)
            writeBoxLayout("tool\\Havok\\LinkCollision\\om830B_0" + std::to_string(i), {10.0f, 10.0f, 10.0f},
                           1.0f);
    }
    void TearDown() override {
        // The refused spawn test sets a bit here. Clearing it in the teardown also covers a failed
        // ASSERT, which leaves a test before its last lines run.
        mpMain->mSystemFlag = 0;
        OmTestRig::TearDown();
    }
    /// A member's model, its hit set of nodes of `types`, its sound bank and effects.
    void writeMember(const std::string& name, const std::vector<s32>& types,
                     std::initializer_list<u32> effects) {
        writeModel("model\\om\\om8304\\" + name);
        rObjAdj adjust;
        adjust.resizeNodes(1);
        writeFile("collision\\om\\om8304\\" + name, "oba", saveBytes(adjust));
        rHit hit;
        hit.resizeNodes(u32(types.size()));
        for (u32 i = 0; i < types.size(); ++i)
            static_cast<rHit::Node*>(hit.getNode(i))->mType = s8(types[i]);
        writeFile("collision\\om\\om8304\\" + name, "hit", saveBytes(hit));
        // Dropping the leading "om" and raising the rest turns om830B into 830B, so the sound goes
        // to OM\OM_830B\OM_830B. The cast to u8 matters because toupper must not be given a
        // negative char.
        std::string bank = name.substr(2);
        for (char& c : bank)
            c = char(std::toupper(u8(c)));
        writeSound("OM\\OM_" + bank + "\\OM_" + bank, 13);
        // The 830B member passes an empty list, and then no effect is written for it.
        if (effects.size())
            writeEffects(effects);
    }
    // Places a member and fills in the words that select its behaviour. They have to be written
    // before the first frame call, since the object starts from them; each test steps its frames
    // after this returns.
    template <class T>
    T* member(const ZeVector3& at, u32 variant, u32 shape = 0) {
        T* object = place<T>(at);
        object->setControlStatus(uCharacter::ControlObject);  // as its set record gives it
        object->mUserWork[uOm8304Base::kVariantWord] = variant;
        object->mUserWork[uOm8304Base::kShapeWord] = shape;
        return object;
    }
    // Walks the spawn line from its top and keeps the units that cast to T, in line order. Asking
    // for the base class therefore finds a member of any kind. Units made through member() are not
    // what this counts, only those that a break put on that line.
    template <class T>
    static std::vector<T*> spawned() {
        std::vector<T*> units;
        for (cUnit* u = sUnit::spInstance->getLine(kSpawnLine).getTop(); u; u = u->getNext()) {
            if (auto* unit = zeCast<T>(u))
                units.push_back(unit);
        }
        return units;
    }
};

TEST_F(Om8304Test, aThrownLargeObjectBreaksOnItsFirstFrameIntoSixteenPiecesAtTheSubFrames) {
    uOm8304* object = member<uOm8304>({1000.0f, 0.0f, 0.0f}, uOm8304Base::VariantThrown);
    frame(3);
    EXPECT_EQ(object->mRno0, uCharacter::RoutineDie) << "no layout: broken at once";
    const std::vector<uOm8309*> pieces = spawned<uOm8309>();
    ASSERT_EQ(pieces.size(), 16u);
    // Four frames in the object's own space, each carrying the same four offsets, give 4 x 4 = 16
    // pieces. The angles are radians: a half turn about y with -10 degrees about z for the first,
    // then 9, -6 and 8 degrees about z.
    const ZeVector3 frames[4] = {{-103, 484, 0}, {111, 504, 0}, {-194, 253, 0}, {159, 226, 0}};
    const ZeVector3 angles[4] = {{0.0f, 3.1415927f, -0.17453294f},
                                 {0.0f, 0.0f, 0.15707964f},
                                 {0.0f, 0.0f, -0.10471976f},
                                 {0.0f, 0.0f, 0.13962634f}};
    const ZeVector3 offsets[4] = {{-90, 0, -105}, {-77, 0, 115}, {128, 0, 105}, {113, 0, -95}};
    for (u32 k = 0; k < 4; ++k) {
        ZeMatrix frame;
        frame.setRotationXYZ(angles[k]);
        // The object stands at x = 1000, so its position is added to the frame's origin: frame 0
        // sits at (897, 484, 0). Each offset is then turned and moved by this matrix to give the
        // expected place.
        frame.setRow(3, frames[k] + ZeVector3(1000.0f, 0.0f, 0.0f), 1.0f);
        for (u32 p = 0; p < 4; ++p) {
            SCOPED_TRACE(std::to_string(k) + "/" + std::to_string(p));
            // The pieces must appear frame by frame, with the shapes in order inside each frame.
            // Index 6, for instance, is shape 2 of frame 1, and a changed spawn order would fail
            // the position check.
            const uOm8309* piece = pieces[4 * k + p];
            EXPECT_LT(length(piece->getPos() - transformPoint(offsets[p], frame)), 1e-2f);
            EXPECT_EQ(piece->getUserWork(0), u32(uOm8304Base::VariantThrown));
            EXPECT_EQ(piece->getUserWork(1), p);
            EXPECT_EQ(piece->mControlStatus, 5);
            EXPECT_EQ(piece->mDamagePos, ZeVector3(1000.0f, 0.0f, 0.0f)) << "no hit: the parent's position";
            EXPECT_EQ(piece->mDamageVec, ZeVector3(0.0f, 1.0f, 0.0f));
            EXPECT_EQ(spawnedBrain(piece), nullptr) << "the pieces' think id names no brain";
        }
    }
}

TEST_F(Om8304Test, theSmallestPieceMakesNothingAndFadesForThirtyFrames) {
    uOm830B* piece = member<uOm830B>({}, 3);
    frame(2);
    piece->requestAction(uCharacter::ModeDie, 0);
    frame(1);
    EXPECT_TRUE(spawned<uOm8304Base>().empty());
    EXPECT_EQ(piece->mRno2, 1);
    // The frame above only starts the fade. Fifteen more leave 15/30 = 0.5 of the opacity, 29 in
    // all still keep the piece in its update routine, and the thirtieth sends it to the die
    // routine.
    frame(15);
    EXPECT_NEAR(piece->mOmTransparency, 15.0f / 30.0f, 1e-4f);
    frame(14);
    EXPECT_EQ(piece->mRno0, uCharacter::RoutineUpdate);
    frame(1);
    EXPECT_EQ(piece->mRno0, uCharacter::RoutineDie);
}

TEST_F(Om8304Test, theSickleCreatureItsShotAndTheFamilyDealTheWholeLife) {
    uOm8309* piece = member<uOm8309>({}, 3);
    frame(2);
    // A life far from the incoming damage of 40 makes the two outcomes easy to tell apart: a
    // result of 1000 is the whole life, and 40 is the damage passed through unchanged.
    piece->mLifeMax = 1000.0f;
    auto creature = std::make_unique<uGh0A>();
    auto shot = std::make_unique<uShellEffectA0>();
    auto large = std::make_unique<uOm8304>();
    auto other = std::make_unique<uOm83XX>();
    struct Case {
        // The attackers are never placed in the world. The filter tells them apart by the unit
        // that the attacking node points to, so bare objects are enough.
        const char* name;
        cUnit* attacker;
        s32 damage;
        bool kama;
    };
    const Case cases[] = {
        {"sickle creature", creature.get(), 1000, true},
        {"sickle shot", shot.get(), 1000, true},
        {"large object", large.get(), 1000, false},
        {"another unit", other.get(), 40, false},
    };
    cHitTree::Node* body = piece->mHit.getNode(1);
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(body->mType, cHitTree::Node::TypeDamage);
    cHitTree::Node attack;
    const cHitParam record;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this reset the large object's case would still see the flag that the sickle
        // shot's case had set, and would fail although the filter had left it alone.
        piece->mIsKamaAtck = false;
        attack.mpUnit = c.attacker;
        body->getDmgParam()->mpAtckNode = &attack;
        EXPECT_EQ(piece->filterDamageByNode(40, 1, record), c.damage);
        EXPECT_EQ(piece->mIsKamaAtck, c.kama);
        // The same hit asked about node 0 keeps its 40, even from a sickle, because the full life
        // is dealt through a damage node only.
        EXPECT_EQ(piece->filterDamageByNode(40, 0, record), 40) << "an attack node";
    }
    // The attacking node is a local variable, while the piece outlives this function. The pointer
    // is dropped so that nothing reads the dead node later.
    body->getDmgParam()->mpAtckNode = nullptr;
}

TEST_F(Om8304Test, aThrownPieceSpinsAtATenthForHitsOtherThanTheSickles) {
    f32 spin[2] = {};
    for (const bool kama : {true, false}) {
        SCOPED_TRACE(kama);
        uOm8309* piece = member<uOm8309>({0.0f, 500.0f, 0.0f}, uOm8304Base::VariantThrown);
        // The hit lies 100 units behind the piece on z and pushes along y. Push and lever are at
        // right angles, which is what makes the piece turn; a push along z would pass through its
        // centre and give no spin to compare.
        piece->mDamagePos = {0.0f, 500.0f, -100.0f};
        piece->mDamageVec = {0.0f, 1.0f, 0.0f};  // across the throw
        piece->mIsKamaAtck = kama;
        frame(2);
        ASSERT_TRUE(piece->mIsHavokMove);
        ZeVector3 velocity;
        sHavok::spInstance->getAngularVelocity(velocity, piece->mpHavokBody);
        spin[kama ? 0 : 1] = length(velocity);
        // The first piece is taken away before the second is thrown from the same point, so that
        // the two bodies cannot collide.
        sUnit::spInstance->removeUnit(piece);
        delete piece;
    }
    // This check must stand before the ratio. If neither piece turned at all, both speeds would be
    // 0 and the comparison below would pass without proving anything.
    EXPECT_GT(spin[0], 1.0f);
    EXPECT_NEAR(spin[1], 0.1f * spin[0], 0.01f * spin[0]);
}

TEST_F(Om8304Test, onlyAThrownObjectPlaysTheBreakSoundAsItStartsToFly) {
    for (const u32 variant : {u32(uOm8304Base::VariantThrown), u32(uOm8304Base::VariantInherit)}) {
        SCOPED_TRACE(variant);
        uOm8309* piece = member<uOm8309>({0.0f, 500.0f, 0.0f}, variant);
        // Sounds played so far are taken out of the record, so the count below holds only what
        // starting the flight plays. Both variants do fly, and the thrown one alone is heard.
        takeSounds();
        frame(2);
        ASSERT_TRUE(piece->mIsHavokMove);
        EXPECT_EQ(playCount(uOm8309::sResMan.getSound(0), uOm8304Base::kBreakSound),
                  variant == uOm8304Base::VariantThrown ? 1u : 0u);
        sUnit::spInstance->removeUnit(piece);
        delete piece;
    }
}

TEST_F(Om8304Test, aPieceBreaksByStageContactOnlyAfterEightFramesOfFlight) {
    uOm8309* piece = member<uOm8309>({0.0f, 500.0f, 0.0f}, uOm8304Base::VariantInherit);
    frame(2);
    ASSERT_TRUE(piece->mIsHavokMove);
    struct Case {
        f32 flown;
        u32 meshFlags;
        bool breaks;
    };
    // The limit is exclusive: 8 frames of flight are still too few and 9 are enough. The last case
    // shows that time alone does not break the piece, as a contact with no mesh flag set is
    // ignored.
    const Case cases[] = {{5.0f, 1, false}, {8.0f, 1, false}, {9.0f, 2, true}, {9.0f, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flown);
        // Making the requested action equal to the current one removes a pending request, so a
        // break asked for in one case cannot be taken for the result of the next.
        piece->mActReqNo = piece->mActNo;
        // The flight timer runs down from its maximum, so the time flown is the maximum minus the
        // timer. Flown 9 means a timer 9 below its start.
        piece->mHavokMoveTimer = piece->mHavokMoveTimerMax - c.flown;
        sHavok::ContactRecord contact;
        contact.mMeshFlags = c.meshFlags;
        piece->onPhysicsContact(&contact, 0);
        EXPECT_EQ(piece->mActReqNo == uCharacter::ModeDie, c.breaks);
    }
    piece->mActReqNo = piece->mActNo;
    // An empty timer ends the flight without any contact. The update only files the request, so
    // mRno1 is still 0 when the request already names the die action.
    piece->mHavokMoveTimer = 0.0f;
    piece->update();
    EXPECT_EQ(piece->mRno1, 0);
    EXPECT_EQ(piece->mActReqNo, uCharacter::ModeDie) << "the flight ran out";
}

TEST_F(Om8304Test, aDroppedLargeObjectLandsWithAShakeAndStaysWhileTheOthersShatter) {
    struct Case {
        const char* name;
        uOm8304Base* object;
        bool stays;
    };
    const Case cases[] = {
        {"8304", member<uOm8304>({0.0f, 300.0f, 0.0f}, uOm8304Base::VariantDrop), true},
        {"8308", member<uOm8308>({3000.0f, 300.0f, 0.0f}, uOm8304Base::VariantDrop), false},
        {"8309", member<uOm8309>({6000.0f, 300.0f, 0.0f}, uOm8304Base::VariantDrop), false},
    };
    for (const Case& c : cases)
        c.object->mFTimer0 = 4.0f;
    frame(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uOm8304Base& object = *c.object;
        EXPECT_EQ(object.mRno3, 1);
        object.update();
        EXPECT_FLOAT_EQ(object.mOmTransparency, 0.25f) << "fading in";
        for (u32 i = 0; i < 3; ++i)
            object.update();
        EXPECT_EQ(object.mRno3, 2);
        EXPECT_TRUE(object.mIsAtck);
        // The landing is forced through the jump phase rather than waited for. Both requests are
        // emptied first, so an active one afterwards can come only from this one update.
        object.mJump.mRno = cJump::PhaseGround;
        object.mCamRequestAt = {};
        object.mPadRequestAt = {};
        object.update();
        EXPECT_FALSE(object.mIsAtck);
        EXPECT_EQ(object.mCamRequestAt.mActive != 0, c.stays);
        EXPECT_EQ(object.mPadRequestAt.mActive != 0, c.stays);
        // The large object moves on to state 3 and stays. The others keep state 2 and have a die
        // request pending instead, to be carried out later.
        EXPECT_EQ(object.mRno3, c.stays ? 3 : 2);
        EXPECT_EQ(object.mActReqNo == uCharacter::ModeDie, !c.stays);
    }
}

TEST_F(Om8304Test, aDropThatNeverLandsBreaksAfter120Frames) {
    uOm8308* object = member<uOm8308>({0.0f, 300.0f, 0.0f}, uOm8304Base::VariantDrop);
    frame(2);
    // Ending the fade at once puts the object into its fall with the very next update, so the
    // count of 120 starts from a known point.
    object->mFTimer0 = 0.0f;
    object->update();
    ASSERT_EQ(object->mRno3, 2);
    for (u32 i = 0; i < 119; ++i) {
        // Setting the phase again before each step keeps the jump from reaching the ground by
        // itself. After 119 such updates there is no request yet, and the one after the loop is
        // the 120th.
        object->mJump.mRno = cJump::PhaseFall;
        object->update();
    }
    EXPECT_NE(object->mActReqNo, uCharacter::ModeDie);
    object->update();
    EXPECT_EQ(object->mActReqNo, uCharacter::ModeDie);
}

TEST_F(Om8304Test, aMediumObjectsPiecesInheritItsVelocitiesAndARefusedSpawnStillBreaksIt) {
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused);
        // With this bit set the spawns are refused. The parent must still reach its die routine,
        // and the loop over the pieces then has nothing to check.
        mpMain->mSystemFlag = refused ? 0x20 : 0;
        uOm8308* object = member<uOm8308>({0.0f, 500.0f, 0.0f}, uOm8304Base::VariantInherit);
        object->mLinearVelocity = {0.0f, 0.0f, 300.0f};
        frame(2);
        ASSERT_TRUE(object->mIsHavokMove);
        object->requestAction(uCharacter::ModeDie, 0);
        frame(1);
        EXPECT_EQ(object->mRno0, uCharacter::RoutineDie);
        const std::vector<uOm8309*> pieces = spawned<uOm8309>();
        ASSERT_EQ(pieces.size(), refused ? 0u : 4u);
        for (const uOm8309* piece : pieces) {
            EXPECT_EQ(piece->getUserWork(0), u32(uOm8304Base::VariantInherit));
            // The comparison reads the parent's velocity after its break, so the parent has to
            // stay allocated until the loop is done.
            EXPECT_EQ(piece->mLinearVelocity, object->mLinearVelocity);
            EXPECT_GT(piece->mLinearVelocity.z, 100.0f) << "read back from the body";
        }
        // The first pass leaves four pieces on the spawn line. Unless the lines are emptied here,
        // the refused pass would count 4 where it expects 0.
        takeEffects(kSpawnControlLine);
        takeEffects(kSpawnLine);
        sUnit::spInstance->removeUnit(object);
        delete object;
    }
}

TEST_F(Om8304Test, theBrainBreaksAPieceWhoseAttackStruckAUnitAndAMemberWithoutLife) {
    // The brain is a local one and is run by hand on both objects, so the outcome does not depend
    // on which brain the game would attach to either member.
    cThinkOm8304 brain;
    uOm8309* piece = member<uOm8309>({}, 3);
    frame(2);
    cHitTree::Node* attack = piece->mHit.getNode(0);
    ASSERT_NE(attack, nullptr);
    ASSERT_EQ(attack->mType, cHitTree::Node::TypeContact);
    // These three flags together present the node as one whose attack struck this frame. The stage
    // flag beside them then decides whether the strike counts: with it set the piece holds,
    // without it the piece breaks.
    attack->mEntry = attack->mActiveOld = attack->mResult = true;
    attack->getAtckParam()->mScrHitFlag = true;
    piece->mActReqNo = piece->mActNo;
    brain.think(piece);
    EXPECT_NE(piece->mActReqNo, uCharacter::ModeDie) << "only the stage was struck";
    attack->getAtckParam()->mScrHitFlag = false;
    brain.think(piece);
    EXPECT_EQ(piece->mActReqNo, uCharacter::ModeDie);

    uOm8304* large = member<uOm8304>({3000.0f, 0.0f, 0.0f}, 3);
    frame(2);
    cHitTree::Node* largeAttack = large->mHit.getNode(0);
    ASSERT_NE(largeAttack, nullptr);
    largeAttack->mEntry = largeAttack->mActiveOld = largeAttack->mResult = true;
    large->mActReqNo = large->mActNo;
    brain.think(large);
    EXPECT_NE(large->mActReqNo, uCharacter::ModeDie) << "the large object does not break by its own attack";
    // The large object ignores its own strike but gives way once its life is gone. Thinking also
    // consumes the damaged flag, so one hit is handled once.
    large->mUCharFlag0 |= uCharacter::Flag0Damaged | uCharacter::Flag0LifeOut;
    brain.think(large);
    EXPECT_EQ(large->mActReqNo, uCharacter::ModeDie);
    EXPECT_FALSE(large->mUCharFlag0 & uCharacter::Flag0Damaged);
}

TEST_F(Om8304Test, aShapeWordPastThePieceShapesTakesTheLastLayoutAndStillBreaksInTwo) {
    // Neither value equals a part number from 0 to 3, so every part is hidden, though the body
    // still comes from the last layout. The all-ones word also covers a shape that would be
    // negative if read as signed.
    for (const u32 shape : {4u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(shape);
        uOm8309* piece = member<uOm8309>({0.0f, 500.0f, 0.0f}, uOm8304Base::VariantInherit, shape);
        frame(2);
        ASSERT_TRUE(isOnLine(piece));
        EXPECT_TRUE(piece->mIsHavokMove) << "a body from layout 3";
        for (u32 part = 0; part < 4; ++part)
            EXPECT_EQ(piece->isPartsDisp(part), part == shape) << part;
        piece->requestAction(uCharacter::ModeDie, 0);
        frame(1);
        EXPECT_EQ(spawned<uOm830B>().size(), 2u);
        // The two pieces of the first pass must be gone before the second, which would otherwise
        // count 4.
        takeEffects(kSpawnControlLine);
        takeEffects(kSpawnLine);
        sUnit::spInstance->removeUnit(piece);
        delete piece;
    }
}

TEST_F(Om8304Test, theMembersAreMadeByTheirIdsAndTheBasesMakeNothing) {
    const ZeClassInfo* piece = ZeClassInfo::findById(0x06830900);
    ASSERT_NE(piece, nullptr);
    // What create returns belongs to the caller, hence the owning pointer. For the abstract
    // classes below it returns null, so there is nothing to release.
    std::unique_ptr<ZeObject> made(piece->create());
    EXPECT_NE(zeCast<uOm8309>(made.get()), nullptr);
    for (const char* name : {"uOm8304Base", "uOm83XX"}) {
        SCOPED_TRACE(name);
        const ZeClassInfo* base = ZeClassInfo::findByName(name);
        ASSERT_NE(base, nullptr);
        EXPECT_TRUE(base->isAbstract());
        EXPECT_EQ(base->create(), nullptr);
    }
    EXPECT_EQ(ZeClassInfo::findById(0x06830B00), &uOm830B::sClassRecord);
    EXPECT_EQ(uOm830B::sClassRecord.getParent(), &uOm8304Base::sClassRecord);
    EXPECT_EQ(ZeClassInfo::findById(0x1B068304), &cThinkOm8304::sClassRecord);
    EXPECT_EQ(ZeClassInfo::findById(0x1B068309), nullptr) << "the pieces' think id names no brain";
}
