/*
 * Checks the weapons that a soldier can hold and a mech can carry in its main or other hand: the
 * parts shown, the joints used, the casings, the barrel spin, the missiles and the contact hit
 * nodes. heldOn() picks the hold through the holder's group and weapon slot and gives the weapon's
 * model the joints that later calls look up. Timed behaviour is driven by setting a request or a
 * field and then calling update() once a frame.
 */
#include "uWp41.h"
#include "WeaponTestSupport.h"
#include "cHitParam.h"
#include "cHitUniqueID.h"
#include "uOm8201.h"
#include "uShellEffect00.h"
#include "uShellModelB4.h"
#include "uWp43.h"

namespace {

std::vector<uOm8201*> debris() {
    std::vector<uOm8201*> found;
    // Searches 32 lines so that a count does not depend on where the pieces were put. They come
    // out line by line, so the entries past an earlier count are the new ones only while the
    // pieces share a line and none has gone.
    for (u32 line = 0; line < 32; ++line) {
        for (uOm8201* piece : unitsOf<uOm8201>(line))
            found.push_back(piece);
    }
    return found;
}

}  // namespace

class MechWeaponTest : public WeaponTest {
protected:
    /// A weapon of `code` held by a soldier (side 0) or in a mech's main (1) or other hand (2).
    template <class T>
    T* heldOn(u32 side, u32 code) {
        // The group tells a soldier from a mech, and slot 1 tells a mech's other hand from its
        // main one, which uses slot 0 as a soldier does.
        holder()->mGroup = side == 0 ? uCharacter::GroupHuman : uCharacter::GroupMech;
        T* weapon = held<T>(code, uCharacter::ControlPlayer, side == 2 ? 1 : 0);
        giveModelJoints(*weapon, kTestWeaponJointNum);
        return weapon;
    }
};

TEST_F(MechWeaponTest, eachHoldShowsItsPartSetAndSetsItsJoints) {
    // Bit n stands for part n. For 0x04410000, 0x1C0 is parts 6 to 8, 0x1407 is parts 0, 1, 2, 10
    // and 12, and 0x2838 is parts 3, 4, 5, 11 and 13. For 0x04430000 the sets are parts 14 to 19,
    // 0 to 5 and 7 to 12.
    const struct {
        u32 mCode;
        u32 mSide;
        u64 mParts;
        s16 mMuzzle;
        u8 mMoveDir;
    } cases[] = {
        {0x04410000, 0, 0x1C0, 8, 6},     {0x04410000, 1, 0x1407, 2, 0}, {0x04410000, 2, 0x2838, 5, 3},
        {0x04430000, 0, 0xFC000, 13, 12}, {0x04430000, 1, 0x3F, 1, 0},   {0x04430000, 2, 0x1F80, 7, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::hex);
        auto* weapon = heldOn<uWeapon>(c.mSide, c.mCode);
        weapon->mBulletNum = 0;  // no loaded missile
        weapon->update();
        EXPECT_EQ(shownParts(*weapon, 32), c.mParts) << c.mCode << " side " << c.mSide;
        EXPECT_EQ(weapon->mMuzzleJntNo, c.mMuzzle) << c.mCode << " side " << c.mSide;
        EXPECT_EQ(weapon->mMoveDirJntNo, c.mMoveDir) << c.mCode << " side " << c.mSide;
        // Dropping from a mech's hand must bring back the soldier's parts, so the same set is
        // expected for the three sides.
        weapon->onDrop();
        EXPECT_EQ(shownParts(*weapon, 32), c.mCode == 0x04410000 ? 0x1C0u : 0xFC000u)
            << "lying: the soldier's set";
        drop(weapon);
    }
}

TEST_F(MechWeaponTest, aVulcanFlashesAndEjectsTwiceForASoldierAndFourTimesOnAMechTwoFramesApart) {
    const struct {
        u32 mSide;
        u32 mCount;
        u8 mCasing;
    } cases[] = {{0, 2, 1}, {1, 4, 2}, {2, 4, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mSide);
        auto* vulcan = heldOn<uWp41>(c.mSide, 0x04410000);
        const size_t before = debris().size();
        vulcan->mShotReq = 1;
        vulcan->update();
        EXPECT_EQ(vulcan->mMuzzleNum, s8(c.mCount));
        std::vector<u32> frames;
        // Two pieces fall on frames 1 and 3, four on frames 1, 3, 5 and 7, so running 12 frames
        // also shows that nothing follows.
        for (u32 frameNo = 1; frameNo <= 12; ++frameNo) {
            const size_t had = debris().size();
            vulcan->update();
            for (size_t i = had; i < debris().size(); ++i)
                frames.push_back(frameNo);
        }
        ASSERT_EQ(frames.size(), c.mCount);
        for (u32 i = 0; i < c.mCount; ++i)
            EXPECT_EQ(frames[i], 2 * i + 1) << i;
        EXPECT_EQ(vulcan->mMuzzleNum, 0);
        const auto pieces = debris();
        for (size_t i = before; i < pieces.size(); ++i)
            EXPECT_EQ(pieces[i]->mDebrisType, c.mCasing);
        const auto bullets = unitsOf<uShellEffect00>(uWeapon::kShotLine);
        ASSERT_FALSE(bullets.empty());
        // The last entry is taken because bullets of the earlier sides may still be on the line.
        EXPECT_EQ(bullets.back()->mShellType, 10);
        EXPECT_NE(bullets.back()->mNetUniqueId, 0u);
        drop(vulcan);
    }
}

TEST_F(MechWeaponTest, aVulcansCasingsLeaveFromTheModelJointOfTheHoldsEntryAndNoneWithoutIt) {
    // Entries 12, 10 and 11 of the three holds name joints of the vulcan's own model.
    const struct {
        u32 mSide;
        u32 mJointNum;
        u32 mCasings;
    } cases[] = {{0, 13, 2}, {0, 12, 0}, {1, 11, 4}, {1, 10, 0}, {2, 12, 4}, {2, 11, 0}, {1, 0, 0}};
    // A hold ejects with just enough joints and not with one fewer: 13 joints reach entry 12 and
    // give a soldier's two casings, 12 stop at entry 11 and give none. The last case has no joints
    // at all.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.mSide << ", " << c.mJointNum << " joints");
        auto* vulcan = heldOn<uWp41>(c.mSide, 0x04410000);
        giveModelJoints(*vulcan, c.mJointNum);
        vulcan->mpWepJointTable = nullptr;  // a weapon's own table is never set
        const size_t before = debris().size();
        vulcan->mShotReq = 1;
        for (u32 frameNo = 0; frameNo <= 12; ++frameNo)
            vulcan->update();
        EXPECT_EQ(debris().size() - before, c.mCasings);
        drop(vulcan);
    }
}

TEST_F(MechWeaponTest, theBarrelsSpinWhileTheGunCyclesThenRunDownAndStopBelowTwoThousand) {
    auto* vulcan = heldOn<uWp41>(1, 0x04410000);
    vulcan->fire();
    EXPECT_EQ(vulcan->mIsSpin, 1);
    // A running shoot interval makes the gun count as cycling and holds the barrels at
    // kCyclingSpeed; once it is 0 they start to run down.
    vulcan->mShootInterval = 3.0f;
    vulcan->update();
    EXPECT_EQ(vulcan->mSpinSpeed, uWp41::kCyclingSpeed);
    vulcan->mShootInterval = 0.0f;
    std::vector<f32> speeds;
    u32 stoppedAt = 0;
    // The speed falls by 10 a frame from 2038. Frame 5 takes it from 2008 to 1998, and frame 6,
    // starting below 2000, clears mIsSpin while the barrels still turn. Frame 203 leaves 18; frame
    // 204 would leave 8, so it goes to 0, within the 250 frames allowed.
    for (u32 frameNo = 1; frameNo <= 250 && vulcan->mSpinSpeed > 0.0f; ++frameNo) {
        vulcan->update();
        speeds.push_back(vulcan->mSpinSpeed);
        if (!vulcan->mIsSpin && stoppedAt == 0)
            stoppedAt = frameNo;
    }
    EXPECT_EQ(speeds[0], 2038.0f);
    EXPECT_EQ(speeds[4], 1998.0f);
    EXPECT_EQ(stoppedAt, 6u) << "the first frame that starts below 2000";
    EXPECT_EQ(speeds.back(), 0.0f);
    EXPECT_EQ(speeds[speeds.size() - 2], 18.0f) << "to 0 once at 10 or less";
}

TEST_F(MechWeaponTest, theSpinningBarrelIsTheJointOfTheHoldsNumberWhereverTheModelHasIt) {
    // A soldier's vulcan turns joint number 7.
    const struct {
        const char* mName;
        u32 mJointNum;
        u8 mEntry;  // the array entry the model's table gives number 7
    } cases[] = {
        {"numbered past the joint count", 5, 4},
        {"numbered as its entry", 24, 7},
        {"not in the table", 24, uModel::kNoJoint},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        static u8 map[256];
        // Leaves out the entry under test, so that number 7, set next, is the one way to reach it.
        // In the first case numbers 0 to 3 lead to themselves and 7 to entry 4.
        for (u32 i = 0; i < 256; ++i)
            map[i] = i < c.mJointNum && i != c.mEntry ? u8(i) : uModel::kNoJoint;
        map[7] = c.mEntry;
        auto* vulcan = heldOn<uWp41>(0, 0x04410000);
        giveModelJoints(*vulcan, c.mJointNum);
        setModelJointMap(*vulcan, map);
        vulcan->fire();
        vulcan->mShootInterval = 3.0f;
        vulcan->update();
        ASSERT_EQ(vulcan->mSpinSpeed, uWp41::kCyclingSpeed);
        for (u32 j = 0; j < c.mJointNum; ++j) {
            // A rotation at rest has w = 1. In the third case no entry matches, so nothing may
            // turn.
            const bool turned = vulcan->getJoints()[j].mQuat.w != 1.0f;
            EXPECT_EQ(turned, j == c.mEntry) << "entry " << j;
        }
        drop(vulcan);
    }
}

TEST_F(MechWeaponTest, reloadDropEquipAndLossOfControlStopTheSpin) {
    const struct {
        const char* mName;
        void (*mpAct)(uWp41&);
    } cases[] = {
        {"a reload", [](uWp41& gun) { gun.playReloadSound(); }},
        {"a drop", [](uWp41& gun) { gun.onDrop(); }},
        {"an equip", [](uWp41& gun) { gun.onEquip(); }},
        {"no control",
         [](uWp41& gun) {
             gun.mControlStatus = uCharacter::ControlNone;
             gun.updateHeldIdle();
         }},
    };
    auto* vulcan = heldOn<uWp41>(0, 0x04410000);
    for (const auto& c : cases) {
        // The last act takes control away, so it is given back ahead of fire() whatever order the
        // acts run in.
        vulcan->mControlStatus = uCharacter::ControlPlayer;
        vulcan->fire();
        // At cycling speed the flag cannot fall because the barrels ran down, so the act itself
        // must clear it.
        vulcan->mSpinSpeed = uWp41::kCyclingSpeed;
        ASSERT_EQ(vulcan->mIsSpin, 1) << c.mName;
        c.mpAct(*vulcan);
        EXPECT_EQ(vulcan->mIsSpin, 0) << c.mName;
    }
}

TEST_F(MechWeaponTest, theLauncherShowsTheLoadedMissileOfItsHoldOnlyWithRounds) {
    const struct {
        u32 mSide;
        u64 mLoaded;
    } cases[] = {{0, (1u << 20) | (1u << 23)}, {1, (1u << 6) | (1u << 21)}, {2, (1u << 13) | (1u << 22)}};
    // Keeps only the missile parts of the three holds and masks out the body parts shown with
    // them. The soldier's are 20 and 23, the main hand's 6 and 21, the other hand's 13 and 22.
    constexpr u64 kAllLoaded = (1u << 6) | (1u << 13) | (1u << 20) | (1u << 21) | (1u << 22) | (1u << 23);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mSide);
        auto* launcher = heldOn<uWp43>(c.mSide, 0x04430000);
        ASSERT_GT(launcher->mBulletNum, 0);
        launcher->update();
        EXPECT_EQ(shownParts(*launcher, 32) & kAllLoaded, c.mLoaded);
        const size_t before = unitsOf<uShellModelB4>(uWeapon::kShotLine).size();
        launcher->fire();
        launcher->fire();
        const auto missiles = unitsOf<uShellModelB4>(uWeapon::kShotLine);
        ASSERT_EQ(missiles.size(), before + 2);
        EXPECT_EQ(missiles[before]->mShellType, 4);
        EXPECT_EQ(missiles[before + 1]->mNetUniqueId, missiles[before]->mNetUniqueId + 2);
        launcher->mBulletNum = 0;
        launcher->update();
        EXPECT_EQ(shownParts(*launcher, 32) & kAllLoaded, 0u) << "no rounds";
        drop(launcher);
    }
}

TEST_F(MechWeaponTest, theLaunchersFlashWithoutAJointTableEntryForItsMuzzleIsNone) {
    static u8 map[256];
    for (u32 i = 0; i < 256; ++i)
        map[i] = u8(i);
    auto* launcher = heldOn<uWp43>(0, 0x04430000);
    ASSERT_EQ(launcher->mMuzzleJntNo, 13);
    map[13] = uModel::kNoJoint;  // joints 0 to 23 but none numbered 13
    setModelJointMap(*launcher, map);
    ASSERT_EQ(launcher->getJoint(13), nullptr);
    // Nothing is checked after this call; the test passes by coming back from it with no joint to
    // place the flash on.
    launcher->fireMuzzle();
    drop(launcher);
}

TEST_F(MechWeaponTest, setHitEnableArmsTheUpperOrLowerNodeWithTheRecordOfThePlayOrSwitchesBothOff) {
    // Online play decides before the control does: an enemy online gets 450, the online value, and
    // not 250. Mode 1 picks the upper node, number 3, and mode 0 the lower, number 4.
    const struct {
        const char* mName;
        bool mIsEnable;
        u32 mMode;
        u8 mControl;
        bool mIsOnline;
        s32 mPoint;  // of the node switched on; 0 when both go off
    } cases[] = {
        {"local, upper", true, 1, uCharacter::ControlPlayer, false, 500},
        {"online, upper", true, 1, uCharacter::ControlPlayer, true, 350},
        {"enemy, upper", true, 1, uCharacter::ControlEnemy, false, 200},
        {"local, lower", true, 0, uCharacter::ControlPlayer, false, 600},
        {"online, lower", true, 0, uCharacter::ControlEnemy, true, 450},
        {"enemy, lower", true, 0, uCharacter::ControlEnemy, false, 250},
        {"off", false, 1, uCharacter::ControlPlayer, false, 0},
        {"off, lower mode", false, 0, uCharacter::ControlPlayer, true, 0},
    };
    for (u32 code : {0x04410000u, 0x04420000u, 0x04430000u}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << std::hex << code << " " << c.mName);
            auto* weapon = heldOn<uWeapon>(1, code);
            ASSERT_TRUE(weapon->mHit.init(weapon, 5, false));
            for (u32 n = 0; n < 5; ++n) {
                cHitTree::Node* node =
                    weapon->mHit.addNode(cHitTree::Node::TypeContact, cHitTree::Node::ShapeSphere);
                ASSERT_NE(node, nullptr);
                node->mEntry = n < 3 || !c.mIsEnable;  // the mech nodes start in the other state
            }
            const u32 keptId = 77;
            weapon->mHit.getNode(4)->mUniqueID = keptId;
            // Serves as a mark: an id handed out after it is greater, so the upper node's check
            // can tell a new id from an older one.
            const u32 idBefore = cHitUniqueID::newId();  // ids start at 0 with the process
            weapon->mControlStatus = c.mControl;
            setOnline(c.mIsOnline);
            weapon->setHitEnable(c.mIsEnable, c.mMode);
            setOnline(false);
            const cHitTree::Node* upper = weapon->mHit.getNode(3);
            const cHitTree::Node* lower = weapon->mHit.getNode(4);
            EXPECT_TRUE(weapon->mHit.getNode(0)->mEntry) << "node 0 is not the mech weapons'";
            if (c.mIsEnable) {
                const cHitTree::Node* armed = c.mMode ? upper : lower;
                const cHitTree::Node* other = c.mMode ? lower : upper;
                EXPECT_TRUE(armed->mEntry);
                EXPECT_FALSE(other->mEntry) << "the other node is left as it was";
                EXPECT_EQ(armed->getAtckParam()->mParam.Point, c.mPoint);
                EXPECT_EQ(armed->getAtckParam()->mParam.MutekiTimer, code == 0x04410000u ? 3 : 1);
                if (c.mMode) {
                    EXPECT_GT(upper->mUniqueID, idBefore) << "a new hit id";
                } else {
                    EXPECT_EQ(lower->mUniqueID, keptId) << "an id it has is kept";
                }
            } else {
                EXPECT_FALSE(upper->mEntry);
                EXPECT_FALSE(lower->mEntry);
            }
            drop(weapon);
        }
    }
}
