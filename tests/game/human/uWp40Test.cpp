/*
 * Hangs an anchor on a joint of a small two-joint fighter, steps the units with frame() and
 * follows the anchor's action, position and draw flag. The fixture adds the fighter first and
 * parents the anchor to it before the anchor itself is added. A flight is started by a target
 * position plus requestAction(), and from there the anchor goes from action to action by itself
 * until it hangs again. The published parent property is tested as well, since writing it also
 * changes the anchor's joints.
 */
#include "uWp40.h"
#include "WeaponTestSupport.h"
#include "ZeProperty.h"

#include <new>

namespace {

constexpr u32 kWp40JointNum = 2;
constexpr u32 kNoJoint = 255;

/// A fighter with joints 0 and 1 at (0, 100 + 100 j, 0).
class JointedFighter : public TestFighter {
public:
    JointedFighter() {
        mpJoint = static_cast<Joint*>(zeAlloc(ZeHeapSlot::Unit, sizeof(Joint) * kWp40JointNum, 32));
        for (u32 j = 0; j < kWp40JointNum; ++j) {
            // zeAlloc() returns raw memory, so the joint must be constructed in place before its
            // fields are written.
            new (&mpJoint[j]) Joint();
            mpJoint[j].mNo = u8(j);
            mpJoint[j].mTrans = ZeVector3(0.0f, 100.0f + 100.0f * f32(j), 0.0f);
        }
        mJointNum = kWp40JointNum;
        // Numbers 0 and 1 lead to the entries of the same index and the other 254 to none, so
        // asking for joint 255 finds nothing.
        for (u32 i = 0; i < 256; ++i)
            mMap[i] = i < kWp40JointNum ? u8(i) : u8(kNoJoint);
        mpJointMap = mMap;
    }

private:
    u8 mMap[256];
};

}  // namespace

class Wp40AnchorTest : public WeaponTest {
protected:
    /// An anchor past its first frame, hanging on joint `joint` of a jointed fighter.
    uWp40* hanging(s32 joint) {
        auto* oya = new JointedFighter;
        oya->mUCharFlag0 |= uCharacter::Flag0NoCull;
        EXPECT_TRUE(sUnit::spInstance->addUnit(kLine, oya));
        frame();
        auto* anchor = zeCast<uWp40>(uCharacter::createByClassId(0x04400000));
        EXPECT_NE(anchor, nullptr);
        anchor->setParent(oya, joint);
        // A point away from both joints, so that staying put and jumping onto a joint look
        // different.
        anchor->setPos({50.0f, 60.0f, 70.0f});
        EXPECT_TRUE(sUnit::spInstance->addUnit(13, anchor));
        frame();
        return anchor;
    }
};

TEST_F(Wp40AnchorTest, anAnchorWithoutAParentJointStaysWhereItIsHanging) {
    uWp40* anchor = hanging(s32(kNoJoint));
    EXPECT_EQ(anchor->getParentJoint(), nullptr);
    for (u32 i = 0; i < 5; ++i)
        frame();
    EXPECT_EQ(anchor->mRno2, uWp40::ActHang);
    EXPECT_EQ(anchor->getPos(), ZeVector3(50.0f, 60.0f, 70.0f));
    EXPECT_FALSE(anchor->getAttr() & cUnit::AttrTrans) << "the draw flag";
    EXPECT_TRUE(anchor->isDrawEnable());
}

TEST_F(Wp40AnchorTest, aFlightThatNeverHitsGoesOnUntilTheCablePassesItsLengthThenRetracts) {
    uWp40* anchor = hanging(1);
    ASSERT_NE(anchor->getParentJoint(), nullptr);
    frame();
    EXPECT_EQ(anchor->getPos(), ZeVector3(0.0f, 200.0f, 0.0f)) << "on the parent joint";
    EXPECT_FALSE(anchor->getAttr() & cUnit::AttrTrans) << "the draw flag";
    EXPECT_TRUE(anchor->isDrawEnable());
    // Same x and y as joint 1, so the flight runs along z alone and a frame's step can be read
    // from z. The target lies far beyond the cable's length and is not reached.
    anchor->mTargetPos = ZeVector3(0.0f, 200.0f, 100000.0f);
    anchor->requestAction(0, uWp40::ActFly);
    std::vector<u8> actions;
    std::vector<bool> drawn;
    f32 lastZ = anchor->getPos().z;
    for (u32 frameNo = 0; frameNo < 80; ++frameNo) {
        frame();
        // Repeats are dropped, leaving the order of the actions rather than one entry a frame.
        if (actions.empty() || actions.back() != anchor->mRno2)
            actions.push_back(anchor->mRno2);
        drawn.push_back((anchor->getAttr() & cUnit::AttrTrans) != 0);
        EXPECT_TRUE(anchor->isDrawEnable());
        if (anchor->mRno2 == uWp40::ActFly && frameNo > 1) {
            EXPECT_NEAR(anchor->getPos().z - lastZ, uWp40::kFlySpeed, 1e-2f) << frameNo;
            EXPECT_TRUE(anchor->mStatus & uWp40::kStatusFlying);
        }
        lastZ = anchor->getPos().z;
        if (anchor->mRno2 == uWp40::ActHang && actions.size() > 1)
            break;
    }
    const std::vector<u8> expected = {uWp40::ActFly, uWp40::ActRetract, uWp40::ActBack, uWp40::ActHang};
    EXPECT_EQ(actions, expected);
    EXPECT_GT(anchor->mLength, uWp40::kMaxLength);
    // The flight passes the limit before it turns back; the overshoot must stay under two frames
    // of flight.
    EXPECT_LT(anchor->mLength, uWp40::kMaxLength + 2.0f * uWp40::kFlySpeed);
    EXPECT_TRUE(drawn.front()) << "drawn from the flight's start";
    EXPECT_FALSE(drawn.back()) << "and no longer back on its joint";
    EXPECT_FALSE(anchor->mStatus & (uWp40::kStatusFlying | uWp40::kStatusStuck));
    EXPECT_EQ(anchor->getRange(), 5000.0f);
}

TEST_F(Wp40AnchorTest, theCharacterDeathHookLeavesTheAnchorAlone) {
    uWp40* anchor = hanging(1);
    anchor->onDie();
    // One frame gives a death begun by the hook the time to show itself.
    frame();
    EXPECT_EQ(anchor->getState(), cUnit::StateAlive);
    EXPECT_EQ(anchor->mRno1, uCharacter::ModeAction);
}

TEST_F(Wp40AnchorTest, settingThePublishedParentTakesItsJointAndPutsTheAnchorsJointsAtRest) {
    uWp40* anchor = hanging(1);
    auto* other = new JointedFighter;
    ASSERT_TRUE(sUnit::spInstance->addUnit(kLine, other));
    giveModelJoints(*anchor, 2);
    ZePropertyList list;
    anchor->registerProperties(list);
    ZeProperty* oya = list.find("mpOya");
    ASSERT_NE(oya, nullptr);
    const struct {
        const char* mName;
        uCharacter* mpOya;
        const uModel::Joint* mpJoint;
    } cases[] = {{"another parent", other, other->getJoint(1)}, {"none", nullptr, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        // Moved off rest again for each case, otherwise the second would find the joints the first
        // one had already reset.
        for (u32 j = 0; j < anchor->getJointNum(); ++j) {
            uModel::Joint& joint = anchor->getJoints()[j];
            joint.mTrans = ZeVector3(1.0f, 2.0f, 3.0f);
            joint.mQuat = ZeQuaternion(0.0f, 1.0f, 0.0f, 0.0f);
            joint.mScale = ZeVector3(2.0f, 2.0f, 2.0f);
        }
        // Written through the property and not the field, because the setter is what looks up the
        // parent joint and resets the anchor's own. Joint number 1 from hanging() is kept and
        // looked up in the new parent.
        oya->setObject(c.mpOya);
        EXPECT_EQ(anchor->mpOya, c.mpOya);
        EXPECT_EQ(oya->getObject(), c.mpOya);
        EXPECT_EQ(anchor->getParentJoint(), c.mpJoint);
        for (u32 j = 0; j < anchor->getJointNum(); ++j) {
            const uModel::Joint& joint = anchor->getJoints()[j];
            EXPECT_EQ(joint.mTrans, ZeVector3()) << j;
            const ZeQuaternion& q = joint.mQuat;
            EXPECT_TRUE(q.x == 0.0f && q.y == 0.0f && q.z == 0.0f && q.w == 1.0f) << j;
            EXPECT_EQ(joint.mScale, ZeVector3(1.0f, 1.0f, 1.0f)) << j;
        }
    }
}
