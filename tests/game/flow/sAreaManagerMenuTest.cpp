#include "ZeProperty.h"
#include "cPlayer.h"
#include "sAreaManager.h"
#include "sUnit.h"
#include "uCharacter.h"
#include "uCtrlCamera.h"
#include "uCtrlPlayer.h"
#include "uFreeCamera.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class TestMech : public uCharacter {
    ZE_CLASS(TestMech, uCharacter)
};
class TestBike : public uCharacter {
    ZE_CLASS(TestBike, uCharacter)
};
class TestMultiLeg : public uCharacter {
    ZE_CLASS(TestMultiLeg, uCharacter)
};
/// Registered under a character id but no character.
class TestNotCharacter : public cUnit {
    ZE_CLASS(TestNotCharacter, cUnit)
};

std::vector<std::string> menuOf(sAreaManager& areas) {
    ZePropertyList list;
    areas.registerSystemMenu(list);
    std::vector<std::string> out;
    for (u32 i = 0; i < list.count(); ++i) {
        const ZeProperty* p = list.at(i);
        char value[16];
        // Hexadecimal with eight digits makes class ids readable in the expected lists. An entry
        // with an empty name leaves two spaces in a row, as in "25  00000000".
        std::snprintf(value, sizeof(value), "%08X", p->getCount());
        out.push_back(std::to_string(p->getType()) + " " + p->getName() + " " + value);
    }
    return out;
}

/// The manager in the game area with player 0's character and camera controller.
struct SpawnFixture {
    // Members are built in this order and destroyed in reverse, so the unit lists exist before the
    // manager and outlive everything that may be on them.
    std::unique_ptr<sUnit> mpUnits = std::make_unique<sUnit>();
    sAreaManager mAreas;
    uCtrlPlayer mControl;
    uCtrlCamera mCameraControl;
    uFreeCamera mCamera;
    uCharacter mPlayer;

    SpawnFixture() {
        // The hand-over takes several frames, so the jump is requested again before each move
        // until the game area exists. The limit of 12 keeps a failed hand-over from looping
        // forever.
        for (u32 frame = 0; frame < 12 && !mAreas.getGameArea(); ++frame) {
            mAreas.jump(3);
            mAreas.move();
        }
        cPlayer* slot = mAreas.mpPlayer[0];
        // The spawner reaches the player through this slot: the character gives the position to
        // spawn near, and the camera gives the direction.
        slot->mpCtrlPl = &mControl;
        slot->mpCtrlCam = &mCameraControl;
        mControl.mpChar = &mPlayer;
        mCameraControl.mpCam = &mCamera;
    }
    ~SpawnFixture() {
        // The controllers are destroyed before mAreas, so the slots must let go of them here.
        // Otherwise the manager would be torn down while still holding pointers to dead objects.
        mAreas.mpPlayer[0]->mpCtrlPl = nullptr;
        mAreas.mpPlayer[0]->mpCtrlCam = nullptr;
    }
    /// The units on a line, in order.
    std::vector<cUnit*> line(u32 lineNo) {
        std::vector<cUnit*> units;
        for (cUnit* unit = mpUnits->getLine(lineNo).getTop(); unit; unit = unit->getNext())
            units.push_back(unit);
        return units;
    }
};

/// `v` turned by the unit quaternion `q`.
ZeVector3 turn(const ZeQuaternion& q, const ZeVector3& v) {
    // Computes v + 2w(u x v) + 2u x (u x v), which holds only for a unit quaternion. With q = (0,
    // 1, 0, 0), a half turn about y, and v = (0, 0, 1): t = (2, 0, 0), the last cross product is
    // (0, 0, -2), and the result is (0, 0, -1).
    const ZeVector3 u(q.x, q.y, q.z);
    const ZeVector3 t = cross(u, v) * 2.0f;
    return v + t * q.w + cross(u, t);
}

}  // namespace

// The id given here is the one a spawn request is matched against. Its low 16 bits are zero
// because a request uses them for the kind.
ZE_CLASS_DEFINE_EX(TestMech, uCharacter, Unit, 0x02000000, 0)
ZE_CLASS_DEFINE_EX(TestBike, uCharacter, Unit, 0x02060000, 0)
ZE_CLASS_DEFINE_EX(TestMultiLeg, uCharacter, Unit, 0x02030000, 0)
ZE_CLASS_DEFINE_EX(TestNotCharacter, cUnit, Unit, 0x01230000, 0)

TEST(AreaManagerMenu, theGameAreaAddsTheSpawnPagesAfterTheJumpPage) {
    sAreaManager areas;
    std::vector<std::string> expected = {"25  00000000", "26 Area    Jump 00000000", "24 Reload 00000000"};
    for (u32 i = 0; i < sAreaManager::kAreaNum; ++i) {
        char value[16];
        std::snprintf(value, sizeof(value), "%08X", i);
        // The value of an area entry is its index, so area 10 reads 0000000A.
        expected.push_back("28 " + std::string(areas.getAreaName(i)) + " " + value);
    }
    expected.push_back("27  00000000");
    EXPECT_EQ(menuOf(areas), expected) << "outside the game area";

    // The lists are compared entry by entry, so order counts as much as names and values. Values
    // are ids to spawn: the seven HAND_GRENADE entries share the upper half 0408 and differ in the
    // low half. Entries without a descriptive name are expected as they stand, such as "RG08" or
    // the bare number 04640000.
    const std::vector<std::string> pages = {
        "25  00000000",
        "26 RG set 00000000",
        "28 RG00 : NORMAL 02000000",
        "28 RG01 : REV_LEG 02010000",
        "28 RG02 : SNOW_MOBILE 02020000",
        "28 RG03 : MULTI_LEG 02030000",
        "28 RG04 : VORRAX 02040000",
        "28 RG05 : VORRAX_OLD 02050000",
        "28 RG06 : BIKE 02060000",
        "28 RG07 : FINAL 02070000",
        "28 RG08 02080000",
        "28 RG13 : DAM MT 02130000",
        "28 RG16 : BIKE LIMITED 02160000",
        "28 RG20 : KAMAKIRI 02200000",
        "28 RG30 : RED_LEADER 02300000",
        "28 RG31 : RED_ZAKO 02310000",
        "28 RG32 : ORDAN 02320000",
        "28 RG33 : ORDAN_MT 02330000",
        "28 RG34 : ORDAN_RV 02340000",
        "28 RG37 : RED_ZAKO GH SP 02370000",
        "28 RG40 02400000",
        "28 RG41 02410000",
        "28 RG42 02420000",
        "28 RG50 : ONLINE NORMAL 02500000",
        "28 RG51 : ONLINE REV_LEG 02510000",
        "28 RG53 : ONLINE MULTI_LEG 02530000",
        "28 RG54 : ONLINE VORRAX 02540000",
        "28 RG55 : ONLINE VORRAX_OLD 02550000",
        "28 RG56 : ONLINE BIKE 02560000",
        "28 RG66 : ONLINE BIKE LIMITED 02660000",
        "28 RG80 : ONLINE RED_LEADER 02800000",
        "28 RG81 : ONLINE RED_ZAKO 02810000",
        "28 RG82 : ONLINE ORDAN 02820000",
        "28 RG84 : ONLINE ORDAN_RV 02840000",
        "28 RGE0 : CANNON 02E00000",
        "28 RGE2 : VORRAX_CANNON 02E20000",
        "27  00000000",
        "26 HM_WP set 00000000",
        "28 MACHINEGUN 04010000",
        "28 RIFLE 04020000",
        "28 ENERGY_GUM 04030000",
        "28 ROCKET 04040000",
        "28 SHOTGUN 04050000",
        "28 PLASMA_GUN 04060000",
        "28 SNIPER_LASER 04070000",
        "28 HANDGUN 040C0000",
        "28 REVOLVER 040D0000",
        "28 HANDCANNON 040E0000",
        "28 BURNER 040F0000",
        "28 HAND_GRENADE (STICK) 04080000",
        "28 HAND_GRENADE (PLASMA) 04080001",
        "28 HAND_GRENADE (NORMAL) 04080004",
        "28 HAND_GRENADE (BALLOON) 04080005",
        "28 HAND_GRENADE (DISK) 04080007",
        "28 HAND_GRENADE (FIRE) 04080008",
        "28 HAND_GRENADE (ENERGY) 04080009",
        "27  00000000",
        "26 RG_WP set 00000000",
        "28 GUN 04410000",
        "28 LASER 04420000",
        "28 ROCKET 04430000",
        "28 VULCAN 04480000",
        "28 SHOTGUN 04440000",
        "28 GRENADE 04450000",
        "28 ELECTROMAGNETIC 04460000",
        "28 HORMING_LASER 04470000",
        "28 CRAW 044F0000",
        "28 SPREAD_BEAM 04490000",
        "28 FIXED_BEAM 044A0000",
        "28 VORRAX_CANNON 04500000",
        "28 MT_CANNON 04510000",
        "28 MT_LASER_GUN 04520000",
        "28 FINAL_VALCAN 04530000",
        "28 CRAW_PUB 045F0000",
        "28 PILEBUNKER 04600000",
        "28 MISSILE_POD 04610000",
        "28 LASER_LANCE 04620000",
        "28 RIFLE 04630000",
        "28 04640000 04640000",
        "27  00000000",
    };
    for (u32 frame = 0; frame < 12 && !areas.getGameArea(); ++frame) {
        areas.jump(3);
        areas.move();
    }
    ASSERT_NE(areas.getGameArea(), nullptr);
    // Appending to the earlier list also checks that the jump page stays first and unchanged
    // inside the game area.
    expected.insert(expected.end(), pages.begin(), pages.end());
    EXPECT_EQ(menuOf(areas), expected) << "in the game area";
}

TEST(AreaManagerMenu, theDebugSpawnArmsMechsByTheirIdLists) {
    // Classes are compared by id: the game's own mech and mech-gun classes take over these ids from the
    // test's stand-ins as they come.
    const struct {
        u32 mClassId;
        u32 mWeapons;
    } cases[] = {{0x02000000, 2}, {0x02060000, 1}, {0x02030000, 0}};
    for (const auto& c : cases) {
        SpawnFixture f;
        // The request combines class and kind. From 0x02060017 the class is 0x02060000, mId is
        // bits 16 to 23, here 0x06, and mKind is the low part, 0x17.
        f.mAreas.spawnDebugCharacter(c.mClassId | 0x17);
        const std::vector<cUnit*> spawned = f.line(13);
        ASSERT_EQ(spawned.size(), 1u) << std::hex << c.mClassId;
        ASSERT_EQ(spawned[0]->getClassInfo()->getId(), c.mClassId) << std::hex << c.mClassId;
        // The id check above must pass before this cast, since the line holds plain cUnit
        // pointers.
        auto* unit = static_cast<uCharacter*>(spawned[0]);
        EXPECT_EQ(unit->mGroup, 2);
        EXPECT_EQ(unit->mId, (c.mClassId >> 16) & 0xFF);
        EXPECT_EQ(unit->mType, 0);
        EXPECT_EQ(unit->mKind, 0x17);
        EXPECT_EQ(unit->mControlStatus, 0);
        EXPECT_EQ(unit->mStatus & 0x80000000, 0u);
        const std::vector<cUnit*> weapons = f.line(14);
        ASSERT_EQ(weapons.size(), c.mWeapons) << std::hex << c.mClassId;
        for (u32 slot = 0; slot < uCharacter::kWeaponSlotNum; ++slot) {
            EXPECT_EQ(unit->mpWp[slot], slot < c.mWeapons ? weapons[slot] : nullptr) << slot;
            if (slot < c.mWeapons) {
                EXPECT_EQ(weapons[slot]->getClassInfo()->getId(), 0x04410000u);
            }
        }
    }
}

TEST(AreaManagerMenu, theSpawnStandsFiftyInFrontOfThePlayerAlongTheCameraAndFacesIt) {
    // mDirection is the view from eye to target with its height dropped, scaled to length 1. For
    // the diagonal case (30, 500, 40) becomes (30, 0, 40) / 50 = (0.6, 0, 0.8), so the spawn
    // stands at (130, 0, 240).
    const struct {
        const char* mName;
        ZeVector3 mEye, mTarget, mDirection;
    } cases[] = {
        {"looking along +z", {100, 300, 100}, {100, 0, 200}, {0, 0, 1}},
        {"looking along +x", {0, 50, 200}, {100, 0, 200}, {1, 0, 0}},
        {"looking along -z", {100, 0, 300}, {100, 40, 200}, {0, 0, -1}},
        {"looking diagonally", {0, 0, 0}, {30, 500, 40}, {0.6f, 0, 0.8f}},
        {"looking straight down", {100, 300, 200}, {100, 0, 200}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SpawnFixture f;
        f.mPlayer.setPos(ZeVector3(100, 0, 200));
        f.mCamera.mCameraPos = c.mEye;
        f.mCamera.mTargetPos = c.mTarget;
        f.mAreas.spawnDebugCharacter(0x02060000);
        const std::vector<cUnit*> spawned = f.line(13);
        ASSERT_EQ(spawned.size(), 1u) << c.mName;
        const auto* unit = static_cast<const uCharacter*>(spawned[0]);
        const ZeVector3 at = ZeVector3(100, 0, 200) + c.mDirection * 50.0f;
        EXPECT_NEAR(unit->getPos().x, at.x, 1e-3f) << c.mName;
        EXPECT_NEAR(unit->getPos().y, at.y, 1e-3f) << c.mName;
        EXPECT_NEAR(unit->getPos().z, at.z, 1e-3f) << c.mName;
        // Looking straight down leaves no horizontal direction. The unit then stands on the
        // player's own position, and its facing is left unchecked.
        if (lengthSq(c.mDirection) > 0.0f) {
            // A character's front is +z, so the turned axis must point against the view direction,
            // back at the player.
            const ZeVector3 facing = turn(unit->getQuat(), ZeVector3(0, 0, 1));
            EXPECT_NEAR(facing.x, -c.mDirection.x, 1e-4f) << c.mName;
            EXPECT_NEAR(facing.y, 0.0f, 1e-4f) << c.mName;
            EXPECT_NEAR(facing.z, -c.mDirection.z, 1e-4f) << c.mName;
        }
    }
}

TEST(AreaManagerMenu, anIdWithoutACharacterClassSpawnsNothing) {
    SpawnFixture f;
    f.mAreas.spawnDebugCharacter(0x02990000);
    // This id does have a registered class, TestNotCharacter, but it is not a uCharacter. Finding
    // a class is therefore not enough for a spawn.
    f.mAreas.spawnDebugCharacter(0x01230000);
    EXPECT_TRUE(f.line(13).empty());
    // Without player 0 the unit stays where it was made.
    f.mAreas.mpPlayer[0]->mpCtrlCam = nullptr;
    // Only the camera controller was removed. That is enough to skip the placement, but the unit
    // is still created.
    f.mAreas.spawnDebugCharacter(0x02030000);
    ASSERT_EQ(f.line(13).size(), 1u);
    EXPECT_EQ(static_cast<uCharacter*>(f.line(13)[0])->getPos(), ZeVector3(0, 0, 0));
}

TEST(AreaManagerMenu, controllersReportTheirCameraAndCharactersTheirControlStatus) {
    uCtrlCamera control;
    // Values other than zero show that the calls without a camera really write zeros and do not
    // leave the arguments alone.
    ZeVector3 eye(1, 2, 3), target(4, 5, 6);
    control.getCameraPos(eye);
    control.getTargetPos(target);
    EXPECT_EQ(eye, ZeVector3(0, 0, 0));
    EXPECT_EQ(target, ZeVector3(0, 0, 0));
    uFreeCamera camera;
    camera.mCameraPos = ZeVector3(7, 8, 9);
    camera.mTargetPos = ZeVector3(-1, -2, -3);
    control.mpCam = &camera;
    control.getCameraPos(eye);
    control.getTargetPos(target);
    EXPECT_EQ(eye, ZeVector3(7, 8, 9));
    EXPECT_EQ(target, ZeVector3(-1, -2, -3));

    uCharacter character;
    character.mStatus = 0x1234;
    const struct {
        u8 mValue;
        u32 mStatus;
    } cases[] = {{1, 0x80001234}, {3, 0x80001234}, {0, 0x1234}, {0, 0x1234}, {5, 0x80001234}};
    // All cases run on one character, so each starts from the status the last one left. Any value
    // but 0 sets the top bit, 0 clears it, and the low bits 0x1234 must survive repeats in both
    // directions.
    for (const auto& c : cases) {
        character.setControlStatus(c.mValue);
        EXPECT_EQ(character.mControlStatus, c.mValue);
        EXPECT_EQ(character.mStatus, c.mStatus) << int(c.mValue);
    }
}
