#include "OmTestRig.h"
#include "ZeMemoryStream.h"
#include "cObjSetControl.h"
#include "cObjSetRecord.h"
#include "rObjSet.h"
#include "sDvdQueue.h"
#include "uRg05.h"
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
};

TEST_F(LightMechDataTest, theQuaysEmptyMechStartsFromTheProgramsDataAndWaitsToBeBoarded) {
    std::ifstream file(folder() + "/nativePC/tool/mission10/s100.osf", std::ios::binary);
    std::vector<u8> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    auto* set = new rObjSet;
    ZeMemoryStream stream(bytes.data(), u32(bytes.size()), ZeMemoryStream::AccessRead);
    ASSERT_TRUE(!bytes.empty() && set->load(stream));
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

}  // namespace
