// The piercing explosive shell on the shared device: its speed over the first frames, the range its owner
// gives it, piercing and being stopped by characters, the water bursts it flies through and its blast.
#include "uShellModelB2.h"
#include "OmTestRig.h"
#include "cHitParam.h"
#include "uRg03.h"
#include "uShellEffectA3.h"
#include "uShellEffectAE.h"
#include "uWeapon.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr u32 kShotLine = uShellModel::kMoveLine;
constexpr u32 kEffectLine = 18;

bool closeTo(const ZeVector3& a, const ZeVector3& b, f32 eps = 1e-3f) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
}

/// A character the shell meets: its life, its maximum and its attribute word.
class Target : public uCharacter {
public:
    Target(f32 lifeMax, f32 life, u32 attr) {
        setLife(lifeMax);
        mLife = life;
        mCharAttr = attr;
        setState(cUnit::StateAlive);
    }
};

class ShellModelB2Test : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        writeModel("model\\sh\\sh17\\sh17");
        for (const char* se :
             {"SH\\SH_B250\\SH_B250", "SH\\SH_B217\\SH_B217", "SH\\SH_B233\\SH_B233", "SH\\SH_AE00\\SH_AE00"})
            writeSound(se, 2);
        writeSound("WP_COMMON\\WP_COMMON_00\\WP_COMMON_00", 30);
        writeSound("EF\\EF_WATER\\EF_WATER", 40);
        writeEffects({0x040000F0, 0x040000F1, 0x03000039, 0x0400015B, 0x0400015C, 0x03000046, 0x04000126,
                      0x04000125, 0x04000128, 0x0300004F, 0x0400017C, 0x0B000020, 0x0B000021});
        for (u8 type = 0; type < uShellModelB2::kTypeNum; ++type)
            ASSERT_TRUE(uShellModelB2::requestResources(type)) << u32(type);
    }
    void TearDown() override {
        // The flight sounds follow their shells: the shells pass through dying before they go.
        for (cUnit* u = sUnit::spInstance->getLine(kShotLine).getTop(); u; u = u->getNext())
            u->kill();
        frame(2);
        takeEffects(kShotLine);
        takeEffects(kEffectLine);
        for (u8 type = 0; type < uShellModelB2::kTypeNum; ++type)
            uShellModelB2::releaseResources(type);
        OmTestRig::TearDown();
    }
    /// A shell along +Z as the creators add it, through its binding frame and its first flying one.
    uShellModelB2* fire(u8 type, cUnit* owner = nullptr) {
        auto* shell = new uShellModelB2(ZeVector3(0, 500, 0), ZeVector3(0, 500, 1000), owner, owner, type);
        shell->setControlStatus(3);
        EXPECT_TRUE(sUnit::spInstance->addUnit(kShotLine, shell));
        frame(2);
        EXPECT_EQ(shell->getState(), cUnit::StateAlive) << "bound its set";
        return shell;
    }
    template <class T>
    static std::vector<T*> unitsOn(u32 line = kShotLine) {
        std::vector<T*> found;
        for (cUnit* u = sUnit::spInstance->getLine(line).getTop(); u; u = u->getNext()) {
            if (auto* unit = zeCast<T>(u))
                found.push_back(unit);
        }
        return found;
    }
    static s32 point(const uShellModelB2& shell) {
        return shell.mHit.getNode(0)->getAtckParam()->mParam.Point;
    }
};

TEST_F(ShellModelB2Test, theOwnerGivesTheRange) {
    uWeapon weapon;
    uRg03 mech;
    uRg03 standing;
    for (uRg03* rg : {&mech, &standing}) {
        rg->mGroup = uCharacter::GroupMech;
        rg->mId = 0x03;
    }
    standing.mMode = uRg03::kModeStanding;
    uCharacter other;
    const struct {
        const char* mName;
        cUnit* mOwner;
        f32 mRange;
    } cases[] = {{"a weapon without a record", &weapon, -1.0f},
                 {"a caterpillar mech", &mech, 10000.0f},
                 {"a standing mech", &standing, 5000.0f},
                 {"another character", &other, 20000.0f},
                 {"no owner", nullptr, 20000.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        uShellModelB2 shell(ZeVector3(0, 500, 0), ZeVector3(0, 500, 1000), c.mOwner, nullptr, 0);
        EXPECT_FLOAT_EQ(shell.mRange, c.mRange);
    }
}

TEST_F(ShellModelB2Test, aShellWithoutRangeExplodesAtTheStartOfItsSecondFlyingFrame) {
    uWeapon weapon;
    uShellModelB2* shell = fire(0, &weapon);
    EXPECT_EQ(shell->mIsExplosionReq, 1) << "the first move already reaches the range";
    EXPECT_TRUE(unitsOn<uShellEffectA3>().empty());
    shell->mNetUniqueId = 7;
    frame();
    const auto blasts = unitsOn<uShellEffectA3>();
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_TRUE(closeTo(blasts[0]->getPos(), ZeVector3(0, 500, 0)));
    EXPECT_EQ(blasts[0]->getRow(), &uShellModelB2::kParamTable[0].mBlast);
    EXPECT_EQ(blasts[0]->mNetUniqueId, 8u);
    EXPECT_EQ(shell->mRno2, 2u);
}

TEST_F(ShellModelB2Test, aUnitThatIsNoCharacterStopsItWithoutItsWordBeingRead) {
    uShellModelB2* shell = fire(0);
    cUnit prop;
    shell->onHitCharacter(ZeVector3(0, 500, 120), ZeVector3(0, 0, -1), &prop, 0);
    EXPECT_EQ(shell->mIsExplosionReq, 1);
    EXPECT_FLOAT_EQ(shell->mLife, 1600.0f);
}

TEST_F(ShellModelB2Test, typeSixPutsItsBlastEightyOffTheStageAndTheOthersWhereTheyStand) {
    const struct {
        u8 mType;
        ZeVector3 mAt;
    } cases[] = {{6, {0, 500, 820}}, {0, {0, 500, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(u32(c.mType));
        uShellModelB2* shell = fire(c.mType);
        shell->onHitGeometry(ZeVector3(0, 500, 900), ZeVector3(0, 0, -1), 0, 1);
        frame();
        const auto blasts = unitsOn<uShellEffectA3>();
        ASSERT_EQ(blasts.size(), 1u);
        EXPECT_TRUE(closeTo(blasts[0]->getPos(), c.mAt));
        EXPECT_FLOAT_EQ(blasts[0]->getRadius(), c.mType == 6 ? 150.0f : 250.0f);
        frame(2);
        takeEffects(kShotLine);
    }
}

TEST_F(ShellModelB2Test, withoutAnOwnersRootJointTheTailLiesUnderTheStartAndTypesPastTheTableFlyAsZero) {
    uShellModelB2 shell(ZeVector3(40, 500, 60), ZeVector3(40, 500, 1000), nullptr, nullptr, 9);
    ZeVector3 tail;
    shell.mHit.getNode(0)->getJointPos(0, tail);
    EXPECT_TRUE(closeTo(tail, ZeVector3(40, 500, 60)));
    EXPECT_EQ(shell.mShellType, 0);
    EXPECT_EQ(shell.getUnitCode(), 0x05B20000u);
}

}  // namespace
