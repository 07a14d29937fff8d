/*
 * Exercises the shared behaviour of stage objects through TestOm, a minimal subclass that binds
 * one model and one hit file. Some tests work on a bare object to check plain state, and others
 * place one on the rig and run frames, so that its resources and hit nodes exist. Effects and
 * pick-ups are not returned by the calls that make them but land on shared unit lines, where the
 * tests find them. Those lines must be drained between cases, or one case would count the units of
 * the one before.
 */
#include "../OmTestRig.h"
#include "ZeRoundTrip.h"
#include "cHit.h"
#include "cHitParam.h"
#include "cHitUniqueID.h"
#include "sNetRuleMediator.h"
#include "sVelderMain.h"
#include "uOm7000.h"

#include <cmath>

namespace {

/// A stage object of the tests' own: a model of two joints and one damage node.
class TestOm : public uOmEtc {
    ZE_CLASS(TestOm, uOmEtc)
public:
    static constexpr const char* kModel = "model\\om\\omtest\\omtest";
    // Binding succeeds only if both files load, so a test has to write the model and the collision
    // before it places the object.
    bool bindResources() override { return loadModel(kModel) && loadHit(kModel); }
    void modeAction() override { ++mActions; }
    u32 mActions = 0;
};
ZE_CLASS_DEFINE(TestOm, uOmEtc, Unit)

constexpr u32 kPickupLine = 13;
constexpr u32 kPickupControlLine = 11;

/// One effect unit taken off the effect line: its file, owner and position.
struct Shown {
    // Held as a string of its own, because the effect unit is deleted as soon as this record is
    // filled.
    std::string mFile;
    // Stays null for an effect that is not attached to an object's model.
    const uCoord* mpOwner = nullptr;
    ZeVector3 mPos;
};

}  // namespace

class uOmTest : public OmTestRig {
protected:
    void TearDown() override {
        // Effects and pick-ups are taken off their lines while the rig that holds those lines is
        // still up.
        takeShown();
        clearLine(kPickupControlLine);
        clearLine(kPickupLine);
        // The rule outlives a test's own objects, so a rule 7 left behind would make a later
        // online test refuse its pick-ups.
        if (sNetRuleMediator::spInstance)
            sNetRuleMediator::spInstance->mSessionRule.gameRule = 0;
        OmTestRig::TearDown();
    }
    /// A test object past its first frame.
    TestOm* placeRunning(const ZeVector3& position = {}) {
        // Both files come before place(), since the first frame binds them. The model gets two
        // joints and the collision one node, the node 0 that the hit test strikes.
        writeModel(TestOm::kModel, 2);
        writeCollision(TestOm::kModel, 1);
        TestOm* object = place<TestOm>(position);
        frame();
        return object;
    }
    /// The pick-ups the spawners made, in their order on the line.
    static std::vector<uOm7000*> pickups() {
        std::vector<uOm7000*> found;
        for (cUnit* u = sUnit::spInstance->getLine(kPickupLine).getTop(); u; u = u->getNext()) {
            if (auto* pickup = zeCast<uOm7000>(u))
                found.push_back(pickup);
        }
        return found;
    }
    /// The effect units on the objects' effect line, taken off it.
    static std::vector<Shown> takeShown() {
        std::vector<Shown> shown;
        // Each pass removes the top unit, which is what ends the loop. Units of other types are
        // removed and deleted too, but leave no record.
        while (cUnit* unit = sUnit::spInstance->getLine(uOm::kEffectLine).getTop()) {
            if (auto* edit = zeCast<uVelderEffectEdit>(unit))
                shown.push_back({edit->getUnitName(), edit->getModel(), edit->getPos()});
            // The unit leaves its line before it is deleted, so the line never holds a dangling
            // pointer.
            sUnit::spInstance->removeUnit(unit);
            delete unit;
        }
        return shown;
    }
};

TEST_F(uOmTest, theConstructorAndTheInitialRecordsSetTheObjectUp) {
    TestOm fresh;
    EXPECT_FALSE(fresh.mUCharFlag0 & uCharacter::Flag0Radar);
    EXPECT_TRUE(fresh.mUCharFlag1 & uCharacter::Flag1Alive);
    EXPECT_EQ(fresh.mOmTransparency, 1.0f);
    // The three default words have only bit 31 set among their high bits, the request that the
    // effect test below lists as by material.
    EXPECT_EQ(fresh.mDmgHmEfc, 0x800000D8u);
    EXPECT_EQ(fresh.mDmgRgEfc, 0x800000D9u);
    EXPECT_EQ(fresh.mDieEfc, 0x800000DAu);
    EXPECT_EQ(fresh.mScoreValue, 5u);

    // The rows differ in the values that are easy to mix up: life 0 with score 0, and a
    // destruction level of 0, for which testDestructionLevel(0x1) has to be false while the other
    // three rows give true.
    const uOmInitParam kRecords[] = {
        {1000, 0, 3, 0x17FFF, 5, 5},
        {30000, 0, 1, 0x4017FFF, 6, 5},
        {50, 0, 3, 0, 3, 5},
        {0, 0, 0, 0x4017FFF, 8, 0},
    };
    for (const uOmInitParam& r : kRecords) {
        SCOPED_TRACE(r.mLife);
        TestOm object;
        object.setInitParam(&r);
        EXPECT_EQ(object.mLife, f32(r.mLife));
        // Life and its maximum both come from the one life value, so an object starts at full
        // life.
        EXPECT_EQ(object.mLifeMax, f32(r.mLife));
        EXPECT_EQ(object.mEnergy, 0.0f);
        EXPECT_EQ(object.getAnchorReaction(), r.mAnchorReaction);
        EXPECT_EQ(object.mDestructionLevel, r.mDestructionLevel);
        EXPECT_EQ(object.getDestructionMask(), r.mDestructionLevel);
        EXPECT_EQ(object.testDestructionLevel(0x1), (r.mDestructionLevel & 1) != 0);
        EXPECT_EQ(object.mCharMaterial, r.mMaterial);
        EXPECT_EQ(object.getScoreA(), r.mScore);
        EXPECT_EQ(object.getScoreB(), r.mScore);
    }
}

TEST_F(uOmTest, theEffectWordChoosesTheRequestAndADeadObjectShowsOnlyItsKindEffects) {
    // The ids show how a word names its file. A general word carries the id itself, while
    // 0x40000000 | 0x10 leads to 0x02000010 and 0x20000000 | 0x10 to 0x03000010, so the request
    // bit picks the kind and the low bits the number.
    const u32 kGeneral = 0x20;
    const u32 kKind2 = 0x02000010;
    const u32 kKind3 = 0x03000010;
    writeEffects({kGeneral, kKind2, kKind3});
    TestOm* object = placeRunning({100.0f, 0.0f, 0.0f});
    cHitTree::Node* node = object->mHit.getNode(0);
    ASSERT_NE(node, nullptr);
    ASSERT_NE(node->mpAtckParam, nullptr);
    // The hit lies 3 across and 4 up from the object at x = 100, so a position in world space
    // cannot be confused with one local to the joint.
    const ZeVector3 hitPos(103.0f, 4.0f, 0.0f);
    node->mpAtckParam->mPos = hitPos;
    node->mpAtckParam->mVec = ZeVector3(1.0f, 0.0f, 0.0f);
    // Throws away whatever the first frame may have shown, so that the first case counts only its
    // own effect.
    takeShown();

    enum Owner { None, Object };
    const struct {
        const char* mpWhat;
        u32 mWord;
        bool mIsDead;
        const char* mpFile;  // null: nothing shown
        Owner mOwner;
        bool mIsWorld;  // the world hit position, else the joint-local one
    } kCases[] = {
        {"general attached", 0x90000000 | kGeneral, false, "general", Object, false},
        {"general at the world position", 0x88000000 | kGeneral, false, "general", None, true},
        {"by material at the joint", 0x80000000 | kGeneral, false, "general", Object, false},
        {"kind 2 at the joint", 0x40000000 | 0x10, false, "kind2", Object, false},
        {"kind 2 at the world position", 0x48000000 | 0x10, false, "kind2", Object, true},
        {"kind 3 at the joint", 0x20000000 | 0x10, false, "kind3", Object, false},
        {"no request bit", 0x18000000 | kGeneral, false, nullptr, None, false},
        {"dead with a general word", 0x80000000 | kGeneral, true, nullptr, None, false},
        {"dead with a kind-2 word", 0x40000000 | 0x10, true, "kind2", Object, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpWhat);
        // A dead case puts the hit tree to sleep, so sleep is reset for each row and must come
        // back only when the row is dead.
        object->mHit.mSleep = false;
        object->mUCharFlag0 = c.mIsDead ? object->mUCharFlag0 | uCharacter::Flag0LifeOut
                                        : object->mUCharFlag0 & ~uCharacter::Flag0LifeOut;
        // Damage and death get the same word, so each row tests how the word is read and not which
        // of the two was chosen.
        object->mDmgHmEfc = object->mDieEfc = c.mWord;
        object->onHit(node);
        EXPECT_EQ(object->mHit.mSleep, c.mIsDead);
        const std::vector<Shown> shown = takeShown();
        if (!c.mpFile) {
            EXPECT_TRUE(shown.empty());
            continue;
        }
        // Stops here on a wrong count, because the checks below index the first record.
        ASSERT_EQ(shown.size(), 1u);
        const std::string expected = c.mpFile == std::string("general") ? effectFile(kGeneral)
                                     : c.mpFile == std::string("kind2") ? effectFile(kKind2)
                                                                        : effectFile(kKind3);
        EXPECT_EQ(shown[0].mFile, expected);
        EXPECT_EQ(shown[0].mpOwner, c.mOwner == Object ? static_cast<const uCoord*>(object) : nullptr);
        // Position is compared only for an effect without an owner. The kind 2 row at the world
        // position has one, so only its file and owner are checked.
        if (c.mOwner == None && c.mIsWorld) {
            EXPECT_EQ(shown[0].mPos, hitPos);
        }
    }

    // The mech-class word for an attack of those destruction classes; a foreign node shows nothing.
    object->mUCharFlag0 &= ~uCharacter::Flag0LifeOut;
    // With the first damage word at 0, the single effect that follows can only come from
    // mDmgRgEfc, chosen by destruction level 0x10.
    object->mDmgHmEfc = 0;
    object->mDmgRgEfc = 0x88000000 | kGeneral;
    node->mpAtckParam->mParam.DestructionLevel = 0x10;
    object->onHit(node);
    EXPECT_EQ(takeShown().size(), 1u);
    // The attribute silences the same hit that showed an effect a moment ago; it is put back to 0
    // so that the checks after it do not pass for this reason.
    node->mpAtckParam->mParam.Attribute = uOm::kHitAttrNoEffect;
    object->onHit(node);
    EXPECT_TRUE(takeShown().empty());
    node->mpAtckParam->mParam.Attribute = 0;
    // The node belongs to another object's hit tree, so this one must ignore it.
    TestOm other;
    other.onHit(node);
    object->onHit(nullptr);
    EXPECT_TRUE(takeShown().empty());

    // Through the hit path, of an attack kind the object's level admits: the struck node reaches the hook
    // and its effect shows.
    object->mLifeMax = object->mLife = 100.0f;
    object->mDestructionLevel = 0x1;
    object->mDmgHmEfc = 0x88000000 | kGeneral;
    // Clears the 0x10 left from the direct calls above; the attack's own record now supplies the
    // level.
    node->mpAtckParam->mParam.DestructionLevel = 0;
    TestOm striker;
    striker.mControlStatus = uCharacter::ControlPlayer;
    // The striker is never placed, so its hit tree has to be set up by hand before a node can be
    // added.
    ASSERT_TRUE(striker.mHit.init(&striker, 1, false));
    cHitTree::Node* attack = striker.mHit.addNode(cHitTree::Node::TypeContact, 0);
    ASSERT_NE(attack, nullptr);
    cAtckParam& record = *attack->getAtckParam();
    // One point of damage takes the life from 100 to 99, and the attack's level 0x1 matches the
    // level the object was just given.
    record.mParam.Point = 1;
    record.mParam.DestructionLevel = 0x1;
    attack->mUniqueID = cHitUniqueID::newId();
    // Damage is applied first and the hit notified second; life and effect are read only after
    // both have run.
    ASSERT_TRUE(cHit::applyDamage(attack, node, &record, object->getPos()));
    cHit::notifyHit(attack, node);
    EXPECT_EQ(object->mLife, 99.0f);
    const std::vector<Shown> struck = takeShown();
    ASSERT_EQ(struck.size(), 1u);
    EXPECT_EQ(struck[0].mFile, effectFile(kGeneral));
}

TEST_F(uOmTest, aShakeReturnsToItsStartAndSwingsAboutTheCachedAngles) {
    TestOm* object = placeRunning({10.0f, 0.0f, 0.0f});
    object->setJumpRno4();
    const ZeVector3 size(10.0f, 0.0f, 0.0f);
    object->startQuake(4.0f, &size, uOm::QuakePosition);
    // Each step is added to the current position, the first pair at full size and the second at
    // half, so x runs 10, 0, 10, 5, 10. Every pair cancels out, which is why the object ends where
    // it started.
    const f32 kSteps[] = {-10.0f, 10.0f, -5.0f, 5.0f};
    f32 x = 10.0f;
    for (f32 step : kSteps) {
        object->updateQuake();
        x += step;
        EXPECT_FLOAT_EQ(object->getPos().x, x);
    }
    // The timer of 4 has run out, so a fifth update moves nothing.
    object->updateQuake();
    EXPECT_FLOAT_EQ(object->getPos().x, 10.0f);

    object->setAngle(ZeVector3(0.0f, 1.0f, 0.0f));
    const ZeVector3 degrees(0.0f, 90.0f, 0.0f);
    object->startQuake(2.0f, &degrees, uOm::QuakeAngle);
    // The angle at the start is cached, and the swings are measured from it instead of being added
    // up. The second update therefore lands on 1 + pi/2, where adding would have returned to 1.
    // The size is in degrees and the angle in radians.
    EXPECT_NEAR(object->mInitAng.y, 1.0f, 1e-5f);
    object->updateQuake();
    EXPECT_NEAR(object->getAngle().y, 1.0f - kZePi / 2.0f, 1e-4f);
    object->updateQuake();
    EXPECT_NEAR(object->getAngle().y, 1.0f + kZePi / 2.0f, 1e-4f);

    // Another mode only runs the timer down.
    object->startQuake(2.0f, &size, 7);
    const ZeVector3 before = object->getPos();
    object->updateQuake();
    EXPECT_EQ(object->getPos(), before);
    // One update took one off the timer of 2, although nothing moved.
    EXPECT_EQ(object->mQuakeTimer, 1.0f);
}

TEST_F(uOmTest, quakeRequestsFollowTheirStrengthAndFadeGivesUpDrawBit3) {
    // Strengths 0 to 2 raise a camera and a pad request together, and strength 3 raises neither.
    // The camera time is also expected as its scale, so that value needs no column.
    const struct {
        u32 mStrength;
        bool mIsMade;
        f32 mVector;
        u16 mTime;
        u8 mPadLevel;
        u16 mPadStart;
        u16 mPadTime;
    } kCases[] = {
        {0, true, 2.0f, 8, 1, 40000, 30},
        {1, true, 2.0f, 4, 1, 30000, 23},
        {2, true, 1.0f, 4, 0, 20000, 15},
        {3, false, 0.0f, 0, 0, 0, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mStrength);
        // A new object per row keeps the request of one strength from being read as that of the
        // next.
        TestOm object;
        object.requestQuake(c.mStrength);
        EXPECT_EQ(object.mCamRequest.mActive != 0, c.mIsMade);
        EXPECT_EQ(object.mPadRequestAt.mActive != 0, c.mIsMade);
        if (!c.mIsMade)
            continue;
        EXPECT_EQ(object.mCamRequest.mVector, ZeVector3(c.mVector, c.mVector, c.mVector));
        EXPECT_EQ(object.mCamRequest.mTime, c.mTime);
        EXPECT_EQ(object.mCamRequest.mScale, f32(c.mTime));
        EXPECT_EQ(object.mPadRequestAt.mLevel, c.mPadLevel);
        EXPECT_EQ(object.mPadRequestAt.mStart, c.mPadStart);
        EXPECT_EQ(object.mPadRequestAt.mEnd, 10000u);
        EXPECT_EQ(object.mPadRequestAt.mTime, c.mPadTime);
    }

    TestOm object;
    // 0xC is draw bits 2 and 3. The factors multiply, 1 * 0.2 and then 0.2 * 0.5 = 0.1; the first
    // call leaves the bits alone and the second clears bit 3, which leaves 0x4.
    object.mDrawPassReq = 0xC;
    object.scaleTransparency(0.2f);
    EXPECT_FLOAT_EQ(object.mOmTransparency, 0.2f);
    EXPECT_EQ(object.mDrawPassReq, 0xC);
    object.scaleTransparency(0.5f);
    EXPECT_FLOAT_EQ(object.mOmTransparency, 0.1f);
    EXPECT_EQ(object.mDrawPassReq, 0x4);

    // The fade factor becomes the draw alpha of the model's materials unless the object drives it itself.
    TestOm* placed = placeRunning();
    placed->mOmTransparency = 0.25f;
    placed->mOmTransFlag = 0x80000000;
    // Starting at 1 makes the two outcomes differ: with the top flag bit set the alpha stays 1,
    // and without it the alpha becomes 0.25.
    placed->getRenderInfo().setTransparency(1.0f);
    placed->updateTransparency();
    EXPECT_FLOAT_EQ(placed->getRenderInfo().getTransparency(), 1.0f);
    placed->mOmTransFlag = 0;
    placed->updateTransparency();
    EXPECT_FLOAT_EQ(placed->getRenderInfo().getTransparency(), 0.25f);
}

TEST_F(uOmTest, directionCodesPackSharesAndSignsAndUnpackToUnitVectors) {
    // Each axis takes five bits, x from bit 10, y from bit 5 and z from bit 0: four for its share
    // of the summed sizes on a scale of 15, then a sign. For (-1, 1, 0) each share is 0.5 * 15 =
    // 7.5, rounded to 8, and x adds its sign 0x4000. Length is lost, so z = -2 comes back as -1,
    // and the zero vector comes back as straight up.
    const struct {
        ZeVector3 mIn;
        u16 mCode;
        ZeVector3 mOut;
    } kCases[] = {
        {{1.0f, 0.0f, 0.0f}, 15 << 10, {1.0f, 0.0f, 0.0f}},
        {{0.0f, 0.0f, -2.0f}, 15 | 0x10, {0.0f, 0.0f, -1.0f}},
        {{0.0f, 0.0f, 0.0f}, 0, {0.0f, 1.0f, 0.0f}},
        {{-1.0f, 1.0f, 0.0f}, 0x4000 | 8 << 10 | 8 << 5, {-0.70710677f, 0.70710677f, 0.0f}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mCode);
        EXPECT_EQ(uOm::packDir(c.mIn), c.mCode);
        const ZeVector3 out = uOm::unpackDir(c.mCode);
        EXPECT_NEAR(out.x, c.mOut.x, 1e-6f);
        EXPECT_NEAR(out.y, c.mOut.y, 1e-6f);
        EXPECT_NEAR(out.z, c.mOut.z, 1e-6f);
    }
}

TEST_F(uOmTest, spawnersShareTheAmountAndSpreadAllButTheLastPickup) {
    writeModel("model\\om\\om7000\\om7000", 14);
    const ZeVector3 at(1.0f, 2.0f, 3.0f);
    // Each pick-up but the last gets the whole-number share, and the last takes the rest: 7 in 3
    // gives 2, 2 and 7 - 4 = 3. A share never falls below 1, so 2 in 3 gives 1, 1, 1, more than
    // was asked for. An amount or count of 0 makes nothing and returns false.
    const struct {
        u32 mAmount;
        ZeVector3 mVelocity;
        u32 mCount;
        bool mIsMade;
        std::vector<u32> mAmounts;
    } kCases[] = {
        {7, {0.0f, 4.0f, 3.0f}, 3, true, {2, 2, 3}}, {2, {0.0f, 4.0f, 3.0f}, 3, true, {1, 1, 1}},
        {5, {0.0f, 4.0f, 3.0f}, 1, true, {5}},       {9, {0.0f, 0.0f, 0.0f}, 2, true, {4, 5}},
        {5, {0.0f, 4.0f, 3.0f}, 0, false, {}},       {0, {0.0f, 4.0f, 3.0f}, 3, false, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.mAmount << " in " << c.mCount);
        EXPECT_EQ(uOm::spawnPickups(at, c.mAmount, c.mVelocity, c.mCount), c.mIsMade);
        const std::vector<uOm7000*> made = pickups();
        ASSERT_EQ(made.size(), c.mAmounts.size());
        for (u32 i = 0; i < made.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(made[i]->getAmount(), c.mAmounts[i]);
            EXPECT_EQ(made[i]->getPos(), at);
            EXPECT_EQ(made[i]->mTimer0, 600);
            EXPECT_FALSE(made[i]->isSpecial());
            // The last pick-up keeps the exact velocity. The others may be turned but keep its
            // length, which is 5 for (0, 4, 3).
            if (i + 1 == made.size()) {
                EXPECT_EQ(made[i]->mMoveSpd, c.mVelocity);
            } else {
                EXPECT_NEAR(length(made[i]->mMoveSpd), length(c.mVelocity), 1e-4f);
            }
        }
        // pickups() walks the whole line, so anything left here would be counted in the next row.
        clearLine(kPickupControlLine);
        clearLine(kPickupLine);
    }
}

TEST_F(uOmTest, onlineRule7RefusesPickupsUnlessTheMainObjectAllowsThem) {
    writeModel("model\\om\\om7000\\om7000", 14);
    sVelderMain* main = sVelderMain::getInstance();
    ASSERT_NE(main, nullptr);
    // Only the second row is refused. It takes all three conditions together: online, rule 7, and
    // the allowing bit clear.
    const struct {
        bool mIsOnline;
        s32 mRule;
        bool mIsAllowed;
        bool mIsMade;
    } kCases[] = {
        {false, 7, false, true},
        {true, 7, false, false},
        {true, 7, true, true},
        {true, 3, false, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.mIsOnline << c.mRule << c.mIsAllowed);
        setOnline(c.mIsOnline);
        sNetRuleMediator::spInstance->mSessionRule.gameRule = c.mRule;
        // The bit is set or cleared in each row, because the main object carries it over from the
        // row before.
        if (c.mIsAllowed)
            main->mSystemFlag |= 0x1000000;
        else
            main->mSystemFlag &= ~0x1000000u;
        EXPECT_EQ(uOm::spawnPickup({}, 10, {}, 600, true), c.mIsMade);
        const std::vector<uOm7000*> made = pickups();
        ASSERT_EQ(made.size(), c.mIsMade ? 1u : 0u);
        if (c.mIsMade) {
            // The last argument of spawnPickup makes the pick-up special.
            EXPECT_TRUE(made[0]->isSpecial());
            EXPECT_TRUE(made[0]->mUCharFlag1 & uCharacter::Flag1AreaOverForceOff);
        }
        clearLine(kPickupControlLine);
        clearLine(kPickupLine);
    }
    main->mSystemFlag &= ~0x1000000u;
    // The last row left rule 3, which allows pick-ups, so this refusal comes from the amount of 0.
    EXPECT_FALSE(uOm::spawnPickup({}, 0, {}, 600, false));
}

TEST_F(uOmTest, theDeathModeReportsUserWord9AndMarksTheObjectBroken) {
    sVelderMain* main = sVelderMain::getInstance();
    // The words count bits down from the top, at 31 - (word % 32): 1 gives bit 30, 31 gives bit 0
    // and 32 wraps to bit 31. Word 0 means there is nothing to report.
    const struct {
        u32 mWord;
        u32 mBits;
    } kCases[] = {{1, 1u << 30}, {31, 1u << 0}, {32, 1u << 31}, {0, 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mWord);
        // Cleared for each row, so that the exact comparison sees only this object's bit.
        main->mMissionEventFlag[10] = 0;
        TestOm* object = placeRunning();
        object->mUserWork[9] = c.mWord;
        // An ordinary frame with the word already set must report nothing; the report belongs to
        // the death mode alone.
        frame();
        EXPECT_EQ(main->mMissionEventFlag[10], 0u);
        EXPECT_FALSE(object->isBroken());
        object->requestAction(uCharacter::ModeDie, 0);
        frame();
        EXPECT_EQ(main->mMissionEventFlag[10], c.mBits);
        EXPECT_TRUE(object->isBroken());
        // Taken off its line and deleted here, so that the next row starts with a single object.
        sUnit::spInstance->removeUnit(object);
        delete object;
    }
}

TEST_F(uOmTest, damageWaitsForKindZeroAndAnEqualRequestLeavesTheStep) {
    TestOm object;
    object.mKind = 0;
    EXPECT_EQ(object.filterDamage(nullptr, nullptr, nullptr, 12.0f), 12.0f);
    object.mKind = 1;
    EXPECT_EQ(object.filterDamage(nullptr, nullptr, nullptr, 12.0f), 0.0f);

    // Requested and current action are equal, so the step 5 in mRno3 survives and the call returns
    // false, yet the old number is still updated.
    object.mActNo = 0x0200;
    object.mActReqNo = 0x0200;
    object.mRno3 = 5;
    object.mActionCategory = 7;
    EXPECT_FALSE(object.applyActionRequest());
    EXPECT_EQ(object.mRno3, 5);
    EXPECT_EQ(object.mActOldNo, 0x0200);
    // The force flag makes an equal request start over: the step goes back to 0, and the flag is
    // used up by that one call.
    object.mUCharFlag0 |= uCharacter::Flag0ForceRequest;
    EXPECT_TRUE(object.applyActionRequest());
    EXPECT_EQ(object.mRno3, 0);
    EXPECT_FALSE(object.mUCharFlag0 & uCharacter::Flag0ForceRequest);
    // The low byte goes to mRno1 and the high byte to mRno2, so 0x0304 gives 4 and 3. The old
    // number keeps the action just left.
    object.mActReqNo = 0x0304;
    EXPECT_TRUE(object.applyActionRequest());
    EXPECT_EQ(object.mRno1, 4);
    EXPECT_EQ(object.mRno2, 3);
    EXPECT_EQ(object.mActOldNo, 0x0200);
    EXPECT_EQ(object.mActionCategory, 7);
}

TEST_F(uOmTest, thePageOmReadsBackAndObjectDocumentsKeepEveryPublishedValue) {
    TestOm source;
    // Values are chosen away from the constructor's, such as 0.5 against a transparency of 1, so a
    // property that is not restored shows up.
    source.mAnchorReaction = 2;
    source.mDestructionLevel = 0x4017FFF;
    source.mInitAng = {0.1f, 0.2f, 0.3f};
    source.mQuakeSize = {1.0f, 2.0f, 3.0f};
    source.mQuakeTimer = 4.0f;
    source.mQuakeMaxTimer = 8.0f;
    source.mQuakeFlag = 0x80000001;
    source.mOmTransparency = 0.5f;
    source.mDmgHmEfc = 11;
    source.mDmgRgEfc = 12;
    source.mDieEfc = 13;
    source.mGITK = 0x06700000;
    // Setting the last of the four elements shows that the whole array is carried.
    source.mReceiveData[3] = 99;
    source.mReceiveFlag = true;
    source.mNetFlag = true;

    ZePropertyList list;
    source.registerProperties(list);
    const char* kOrder[] = {"mAnchorReaction", "mDestructionLevel", "mInitAng",   "mQuakeSize",
                            "mQuakeTimer",     "mQuakeMaxTimer",    "mQuakeFlag", "mOmTransparency",
                            "mDmgHmEfc",       "mDmgRgEfc",         "mDieEfc",    "mGITK",
                            "mReceiveData",    "mReceiveFlag",      "mNetFlag"};
    // -1 means not found, and the assertion after the loop stops the test before it is used as an
    // index.
    s32 page = -1;
    for (u32 i = 0; i < list.count(); ++i) {
        if (std::string(list.at(i)->getName()) == "Om")
            page = s32(i);
    }
    ASSERT_GE(page, 0);
    // The page entry comes first and its values follow directly, so value i sits at page + 1 + i.
    // The array mReceiveData is number 12, hence page + 13 below.
    for (u32 i = 0; i < std::size(kOrder); ++i)
        EXPECT_STREQ(list.at(u32(page) + 1 + i)->getName(), kOrder[i]);
    EXPECT_EQ(list.at(u32(page) + 13)->getCount(), 4u);

    for (bool isBinary : {false, true}) {
        SCOPED_TRACE(isBinary ? "binary" : "XML");
        // A new copy for each format, so that values read from XML cannot hide a fault in the
        // binary pass.
        TestOm copy;
        ASSERT_NO_FATAL_FAILURE(roundTrip(source, copy, "Unit", isBinary));
        EXPECT_EQ(copy.mAnchorReaction, 2);
        EXPECT_EQ(copy.mDestructionLevel, 0x4017FFFu);
        EXPECT_EQ(copy.mInitAng, source.mInitAng);
        EXPECT_EQ(copy.mQuakeSize, source.mQuakeSize);
        EXPECT_EQ(copy.mQuakeTimer, 4.0f);
        EXPECT_EQ(copy.mQuakeMaxTimer, 8.0f);
        EXPECT_EQ(copy.mQuakeFlag, 0x80000001u);
        EXPECT_EQ(copy.mOmTransparency, 0.5f);
        EXPECT_EQ(copy.mDmgHmEfc, 11u);
        EXPECT_EQ(copy.mDmgRgEfc, 12u);
        EXPECT_EQ(copy.mDieEfc, 13u);
        EXPECT_EQ(copy.mGITK, 0x06700000u);
        EXPECT_EQ(copy.mReceiveData[3], 99u);
        EXPECT_TRUE(copy.mReceiveFlag);
        EXPECT_TRUE(copy.mNetFlag);
    }
}

TEST_F(uOmTest, theFamilyParentsAreAbstractAndTheDropThrowsOnePickupUp) {
    for (const char* name :
         {"uOm", "uOmEtc", "uOm40XX", "uOm70XX", "uOm71XX", "uOm81XX", "uOm82XX", "uOm83XX", "uOm86XX"}) {
        SCOPED_TRACE(name);
        const ZeClassInfo* record = ZeClassInfo::findByName(name);
        ASSERT_NE(record, nullptr);
        // The parents are registered and can be found by name, but their records create no object.
        EXPECT_EQ(record->create(), nullptr);
    }
    writeModel("model\\om\\om7000\\om7000", 14);
    TestOm* object = placeRunning({0.0f, 50.0f, 0.0f});
    // The amount loses its fraction, 12.7 becoming 12. The pick-up starts at the object's position
    // and moves straight up at 3, whatever the vector passed in.
    object->dropPickups({1.0f, 0.0f, 0.0f}, 12.7f);
    // An amount of 0 drops nothing, so the count below stays at one.
    object->dropPickups({}, 0.0f);
    const std::vector<uOm7000*> made = pickups();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->getAmount(), 12u);
    EXPECT_EQ(made[0]->mMoveSpd, ZeVector3(0.0f, 3.0f, 0.0f));
    EXPECT_EQ(made[0]->getPos(), ZeVector3(0.0f, 50.0f, 0.0f));
}
