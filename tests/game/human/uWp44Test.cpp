/*
 * Checks the two drum weapons, class codes 0x04440000 and 0x04450000, by driving them frame by
 * frame: the parts they show, the post-shot cycle, the debris they throw out and the shells they
 * fire. The drum helper equips a weapon with a chosen load, and the tests then set request flags
 * such as mShotReq, call update and read mRno3 to see which step the weapon reached. Units pile up
 * over the cases of a test, so counts are compared with one taken just before the action.
 */
#include "uWp44.h"
#include "WeaponTestSupport.h"
#include "uOm8201.h"
#include "uShellEffect00.h"
#include "uShellModel.h"
#include "uShellModel06.h"
#include "uWp45.h"

#include <cmath>

namespace {

u32 debrisCount() {
    u32 count = 0;
    for (u32 line = 0; line < 32; ++line)
        count += u32(unitsOf<uOm8201>(line).size());
    return count;
}

}  // namespace

class DrumWeaponTest : public WeaponTest {
protected:
    template <class T>
    T* drum(u32 code, s16 loaded, u8 control = uCharacter::ControlPlayer) {
        holder()->mGroup = uCharacter::GroupHuman;
        T* weapon = held<T>(code, control);
        // The load must be set before onEquip, so that the drum is set up from this count and not
        // from the one the weapon was created with.
        weapon->mBulletNum = loaded;
        weapon->onEquip();
        return weapon;
    }
    /// Turns the drum by hand (the test has no motion files): frame `from` on, one a frame, until the
    /// post-shot cycle ends; the frame it ended at.
    static f32 turnUntilCycleEnds(uWeapon* weapon, f32 from) {
        // The frame is written before each update because nothing else advances the motion here.
        // The limit of 300 lies beyond the latest expected end, frame 240, so -1 means that the
        // cycle never ended.
        for (f32 frameNo = from; frameNo < 300.0f; frameNo += 1.0f) {
            weapon->getMotion(0).mFrame = frameNo;
            weapon->update();
            if (weapon->mRno3 == uWeapon::StepSustainEnd)
                return frameNo;
        }
        return -1.0f;
    }
};

TEST_F(DrumWeaponTest, theShotgunShowsItsLoadedShotsAndAnEnemysAlwaysAFullDrum) {
    const struct {
        const char* mName;
        s16 mLoaded;
        u8 mControl;
        u32 mLastShown;  // of the shot parts 31 to 40
        f32 mDrumFrame;
    } cases[] = {
        {"three loaded", 3, uCharacter::ControlPlayer, 35, 150.0f},
        {"a full drum", 8, uCharacter::ControlPlayer, 40, 0.0f},
        {"an empty drum", 0, uCharacter::ControlPlayer, 32, 240.0f},
        {"an enemy's", 3, uCharacter::ControlEnemy, 40, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        auto* shotgun = drum<uWp44>(0x04440000, c.mLoaded, c.mControl);
        for (u32 part : {0u, 1u, 2u})
            EXPECT_TRUE(shotgun->isPartsDisp(part)) << part;
        for (u32 part = 31; part <= 40; ++part)
            EXPECT_EQ(shotgun->isPartsDisp(part), part <= c.mLastShown) << part;
        EXPECT_EQ(shotgun->getDrumFrame(), c.mDrumFrame);
        // The holder's slot is emptied before the kill, so the holder keeps no pointer to a dead
        // weapon when the next case equips its own.
        mpHolder->mpWp[0] = nullptr;
        shotgun->kill();
    }
}

TEST_F(DrumWeaponTest, theShotgunsCycleEndsAtItsDrumFrameAndThrowsOutOneCasePastItsCasePoint) {
    for (s16 loaded : {s16(8), s16(4), s16(1)}) {
        SCOPED_TRACE(loaded);
        auto* shotgun = drum<uWp44>(0x04440000, loaded);
        const u32 before = debrisCount();
        shotgun->mShotReq = 1;
        shotgun->update();
        ASSERT_EQ(shotgun->mRno3, uWeapon::StepSustain) << "the post-shot cycle";
        // The cycle's frames follow from the load less one. With 8 loaded b is 7, so the case
        // point is 215 - 210 = 5 and the end 240 - 210 = 30; with 1 loaded they are 215 and 240.
        const s32 b = loaded - 1;
        const f32 caseFrame = 215.0f - 30.0f * f32(b);
        const f32 endFrame = 240.0f - 30.0f * f32(b);
        EXPECT_EQ(shotgun->getCaseFrame(), caseFrame);
        shotgun->getMotion(0).mFrame = caseFrame - 1.0f;
        shotgun->update();
        EXPECT_EQ(shotgun->mPostShotFlag, 0) << "not yet past the case point";
        EXPECT_EQ(turnUntilCycleEnds(shotgun, caseFrame), endFrame);
        EXPECT_EQ(shotgun->mPostShotFlag, 1);
        shotgun->update();
        EXPECT_EQ(shotgun->mRno3, uWeapon::StepIdle);
        // Further idle frames before counting would also reveal a second case thrown out late.
        for (u32 i = 0; i < 3; ++i)
            shotgun->update();
        EXPECT_EQ(debrisCount(), before + 1) << "one case a shot";
        mpHolder->mpWp[0] = nullptr;
        shotgun->kill();
    }
}

TEST_F(DrumWeaponTest, theShotgunsFirstPelletFliesToTheAimPointAndTheOthersScatterWithinItsCube) {
    auto* shotgun = drum<uWp44>(0x04440000, 8);
    shotgun->fire();
    const auto pellets = unitsOf<uShellEffect00>(uWeapon::kShotLine);
    ASSERT_EQ(pellets.size(), 15u);
    ZeVector3 muzzle, aim;
    shotgun->getMuzzlePos(muzzle);
    // Index 0 gives the aim point without scatter, so calling spreadShot again after the shot
    // yields the very point the first pellet got.
    shotgun->spreadShot(aim, muzzle, shotgun->mTargetPos, 0);
    EXPECT_TRUE(nearVec(pellets[0]->mTargetPos, aim, 1e-3f));
    for (u32 i = 0; i < pellets.size(); ++i) {
        EXPECT_EQ(pellets[i]->mShellType, 13) << i;
        EXPECT_EQ(pellets[i]->mNetUniqueId, pellets[0]->mNetUniqueId + i) << i;
        // The limit holds for each axis on its own, so a pellet in a corner of the cube may be up
        // to about 693 from the aim point.
        EXPECT_LE(std::fabs(pellets[i]->mTargetPos.x - aim.x), 400.0f) << i;
        EXPECT_LE(std::fabs(pellets[i]->mTargetPos.y - aim.y), 400.0f) << i;
        EXPECT_LE(std::fabs(pellets[i]->mTargetPos.z - aim.z), 400.0f) << i;
    }
}

TEST_F(DrumWeaponTest, theLauncherThrowsOutFivePiecesAtAReloadAndTheShotgunNone) {
    const struct {
        u32 mCode;
        u32 mShotPieces;
        u32 mReloadPieces;
    } cases[] = {{0x04450000, 0, 5}, {0x04440000, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::hex);
        auto* weapon = drum<uWeapon>(c.mCode, 3);
        u32 before = debrisCount();
        weapon->mShotReq = 1;
        weapon->update();
        turnUntilCycleEnds(weapon, 0.0f);
        for (u32 i = 0; i < 3; ++i)
            weapon->update();
        EXPECT_EQ(debrisCount(), before + c.mShotPieces) << c.mCode << ": after a shot";
        ASSERT_EQ(weapon->mRno3, uWeapon::StepIdle);
        // Counted anew, so that the case the shotgun threw out after its shot isn't taken for a
        // reload piece.
        before = debrisCount();
        weapon->mReloadReq = 1;
        weapon->update();
        weapon->update();
        ASSERT_EQ(weapon->mRno3, uWeapon::StepReload) << c.mCode;
        weapon->getMotion(0).mFrame = 30.0f;  // past the reload's case point
        for (u32 i = 0; i < 3; ++i)
            weapon->update();
        EXPECT_EQ(debrisCount(), before + c.mReloadPieces) << c.mCode << ": during a reload";
        mpHolder->mpWp[0] = nullptr;
        weapon->kill();
    }
}

TEST_F(DrumWeaponTest, theLauncherFiresOneSplitShotAtTheHoldersShotTarget) {
    const struct {
        bool mIsOnline;
        u8 mControl;
        u8 mType;
    } cases[] = {{false, 1, 0}, {true, 1, 1}, {false, 3, 2}};
    for (const auto& c : cases) {
        setOnline(c.mIsOnline);
        auto* launcher = drum<uWp45>(0x04450000, 5, c.mControl);
        mpHolder->mShootTargetPos = ZeVector3(0.0f, 0.0f, 4000.0f);
        // Grenades of earlier cases may still be on the line; the new one is expected at the back.
        const size_t before = unitsOf<uShellModel06>(uWeapon::kShotLine).size();
        launcher->fire();
        const auto grenades = unitsOf<uShellModel06>(uWeapon::kShotLine);
        ASSERT_EQ(grenades.size(), before + 1);
        const uShellModel06& grenade = *grenades.back();
        EXPECT_EQ(grenade.mShellType, c.mType);
        EXPECT_EQ(grenade.mSplitRange, 5000.0f);
        EXPECT_EQ(grenade.mpHitParent, mpHolder);
        EXPECT_EQ(grenade.mControlStatus, c.mControl);
        EXPECT_TRUE(grenade.mStatus & uCharacter::StatusControlled);
        mpHolder->mpWp[0] = nullptr;
        launcher->kill();
    }
}
