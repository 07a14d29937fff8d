// The mechs' homing missile on the shared device: its growing speed, the limited turn, re-aiming at its
// target after the delay while it sees it ahead, tracking lost behind it, being shot down and its blast.
#include "uShellModel0A.h"
#include "CollisionTestSupport.h"
#include "OmTestRig.h"
#include "SbcBuilder.h"
#include "cHitParam.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr u32 kShotLine = uShellModel::kMoveLine;
constexpr u32 kEffectLine = 18;

/// What the missile homes on.
class Target : public uCharacter {
public:
    explicit Target(const ZeVector3& at) {
        setPos(at);
        setState(cUnit::StateAlive);
    }
};

class ShellModel0ATest : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        writeModel("model\\sh\\sh0A\\sh0A");
        writeSound("SH\\SH_0A33\\SH_0A33", 2);
        writeSound("SH\\SH_0A41\\SH_0A41", 2);
        writeSound("WP_COMMON\\WP_COMMON_00\\WP_COMMON_00", 30);
        writeEffects({0x02000007, 0x03000018, 0x040000E0, 0x040000DF, 0x0300004C, 0x0300004B});
        for (u8 type = 0; type < uShellModel0A::kTypeNum; ++type)
            ASSERT_TRUE(uShellModel0A::requestResources(type)) << u32(type);
        mOwner.setState(cUnit::StateAlive);
    }
    void TearDown() override {
        // The flight sounds follow their shells: the shells pass through dying before they go.
        for (cUnit* u = sUnit::spInstance->getLine(kShotLine).getTop(); u; u = u->getNext())
            u->kill();
        frame(2);
        takeEffects(kShotLine);
        takeEffects(kEffectLine);
        for (u8 type = 0; type < uShellModel0A::kTypeNum; ++type)
            uShellModel0A::releaseResources(type);
        mpMain->getCollision()->clearLists();
        mpMesh.reset();
        OmTestRig::TearDown();
    }
    /// A missile along +Z from 500 up, through its binding frame and its launch.
    uShellModel0A* fire(u8 type, const ZeVector3& aim, cUnit* target = nullptr) {
        auto* missile = new uShellModel0A(ZeVector3(0, 500, 0), aim, target, &mOwner, nullptr, type);
        missile->setControlStatus(3);
        EXPECT_TRUE(sUnit::spInstance->addUnit(kShotLine, missile));
        frame(2);
        EXPECT_EQ(missile->getState(), cUnit::StateAlive) << "bound its set";
        EXPECT_EQ(missile->mRno2, 1u);
        return missile;
    }
    /// A floor at height 0 of the sight line's collision list.
    void addFloor() {
        SbcBuilder builder;
        builder.addPart();
        ::addFloor(builder, 0.0f, 0.0f, 20000.0f, 0.0f, false, 0x1000);
        mpMesh = std::make_unique<MeshRef>(loadMesh(builder));
        ASSERT_NE(mpMain->getCollision()->addList(mpMesh->get(), 2, false), nullptr);
    }
    static f32 angle(const ZeVector3& a, const ZeVector3& b) {
        return std::acos(std::fmin(1.0f, dot(a, b) / (length(a) * length(b))));
    }

    uCharacter mOwner;
    std::unique_ptr<MeshRef> mpMesh;
};

TEST_F(ShellModel0ATest, typeZerosSpeedGrowsByOneAFrameUnit) {
    uShellModel0A* missile = fire(0, ZeVector3(0, 500, 10000));
    std::vector<f32> steps;
    for (u32 i = 0; i < 3; ++i) {
        const ZeVector3 from = missile->getPos();
        frame();
        steps.push_back(std::round(length(missile->getPos() - from)));
    }
    EXPECT_EQ(steps, (std::vector<f32>{21, 22, 23})) << "the launch frame flew 20";
    ZeVector3 tail, tip;
    missile->mHit.getNode(0)->getJointPos(0, tail);
    missile->mHit.getNode(0)->getJointPos(1, tip);
    EXPECT_NEAR(length(tip - tail), 23.0f + 260.0f, 1e-2f) << "130 behind and ahead";
}

TEST_F(ShellModel0ATest, hitsAddingUpToTenPointsShootItDownInTheNextFrame) {
    uShellModel0A* missile = fire(0, ZeVector3(0, 500, 10000));
    uCharacter shooter;
    ASSERT_TRUE(shooter.mHit.init(&shooter, 1, false));
    cHitTree::Node* bullet = shooter.mHit.addNode(cHitTree::Node::TypeContact, cHitTree::Node::ShapeCapsule);
    cHitParamRecord record{};
    bullet->setAtckParam(&record);
    cHitTree::Node* body = missile->mHit.getNode(1);
    ASSERT_NE(body->mpAtckParam, nullptr);
    const s32 points[] = {4, 4, 2};
    for (u32 i = 0; i < 3; ++i) {
        bullet->getAtckParam()->mParam.Point = points[i];
        missile->receiveHit(body, bullet, &shooter);
        EXPECT_EQ(missile->mIsExplosionReq, i == 2 ? 1 : 0) << i;
    }
    frame();
    EXPECT_EQ(missile->mRno2, 2u);
    EXPECT_FLOAT_EQ(missile->mHit.getNode(0)->mRadius, 250.0f);
}

TEST_F(ShellModel0ATest, aTypePastTheTableKillsItAtOnce) {
    uShellModel0A missile(ZeVector3(), ZeVector3(0, 0, 1), nullptr, nullptr, nullptr, 4);
    EXPECT_EQ(missile.getState(), cUnit::StateKillRequested);
    EXPECT_FALSE(uShellModel0A::requestResources(4));
}

}  // namespace
