/*
 * Checks the swinging joint chain against a small chained model, from its set-up to the matrices
 * it writes and the property lists it publishes. A chain frame has two halves in a fixed order:
 * place poses the unit and refreshes its matrices, then step raises mEntry and runs move, which
 * reads that pose and writes the joints. A first entry just places the points, so tests that look
 * at motion spend one step before they measure. The unit belongs to the fixture and the chains are
 * locals of each test, so changes to the unit's scale or rotation last until the test undoes them.
 */
#include "cChain.h"
#include "../CharacterTestSupport.h"
#include "ModelUnitTestSupport.h"
#include "ZeFullHeap.h"
#include "ZeProperty.h"

#include <cstring>
#include <string>

namespace {

// With a step of -10 the joints stand at z = 0, -10, -20, -30 and -40.
constexpr u32 kChainJointNum = 5;

/// Joint 0 at the unit's origin, joints 1-4 each `step` along Z from the one before, in that pose.
ModelDesc chainModel(f32 step) { return chainedJoints(kChainJointNum, {0.0f, 0.0f, step}); }

// Reads the world matrix as it was last written, so the unit must have been placed or stepped
// first. The index isn't checked against the joint count.
ZeVector3 jointPos(const uModel& unit, u32 j) { return unit.getJoints()[j].mWorldMat.translation(); }

// Holds the one unit that every chain of a test is bound to; a test may call makeUnit again to
// give it another model.
class ChainTest : public ModelUnitTest {
protected:
    /// A unit of the chain model at the origin with its joints posed.
    uModel& makeUnit(f32 step = -10.0f) {
        // The sign of the step alone picks the file name, so the forward and the reversed model
        // can both be written within one test. Two different negative steps would share a name.
        rModel* model = loadModel(step < 0.0f ? "chara\\chain" : "chara\\chainback", chainModel(step));
        EXPECT_NE(model, nullptr);
        mUnit.setModel(model);
        // The unit goes on using the model after this, so it is the reference from loadModel that
        // is given back here.
        model->release();
        EXPECT_EQ(mUnit.getJointNum(), kChainJointNum);
        // World matrices have to exist before a chain is set up, since the tests expect rest
        // offsets and lengths that match the placed unit.
        place(ZeVector3());
        return mUnit;
    }
    /// The frame's model pass: the unit at `position`, its world matrices from the local ones.
    void place(const ZeVector3& position) {
        mUnit.setPos(position);
        // The local matrix takes the new position and the world matrices are then built from it;
        // in the other order the joints would lag one placement behind. The qualified name calls
        // uCoord's own version, whatever a derived class overrides.
        mUnit.uCoord::updateLocalMatrix();
        mUnit.updateWorldMatrix();
    }
    void step(cChain& chain) {
        // move takes the entry down again, so it has to be raised before every step.
        chain.mEntry = true;
        chain.move(mUnit);
    }

    uModel mUnit;
};

TEST_F(ChainTest, theSetUpBindsTheJointsAndTheFirstStepOnlyPlacesThePoints) {
    uModel& unit = makeUnit();
    cChain chain;
    // Five joints counted from joint 0, with no fixed rotation and not reversed.
    chain.setupRange(unit, 5, 0, nullptr, 0, 0);
    ASSERT_NE(chain.mpJnt, nullptr);
    EXPECT_EQ(chain.mNum, 5u);
    EXPECT_EQ(chain.mOfsNum, 0u);
    EXPECT_EQ(chain.mGravity, 0.0f);
    EXPECT_EQ(chain.mSpring, 0.48f);
    EXPECT_EQ(chain.mPull, 0.5f);
    EXPECT_EQ(chain.mSlowRate, 0.0f);
    EXPECT_EQ(chain.mLoop, 10u);
    EXPECT_FALSE(chain.mEntry || chain.mInit);
    for (u32 j = 0; j < kChainJointNum; ++j) {
        SCOPED_TRACE(j);
        const cChain::Joint& joint = chain.mpJnt[j];
        EXPECT_EQ(joint.mpJnt, &unit.getJoints()[j]);
        EXPECT_TRUE(unit.getJoints()[j].mAttr & 0x1) << "driven from outside";
        // The links follow the chain's order: joint 0 has no parent and so is the anchor, and
        // joint 4 has no child.
        EXPECT_EQ(joint.mpParent, j ? &chain.mpJnt[j - 1] : nullptr);
        EXPECT_EQ(joint.mpChild, j + 1 < kChainJointNum ? &chain.mpJnt[j + 1] : nullptr);
        // The length is the distance to the parent at rest, which is 10 for joints 1 to 4 and 0
        // for the anchor.
        EXPECT_EQ(joint.mLength, j ? 10.0f : 0.0f);
    }

    // Without an entry nothing happens; the first entry places the points and leaves the pose.
    chain.move(unit);
    EXPECT_FALSE(chain.mInit);
    ZeMatrix before[kChainJointNum];
    for (u32 j = 0; j < kChainJointNum; ++j)
        before[j] = unit.getJoints()[j].mWorldMat;
    // A strong gravity and a full carry-over would show at once if the first entry simulated
    // anything, so the unchanged pose proves that it just places the points.
    chain.mGravity = -5.0f;
    chain.mSlowRate = 1.0f;
    step(chain);
    EXPECT_TRUE(chain.mInit);
    EXPECT_FALSE(chain.mEntry) << "the step takes the entry";
    for (u32 j = 0; j < kChainJointNum; ++j) {
        SCOPED_TRACE(j);
        // Compared byte for byte, so even a matrix rewritten with a rounding difference would
        // fail.
        EXPECT_EQ(std::memcmp(&unit.getJoints()[j].mWorldMat, &before[j], sizeof(ZeMatrix)), 0);
        EXPECT_TRUE(chain.mpJnt[j].mPos == jointPos(unit, j) && chain.mpJnt[j].mOld == chain.mpJnt[j].mPos);
    }
    // A frame without an entry leaves the animated pose too.
    place(ZeVector3(30.0f, 0.0f, 0.0f));
    // The entry was used up by the step before, so the points stay at x = 0 while the animated
    // joints have moved to x = 30.
    chain.move(unit);
    EXPECT_TRUE(chain.mpJnt[4].mPos == ZeVector3(0, 0, -40));
    EXPECT_TRUE(jointPos(unit, 4) == ZeVector3(30, 0, -40));
}

TEST_F(ChainTest, lengthErrorsAreSplitBetweenFreeJointsAndTakenWholeUnderAnAnchor) {
    uModel& unit = makeUnit();
    cChain chain;
    chain.setupRange(unit, 3, 0, nullptr, 0, 0);
    chain.mSpring = 0.0f;
    // One pass keeps the arithmetic traceable; further passes would go on working at the error
    // that the first one leaves.
    chain.mLoop = 1;
    step(chain);
    // Joint 1 is 12 from the anchor, which can't move, so it takes the whole error of 2 and goes
    // to -10. Joint 2 at -22 is then 12 from it, and the two share that error: joint 1 goes to -11
    // and joint 2 to -21. Joint 1 therefore ends 11 from its anchor.
    chain.mpJnt[1].mPos = ZeVector3(0, 0, -12);
    chain.mpJnt[2].mPos = ZeVector3(0, 0, -22);
    step(chain);
    EXPECT_TRUE(nearVec(chain.mpJnt[1].mPos, ZeVector3(0, 0, -11), 1e-5f)) << "back to 10, then half of 2";
    EXPECT_TRUE(nearVec(chain.mpJnt[2].mPos, ZeVector3(0, 0, -21), 1e-5f));

    // With no slow rate nothing carries over from step to step, gravity included.
    chain.mpJnt[1].mPos = ZeVector3(0, 0, -10);
    // Both points are back at their rest lengths, so no length correction can hide what the speed
    // and the gravity do.
    chain.mpJnt[2].mPos = ZeVector3(0, 0, -20);
    chain.mpJnt[2].mSpd = ZeVector3(5, 0, 0);
    chain.mGravity = -3.0f;
    chain.mSpring = 0.48f;
    step(chain);
    EXPECT_TRUE(nearVec(chain.mpJnt[2].mPos, ZeVector3(0, 0, -20), 1e-5f));
    // The same speed with a slow rate of 1 now reaches the position. The bound is far below 5
    // because the other rules of the step pull the joint back.
    chain.mSlowRate = 1.0f;
    chain.mpJnt[2].mSpd = ZeVector3(5, 0, 0);
    step(chain);
    EXPECT_GT(chain.mpJnt[2].mPos.x, 0.5f) << "the speed carries over";
}

TEST_F(ChainTest, aThreeJointChainFollowsItsMovingAnchorAsTheStepsGive) {
    uModel& unit = makeUnit();
    cChain chain;
    chain.setupRange(unit, 3, 0, nullptr, 0, 0);
    chain.mGravity = -1.0f;
    chain.mSpring = 0.48f;
    chain.mPull = 0.5f;
    chain.mSlowRate = 0.5f;
    // With a single pass the lengths aren't fully restored: after the second step joint 1 is about
    // 10.92 from its anchor rather than 10.
    chain.mLoop = 1;
    // Worked through by hand from the step's rules: the anchor moves 10 along X before each step.
    const ZeVector3 expected[3][3] = {
        {{0, 0, 0}, {0, 0, -10}, {0, 0, -20}},
        {{10, 0, 0}, {4.975674f, -0.251216f, -9.693275f}, {0.502121f, -0.474894f, -18.634041f}},
        {{20, 0, 0}, {12.952735f, -0.482734f, -9.726323f}, {5.696142f, -0.941018f, -16.591586f}},
    };
    // Step 0 is the placing entry at the origin, so the first row is the rest pose and motion
    // starts with the second row.
    for (u32 s = 0; s < 3; ++s) {
        place(ZeVector3(10.0f * f32(s), 0.0f, 0.0f));
        step(chain);
        for (u32 j = 0; j < 3; ++j) {
            const ZeVector3& p = chain.mpJnt[j].mPos;
            EXPECT_TRUE(nearVec(p, expected[s][j], 1e-4f))
                << "step " << s << " joint " << j << ": " << p.x << " " << p.y << " " << p.z;
        }
    }
}

TEST_F(ChainTest, theWrittenLocalMatricesPutTheJointsOnTheChain) {
    for (u8 reverse : {u8(0), u8(1)}) {
        SCOPED_TRACE(int(reverse));
        // The reversed chain needs a model whose joints run along +Z, hence the opposite sign.
        uModel& unit = makeUnit(reverse ? 10.0f : -10.0f);
        cChain chain;
        chain.setupRange(unit, 5, 0, nullptr, 0, reverse);
        chain.mGravity = -1.0f;
        chain.mSlowRate = 0.9f;
        for (u32 s = 0; s < 12; ++s) {
            // The anchor ends at x = 55 after step 11, the position that the check below places
            // the unit at again.
            place(ZeVector3(5.0f * f32(s), 0.0f, 0.0f));
            step(chain);
        }
        place(ZeVector3(55.0f, 0.0f, 0.0f));  // the model's own world update from the written joints
        for (u32 j = 1; j < kChainJointNum; ++j) {
            SCOPED_TRACE(j);
            const cChain::Joint& joint = chain.mpJnt[j];
            const ZeMatrix& world = unit.getJoints()[j].mWorldMat;
            EXPECT_TRUE(nearVec(world.translation(), joint.mPos, 1e-4f));
            // At rest joint 1 is at z = -10 and its parent at 0, so the way to the parent is +Z,
            // the joint's own Z axis. In the reversed model the joint is at +10 and the way to the
            // parent is -Z, so the sign turns.
            const ZeVector3 toParent = normalize(joint.mpParent->mPos - joint.mPos);
            EXPECT_TRUE(nearVec(world.row(2), reverse ? -toParent : toParent, 1e-4f));
            EXPECT_NEAR(dot(world.row(0), world.row(2)), 0.0f, 1e-4f);
        }
        EXPECT_LT(chain.mpJnt[4].mPos.y, -1.0f) << "the chain swung";

        // With no gravity and the anchor standing still the chain comes to rest on its pose.
        chain.mGravity = 0.0f;
        // Less speed is carried over than with 0.9, which lets the swing die out within the 300
        // steps.
        chain.mSlowRate = 0.5f;
        for (u32 s = 0; s < 300; ++s) {
            place(ZeVector3(55.0f, 0.0f, 0.0f));
            step(chain);
        }
        for (u32 j = 0; j < kChainJointNum; ++j)
            EXPECT_TRUE(nearVec(chain.mpJnt[j].mPos,
                                ZeVector3(55.0f, 0.0f, (reverse ? 10.0f : -10.0f) * f32(j)), 1e-3f))
                << j;
    }
}

TEST_F(ChainTest, anAnchorAloneTheUnitScaleAndTheRotationOrders) {
    uModel& unit = makeUnit();
    const ZeVector3 rotation(0.3f, 0.5f, 0.0f);
    {
        // A chain of one follows the anchor placement only: the fixed rotation after the parent's.
        cChain chain;
        // The chain holds joint 1 alone. Its parent in the model, joint 0, isn't part of the chain
        // but still carries it.
        chain.setupRange(unit, 1, 1, &rotation, 0, 0);
        step(chain);
        // A turn of 0.8 about Y, since a quaternion holds the half angle.
        unit.setQuat(ZeQuaternion(0.0f, std::sin(0.4f), 0.0f, std::cos(0.4f)));
        place(ZeVector3(3, 4, 5));
        step(chain);
        ZeMatrix fixed;
        fixed.setRotationXYZ(rotation);
        const ZeMatrix& parent = unit.getJoints()[0].mWorldMat;
        ZeMatrix parentRotation = parent;
        // Clearing the translation row leaves the parent's rotation alone to compare with.
        parentRotation.setRow(3, ZeVector3(), 1.0f);
        const ZeMatrix expected = fixed * parentRotation;
        const ZeMatrix& world = unit.getJoints()[1].mWorldMat;
        for (u32 r = 0; r < 3; ++r)
            EXPECT_TRUE(nearVec(world.row(r), expected.row(r), 1e-5f)) << r;
        EXPECT_TRUE(nearVec(world.translation(), transformPoint(ZeVector3(0, 0, -10), parent), 1e-4f));
        // Placing again rebuilds the world matrix from the local one, so a step that had written
        // the world matrix alone would fail here.
        place(ZeVector3(3, 4, 5));
        EXPECT_TRUE(nearVec(unit.getJoints()[1].mWorldMat.row(0), expected.row(0), 1e-5f))
            << "its local matrix holds the same";
        unit.setQuat(ZeQuaternion::identity());
        place(ZeVector3());
    }
    {
        // The two rotation orders of a fixed rotation.
        cChain chain;
        chain.setupRange(unit, 3, 0, nullptr, 0, 0);
        const f32 sx = std::sin(0.3f), cx = std::cos(0.3f), sy = std::sin(0.5f), cy = std::cos(0.5f);
        // Order 0 turns the rest offset (0, 0, -10) about X and then about Y, giving about
        // (-4.580, 2.955, -8.384). Order 1 turns about Y first and gives about (-4.794, 2.593,
        // -8.384).
        chain.mpJnt[1].setRot(rotation, 0, 0);
        EXPECT_TRUE(nearVec(chain.mpJnt[1].mOfs, ZeVector3(-10 * cx * sy, 10 * sx, -10 * cx * cy), 1e-5f));
        chain.mpJnt[1].setRot(rotation, 1, 0);
        EXPECT_TRUE(nearVec(chain.mpJnt[1].mOfs, ZeVector3(-10 * sy, 10 * cy * sx, -10 * cx * cy), 1e-5f));
        EXPECT_EQ(chain.mpJnt[1].mRotOrder, 1u);
        // Through the property the joint keeps its order.
        ZePropertyList list;
        chain.mpJnt[1].registerProperties(list);
        ZeProperty* rot = list.find("mRot");
        ASSERT_NE(rot, nullptr);
        // The property carries just the angles. Had the order fallen back to 0, x would be about
        // -4.580 instead of -4.794.
        rot->setVector4(ZeVector4(0.3f, 0.5f, 0.0f, 0.0f));
        EXPECT_TRUE(nearVec(chain.mpJnt[1].mOfs, ZeVector3(-10 * sy, 10 * cy * sx, -10 * cx * cy), 1e-5f));
    }
    {
        // A unit scale of 2 doubles the rest offsets and the rows of the free joints.
        makeUnit();
        unit.setScale(ZeVector3(2, 2, 2));
        // The scale must be in the world matrices before the set-up, which then finds joint 2 at
        // 20 from joint 1.
        place(ZeVector3());
        cChain chain;
        chain.setupRange(unit, 3, 0, nullptr, 0, 0);
        EXPECT_TRUE(chain.mpJnt[2].mJntBaseOfs == ZeVector3(0, 0, -20));
        EXPECT_EQ(chain.mpJnt[2].mLength, 20.0f);
        step(chain);
        // The first step places the points and leaves the matrices, so the second is the one whose
        // written rows are measured.
        step(chain);
        for (u32 j = 1; j < 3; ++j) {
            const ZeMatrix& world = unit.getJoints()[j].mWorldMat;
            for (u32 r = 0; r < 3; ++r)
                EXPECT_NEAR(length(world.row(r)), 2.0f, 1e-5f) << j << " row " << r;
        }
        unit.setScale(ZeVector3(1, 1, 1));
    }
}

TEST_F(ChainTest, jointNumbersWithoutAJointLeaveThatJointUnboundAndTheRestSwinging) {
    uModel& unit = makeUnit();
    // Number 99 has no joint in a model of five. The gap splits the chain in two: joints 0 and 1
    // before it, joints 3 and 4 after it.
    const u8 list[] = {0, 1, 99, 3, 4};
    cChain chain;
    chain.setupList(unit, 5, list, nullptr, 0, 0);
    EXPECT_EQ(chain.mOfsNum, 0u);
    EXPECT_EQ(chain.mpJnt[2].mpJnt, nullptr);
    EXPECT_FALSE(unit.getJoints()[2].mAttr & 0x1);
    EXPECT_EQ(chain.mpJnt[3].mpParent, nullptr) << "the joint after the gap anchors the rest";
    chain.mGravity = -1.0f;
    chain.mSlowRate = 0.5f;
    // Copied before the steps to show that the unbound joint's rotation stays untouched.
    const ZeQuaternion joint2 = unit.getJoints()[2].mQuat;
    for (u32 s = 0; s < 6; ++s) {
        place(ZeVector3(10.0f * f32(s), 0.0f, 0.0f));
        step(chain);
    }
    EXPECT_LT(chain.mpJnt[1].mPos.x, 49.0f) << "joint 1 trails its moving anchor at 50";
    EXPECT_LT(chain.mpJnt[4].mPos.y, -0.2f) << "joint 4 sags from joint 3";
    EXPECT_EQ(std::memcmp(&unit.getJoints()[2].mQuat, &joint2, sizeof(joint2)), 0)
        << "joint 2 is not written";

    // Bad set-ups: none of them writes past the chain or the model.
    const struct {
        const char* name;
        u8 count;
        u8 first;
        const u8* list;
    } cases[] = {
        {"a count of 0", 0, 0, nullptr},
        {"numbers from 3 past the joints", 6, 3, nullptr},
        {"number 255", 1, 255, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cChain bad;
        // The general set-up takes both a first number and a list; with a null list the numbers
        // run on from the first.
        bad.setup(unit, c.count, c.first, c.list, nullptr, 0, 0);
        for (u32 s = 0; s < 3; ++s)
            step(bad);
        // A count of 0 leaves no array, hence the null test. For six joints from number 3, entries
        // 0 and 1 are bound to joints 3 and 4 and the other four stay unbound.
        for (u32 i = 0; bad.mpJnt && i < bad.mNum; ++i)
            EXPECT_EQ(bad.mpJnt[i].mpJnt != nullptr, u32(c.first + i) < kChainJointNum) << i;
    }
    cChain empty;
    empty.setupRange(unit, 0, 0, nullptr, 0, 0);
    EXPECT_EQ(empty.mpJnt, nullptr);

    // Joints that could not be allocated: the chain has none and its steps do nothing.
    cChain starved;
    {
        // The full heap lasts for this block, so the joints find no memory during the set-up while
        // later allocations work again.
        ZeFullHeap full(ZeHeapSlot::Unit);
        starved.setupRange(unit, 3, 0, nullptr, 0, 0);
    }
    EXPECT_EQ(starved.mpJnt, nullptr);
    for (u32 s = 0; s < 3; ++s)
        step(starved);
}

TEST_F(ChainTest, aSingleSwingingJointAndThePublishedLists) {
    uModel& unit = makeUnit();
    // The rest offset lies along Z, so just the Z factor of 2 shows in it: -10 becomes -20. The
    // fixed rotation then turns it to about (0, 5.910, -19.107).
    unit.setScale(ZeVector3(1, 3, 2));
    const ZeVector3 rotation(0.3f, 0.0f, 0.0f);
    cChain2 single;
    single.setup(unit, 2, &rotation);
    EXPECT_EQ(single.mJntNo, 2u);
    EXPECT_EQ(single.mJnt.mpJnt, &unit.getJoints()[2]);
    EXPECT_TRUE(single.mJnt.mJntBaseOfs == ZeVector3(0, 0, -20));
    EXPECT_TRUE(nearVec(single.mJnt.mOfs, ZeVector3(0, 20 * std::sin(0.3f), -20 * std::cos(0.3f)), 1e-5f));
    EXPECT_EQ(single.mSpring, 0.48f);
    EXPECT_EQ(single.mPull, 0.5f);
    EXPECT_EQ(single.mLength, 5.0f);
    EXPECT_EQ(single.mLoop, 10u);
    // Setting up the same object again with a bad number must also clear the joint and offset left
    // from the first set-up.
    single.setup(unit, 99, nullptr);
    EXPECT_EQ(single.mJnt.mpJnt, nullptr) << "no joint of that number: left unbound";
    EXPECT_TRUE(single.mJnt.mOfs == ZeVector3());
    unit.setScale(ZeVector3(1, 1, 1));

    using P = ZeProperty;
    // Names, flags and order are all compared, because the entries are walked in the order in
    // which they were registered.
    const struct {
        ZeObject* object;
        std::vector<std::pair<std::string, u16>> entries;  // name, flags
    } lists[] = {
        {new cChain,
         {{"mNum", 0},
          {"mOfsNum", 0},
          {"mpJnt", P::FlagArray},
          {"mGravity", 0},
          {"mSpring", 0},
          {"mPull", 0},
          {"mSlowRate", 0},
          {"mLoop", 0},
          {"mEntry", P::FlagReadOnly},
          {"mInit", P::FlagReadOnly}}},
        {new cChain::Joint,
         {{"mOld", 0},
          {"mPos", 0},
          {"mSpd", 0},
          {"mRot", P::FlagAccessor},
          {"mOfs", P::FlagReadOnly},
          {"mJntBaseOfs", P::FlagReadOnly},
          {"mLength", P::FlagReadOnly},
          {"mpJnt", 0x11},
          {"mpParent", 0x11},
          {"mpChild", 0x11}}},
        {new cChain2,
         {{"mJntNo", 0},
          {"mJnt", 0},
          {"mGravity", 0},
          {"mSpring", 0},
          {"mPull", 0},
          {"mSlowRate", 0},
          {"mLength", 0},
          {"mLoop", 0},
          {"mEntry", P::FlagReadOnly},
          {"mInit", P::FlagReadOnly}}},
        {new cChain2::Joint,
         {{"mOld", 0},
          {"mPos", 0},
          {"mSpd", 0},
          {"mRot", P::FlagAccessor},
          {"mOfs", P::FlagReadOnly},
          {"mJntBaseOfs", P::FlagReadOnly},
          {"mpJnt", 0x11}}},
    };
    for (const auto& l : lists) {
        SCOPED_TRACE(l.object->getClassInfo()->getName());
        ZePropertyList list;
        l.object->registerProperties(list);
        const ZeProperty* entry = list.first();
        for (const auto& [name, flags] : l.entries) {
            ASSERT_NE(entry, nullptr) << name;
            EXPECT_EQ(entry->getName(), name);
            EXPECT_EQ(entry->getFlags(), flags) << name;
            entry = entry->getNewer();
        }
        // Nothing may follow the last expected entry, so a property added to a class has to be
        // added to its table too.
        EXPECT_EQ(entry, nullptr);
        // The table owns its objects through plain pointers, and the property list must be done
        // with the object before it goes.
        delete l.object;
    }
    EXPECT_EQ(cChain::sClassRecord.getAlignment(), 32u);
    EXPECT_EQ(cChain::sClassRecord.getSlot(), ZeHeapSlot::Unit);
    EXPECT_EQ(cChain2::sClassRecord.getSlot(), ZeHeapSlot::Default);
}

}  // namespace
