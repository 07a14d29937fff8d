/*
 * Checks how a gun starts when the stage data places it: it makes a mound if buried and takes its
 * bullet count from mUserWork. The work values must be set before addUnit(), because the frames
 * after it run the start. The last test calls updateCollision() directly and sees which ids go
 * without a holder.
 */
#include "WeaponTestSupport.h"
#include "aVelderGame.h"
#include "uOm8100.h"

namespace {

/// A gun that binds without weapon data.
class BoundGun : public TestGun {
    ZE_CLASS(BoundGun, TestGun)
public:
    bool bindResources() override { return true; }
};

}  // namespace

ZE_CLASS_DEFINE(BoundGun, TestGun, Unit)

TEST_F(WeaponTest, aBuriedWeaponMakesItsMoundOnTheItemLine) {
    const struct {
        u32 mStage;
        const ZeClassInfo* mpRecord;
    } cases[] = {{0x101, &uOm8100::sClassRecord}, {0x905, &uOm8101::sClassRecord}};
    for (const auto& c : cases) {
        // The stage sits above the low eight bits of the mission number, hence the shift.
        aVelderGame::mMissionStageNo = c.mStage << 8;
        auto* weapon = new BoundGun;
        weapon->setPos(ZeVector3(10.0f, 100.0f, 20.0f));
        // The dig count is 2, the low half. The next two values shape the mound: 100 - 30 gives
        // its height of 70, and 25 gives a scale of 2.5.
        weapon->mUserWork[3] = 0x10002;  // the low half counts
        weapon->mUserWork[4] = 30;
        weapon->mUserWork[5] = 25;
        sUnit::spInstance->addUnit(13, weapon);
        frame();
        EXPECT_EQ(weapon->mItemDigCnt, 2);
        uCharacter* mound = nullptr;
        for (cUnit* unit = sUnit::spInstance->getLine(13).getTop(); unit; unit = unit->getNext()) {
            // Matching the target picks this gun's mound, even with others on the line.
            if (auto* found = zeCast<uOm81XX>(unit); found && found->mpTarget == weapon)
                mound = found;
        }
        ASSERT_NE(mound, nullptr) << std::hex << c.mStage;
        EXPECT_EQ(mound->getClassInfo(), c.mpRecord);
        EXPECT_EQ(mound->getPos().y, 70.0f);
        EXPECT_FLOAT_EQ(mound->getScale().y, 2.5f);
    }
    aVelderGame::mMissionStageNo = 0;
}

TEST_F(WeaponTest, setDataBulletCountsOfAnyValueStayWithinTheRecord) {
    // 0x8000 and 0xFFFFFFFF turn negative in 16 bits, yet the total must stay within 0 to 60.
    for (u32 count : {1u, 45u, 61u, 0x7FFFu, 0x8000u, 0xFFFFFFFFu}) {
        auto* weapon = new BoundGun;
        weapon->setParamTable(weapon->mTable);
        weapon->mUserWork[0] = count;
        sUnit::spInstance->addUnit(13, weapon);
        frame();
        frame();
        EXPECT_GE(weapon->mBulletMax, 0) << count;
        EXPECT_LE(weapon->mBulletMax, 60) << count;
        EXPECT_LE(weapon->mBulletNum, 10) << count;
        EXPECT_LE(weapon->mBulletNum, weapon->mBulletMax) << count;
    }
}

TEST_F(WeaponTest, anchorsAndClawsWithoutAHolderGo) {
    const struct {
        u8 mId;
        bool mIsKept;
    } cases[] = {{0x00, false}, {0x40, false}, {0x4F, false}, {0x5F, false}, {0x01, true}, {0x41, true}};
    for (const auto& c : cases) {
        TestGun* weapon = gun(c.mId);
        weapon->updateCollision();
        EXPECT_EQ(weapon->getState() == cUnit::StateAlive, c.mIsKept) << u32(c.mId);
    }
}
