#include "OmTestRig.h"
#include "ZeMemoryStream.h"
#include "cObjSetControl.h"
#include "cObjSetRecord.h"
#include "rObjSet.h"
#include "sDvdQueue.h"
#include "sUnit.h"
#include "uRg05.h"
#include "uShellEffect00.h"
#include "uWp41.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

/// The Direct3D 10 program's data folder, which the build fills, as the resource root; effect lists read
/// from their archives, as the program reads them.
class LightMechDataTest : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        mpMain->getResource()->setRootDirectory(folder().c_str());
        sDvdQueue::spInstance->mArchiveAllMode = true;
        mpMain->setDelta(1.0f);
    }
    void TearDown() override {
        sDvdQueue::spInstance->mArchiveAllMode = false;
        OmTestRig::TearDown();
    }
    static std::string folder() { return std::string("Z:") + HV_DATA_FOLDER; }
    /// The quay's object set from the program's data; null when it does not load.
    static rObjSet* quaySet() {
        std::ifstream file(folder() + "/nativePC/tool/mission10/s100.osf", std::ios::binary);
        std::vector<u8> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        auto* set = new rObjSet;
        ZeMemoryStream stream(bytes.data(), u32(bytes.size()), ZeMemoryStream::AccessRead);
        if (bytes.empty() || !set->load(stream)) {
            set->release();
            return nullptr;
        }
        return set;
    }
};

TEST_F(LightMechDataTest, theQuaysEmptyMechStartsFromTheProgramsDataAndWaitsToBeBoarded) {
    rObjSet* set = quaySet();
    ASSERT_NE(set, nullptr);
    cObjSetRecord record;
    ASSERT_TRUE(cObjSetView(set).getRecord(cObjSetRecord::FamilyMech, 0, record));
    set->release();
    auto* mech = zeCast<uRg05>(createMechFromSetRecord(record));
    ASSERT_NE(mech, nullptr);
    // The rig's floor lies at height 0, not at the quay's ground, and the rig has no areas to keep the mech
    // moving.
    mech->setPos({record.mPosition[0], 0.0f, record.mPosition[2]});
    mech->mUCharFlag0 |= uCharacter::Flag0NoCull;
    // The first frame binds the class set and the common set from the data: a missing file would end the
    // unit there.
    frame(2);
    ASSERT_EQ(mech->getState(), cUnit::StateAlive);
    ASSERT_NE(uRg05::sResMan.getItem(), nullptr);
    EXPECT_EQ(uRg05::sResMan.getItem()->mEffectNum, 12u);
    ASSERT_NE(uRigant::mResMan.getItem(), nullptr);
    EXPECT_EQ(uRigant::mResMan.getItem()->mEffectNum, 42u);
    EXPECT_EQ(mech->getJointNum(), 63u) << "the figure with its cockpit joint";
    EXPECT_NE(mech->mpRagdollLayout, nullptr);
    EXPECT_NE(mech->mEngine.mpWed, nullptr);
    EXPECT_NE(mech->mEngine.mpRrd, nullptr);
    EXPECT_NE(mech->mEngine.mpRequest, nullptr);
    // A vulcan in each hand, bound from the data too.
    for (u32 arm : {0u, 1u}) {
        const auto* gun = zeCast<uWp41>(mech->mpWp[arm]);
        ASSERT_NE(gun, nullptr) << arm;
        EXPECT_EQ(gun->getState(), cUnit::StateAlive) << arm;
        EXPECT_EQ(gun->getJointNum(), 13u) << arm;
    }
    // Empty: not piloted, waiting in its ride-wait action, boardable and not to be hurt.
    EXPECT_EQ(mech->mStatus & uRigant::kStatusPiloted, 0u);
    EXPECT_TRUE(mech->isBoardable());
    EXPECT_TRUE(mech->isInvincible());
    EXPECT_EQ(mech->mRno1, 5) << "the empty mech's mode";
    EXPECT_EQ(mech->getMotion(0).mMotionNo, mech->getRideWaitMotion()) << "its ride-wait pose from the list";
    // It waits where the set places it.
    EXPECT_FLOAT_EQ(mech->getPos().x, record.mPosition[0]);
    EXPECT_FLOAT_EQ(mech->getPos().z, record.mPosition[2]);
}

TEST_F(LightMechDataTest, theQuaysEnemyMechFallsUnderAPlayersVulcanRoundsOnItsPlates) {
    rObjSet* set = quaySet();
    ASSERT_NE(set, nullptr);
    const cObjSetView view(set);
    cObjSetRecord record;
    ASSERT_TRUE(view.getRecord(cObjSetRecord::FamilyMech, 1, record));
    uCharacter* unit = nullptr;
    uControl* controller = nullptr;
    ASSERT_TRUE(spawnFromSetRecordWithRide(record, &view, &unit, &controller));
    set->release();
    auto* mech = zeCast<uRg05>(unit);
    ASSERT_NE(mech, nullptr);
    mech->setPos({record.mPosition[0], 0.0f, record.mPosition[2]});
    mech->mUCharFlag0 |= uCharacter::Flag0NoCull;
    frame(4);
    ASSERT_NE(mech->mpPilot, nullptr);
    ASSERT_EQ(mech->mControlStatus, uCharacter::ControlEnemy);
    // The player's mech up the street fires a vulcan round every few frames at the enemy's chest from
    // ahead of it, where the enemy faces; it walks on meanwhile, and the aim follows it.
    constexpr u8 kVulcanRound = 10;  // the player's offline
    uRg05 player;
    player.mControlStatus = uCharacter::ControlPlayer;
    const f32 life = mech->mLife;
    f32 firstHit = life;
    u32 rounds = 0;
    for (; rounds < 60 && !mech->isDeadState(); ++rounds) {
        const ZeVector3 chest = mech->getPos() + ZeVector3(0.0f, 250.0f, 0.0f);
        void* memory = uVelderEffectEdit::allocUnit(sizeof(uShellEffect00));
        ASSERT_NE(memory, nullptr);
        auto* round = new (memory)
            uShellEffect00(chest + ZeVector3(0.0f, 0.0f, -2500.0f), chest, &player, &player, kVulcanRound);
        round->mControlStatus = uCharacter::ControlPlayer;
        sUnit::spInstance->addUnit(uWeapon::kShotLine, round);
        frame(6);
        if (rounds == 0)
            firstHit = mech->mLife;
    }
    EXPECT_LT(firstHit, life) << "the first round on its plates";
    EXPECT_TRUE(mech->isDeadState()) << mech->mLife << " life left after " << rounds << " rounds";
    EXPECT_EQ(mech->mRno1, uCharacter::ModeDie);
}

}  // namespace
