/*
 * Checks which effects, footprints and contact sounds a human asks for, and what giving up a
 * reserved weapon does to its melee hit nodes. Units come from soldier() as enemies, and
 * makeLocal() turns one into the local player by pointing a shared controller at it. Footprints
 * are counted as units on kMarkLine, while the sound numbers come from static functions that see
 * nothing but their arguments.
 */
#include "GameAreaSupport.h"
#include "WeaponTestSupport.h"
#include "cHitParam.h"
#include "cPlayer.h"
#include "uCtrlPlayer.h"
#include "uHuman.h"

/// A soldier whose melee nodes are hit nodes 0 and 1.
class MarkHuman : public uHuman {
    ZE_CLASS(MarkHuman, uHuman)
public:
    // The two indices have to name nodes that the test has added to mHit, because the melee nodes
    // are looked up through them.
    s32 getMeleeNodeA() const override { return 0; }
    s32 getMeleeNodeB() const override { return 1; }
};
ZE_CLASS_DEFINE_EX(MarkHuman, uHuman, Unit, 0x01F60000, 0)

class HumanEffectTest : public WeaponTest {
protected:
    static constexpr u32 kMarkLine = 18;

    void TearDown() override {
        // Runs after each test, also those that set no water, and comes before the base's
        // teardown.
        setStageWater(false);
        WeaponTest::TearDown();
    }
    MarkHuman* soldier(const ZeVector3& position = {}) {
        auto* unit = new MarkHuman;
        unit->mGroup = uCharacter::GroupHuman;
        unit->setControlStatus(uCharacter::ControlEnemy);
        unit->setState(cUnit::StateAlive);
        unit->mRno0 = uCharacter::RoutineUpdate;
        unit->setPos(position);
        EXPECT_TRUE(sUnit::spInstance->addUnit(kLine, unit));
        return unit;
    }
    /// The local player's controller drives `unit`.
    void makeLocal(MarkHuman* unit) {
        // The controller is made on the first call and pointed at later units of the same test.
        // Each test gets its own fixture, so the pointer starts out null again.
        if (!mpController) {
            cPlayer* player = cPlayer::activate(0);
            ASSERT_NE(player, nullptr);
            mpController = new uCtrlPlayer;
            sUnit::spInstance->addUnit(cPlayer::kCtrlLine, mpController);
            player->mpCtrlPl = mpController;
        }
        mpController->mpChar = unit;
        unit->mControlStatus = uCharacter::ControlPlayer;
    }
    static u32 marks() { return sUnit::spInstance->getLine(kMarkLine).getUnitNum(); }

    uCtrlPlayer* mpController = nullptr;
};

TEST_F(HumanEffectTest, theStepAndDownEffectsFollowTheWaterAndThePlayer) {
    ASSERT_TRUE(enterGameArea(*sAreaManager::getInstance()));
    setStageWater(true, 300.0f);
    // With the water set to 300, a height of 400 counts as land, 100 as shallow and 10 as fully
    // under. Shallow water gives the same effects as land. The local player has a step effect of
    // its own on land, but shares the underwater one with the others.
    const struct {
        const char* mName;
        f32 mY;
        bool mIsLocal;
        s32 mStep;
        s32 mDown;
    } cases[] = {
        {"the local player on land", 400.0f, true, 0x4000026, 0x4000029},
        {"another human on land", 400.0f, false, 0x400002B, 0x4000029},
        {"another human in shallow water", 100.0f, false, 0x400002B, 0x4000029},
        {"the local player fully under water", 10.0f, true, 0x4000116, 0x4000119},
        {"another human fully under water", 10.0f, false, 0x4000116, 0x4000119},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        MarkHuman* unit = soldier(ZeVector3(0.0f, c.mY, 0.0f));
        if (c.mIsLocal)
            makeLocal(unit);
        EXPECT_EQ(unit->getEffectId(3), c.mStep);
        EXPECT_EQ(unit->getDownEffectId(0), c.mDown);
        unit->kill();
    }
}

TEST_F(HumanEffectTest, onlyTheFeetLeaveFootprints) {
    MarkHuman* unit = soldier();
    const struct {
        u32 mJoint;
        u32 mMarks;
    } cases[] = {{6, 1}, {3, 1}, {5, 0}, {0, 0}, {0xFFFFFFFF, 0}};
    for (const auto& c : cases) {
        // The difference is compared, since marks left by earlier rows may still be on the line.
        const u32 before = marks();
        unit->onEffectRequested(c.mJoint, ZeVector3(0.0f, 0.0f, 10.0f), ZeVector3(0.0f, 1.0f, 0.0f), 4);
        EXPECT_EQ(marks() - before, c.mMarks) << c.mJoint;
    }
}

TEST_F(HumanEffectTest, theContactSoundsGoByTheAttackFlagsAndTheOtherUnit) {
    // Bit 0 wins over bit 4: 0x11 gives 0 for both sounds, where 0x10 alone gives 1. The contact
    // bit in the unit's flags acts as a fallback, giving 0 with no attack flags but leaving 0x10
    // at 1. The value 0xFFFFF0EE has bits 0, 4 and 8 to 11 clear, so its many other bits must not
    // matter and both results are -1.
    const u32 kContact = 1u << 5;
    const struct {
        u32 mFlags;
        bool mIsCreature;
        u32 mFlag0;
        s32 mContact;
        s32 mRecord;
    } cases[] = {
        {0x800, false, 0, 6, -1}, {0x200, true, 0, 6, -1},    {0x100 | 1, false, 0, 6, 0},
        {0x1, true, 0, 5, 0},     {0x1, false, 0, 0, 0},      {0x10, false, 0, 1, 1},
        {0x11, false, 0, 0, 0},   {0, false, kContact, 0, 0}, {0x10, false, kContact, 1, 1},
        {0, false, 0, -1, -1},    {0, true, 0, 5, -1},        {0xFFFFF0EEu, false, 0, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.mFlags << " creature " << c.mIsCreature);
        EXPECT_EQ(uHuman::getContactSeNo(c.mFlags, c.mIsCreature, c.mFlag0), c.mContact);
        EXPECT_EQ(uHuman::getRecordSeNo(c.mFlags, c.mFlag0), c.mRecord);
    }
}

TEST_F(HumanEffectTest, givingUpTheReservedWeaponSwitchesTheMeleeNodesOffWithRecordA) {
    for (bool puppet : {false, true}) {
        SCOPED_TRACE(puppet);
        MarkHuman* unit = soldier();
        ASSERT_TRUE(unit->mHit.init(unit, 2, true));
        // Both nodes start with record 1, so a switch to record 0 can be told from a node left
        // untouched.
        const cHitParamRecord& other = uHuman::kAttackParams[1];
        for (u32 node = 0; node < 2; ++node) {
            // The nodes are added in order and so become 0 and 1, the indices MarkHuman returns.
            ASSERT_NE(unit->mHit.addNode(cHitTree::Node::TypeContact, cHitTree::Node::ShapeSphere), nullptr);
            unit->mHit.getNode(node)->mEntry = true;
            unit->mHit.getNode(node)->setAtckParam(&other);
        }
        if (puppet)
            unit->mUCharFlag0 |= uCharacter::Flag0Puppet;
        unit->mStatus |= uHuman::kStatusFiring | uHuman::kStatusReloading;
        unit->clearReservedWeapon();
        EXPECT_EQ(unit->mStatus & (uHuman::kStatusFiring | uHuman::kStatusReloading), 0u)
            << "the base's work";
        // Both kinds of unit have their nodes switched off, but a puppet keeps the attack record
        // it had, while the other unit gets record 0.
        for (u32 node = 0; node < 2; ++node) {
            const cHitTree::Node* melee = unit->mHit.getNode(node);
            EXPECT_FALSE(melee->mEntry) << node;
            ASSERT_NE(melee->getAtckParam(), nullptr);
            EXPECT_EQ(melee->getAtckParam()->mParam.DestructionLevel,
                      (puppet ? other : uHuman::kAttackParams[0]).DestructionLevel)
                << node;
        }
        unit->kill();
    }
}
