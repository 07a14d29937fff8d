/*
 * Builds freeze effects and reads their state straight after construction, which shows that the
 * flags and the light are settled there and not in a later move. The light comes from the scene
 * box around the parent, or around the unit itself when it has no parent.
 */
#include "EffectUnitSupport.h"
#include "uCharacter.h"
#include "uVelderEffectUnits.h"

class VelderEffectFreezeTest : public EffectUnitTest {};

TEST_F(VelderEffectFreezeTest, theEndOptionDecidesTheAttachFlagAndTheEndTypeAndTheLightIsLookedUpAtOnce) {
    Zone light = zone(0, 400, 0, 400, sSceneBox::SettingEffect);
    light.mEffectColor = 0x00A0B0C0u;
    light.mEffectRate = 0.5f;
    setZones({light});
    rEffectSetDataList* list = load("effect\\sl_TS\\ts__30", {element()}, {2});
    const ZeVector3 dir(0, 0, 1);
    uCharacter inside, outside;
    inside.setPos({100, 0, 100});
    outside.setPos({1000, 0, 1000});
    // The attach flag is 0 only for an end option without a direction. The end type depends on the
    // option alone: 0 with it, 1 without.
    const struct {
        const char* mpWhat;
        const ZeVector3* mpDir;
        uCoord* mpParent;
        u8 mEndOption;
        u8 mAttach, mEndType;
        u8 mIsLight;
    } cases[] = {
        {"option without a direction", nullptr, &inside, 1, 0, 0, 1},
        {"option with a direction", &dir, &inside, 1, 1, 0, 1},
        {"no option", nullptr, &outside, 0, 1, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpWhat);
        uVelderEffectFreeze unit(0x07000025, list, c.mpDir, c.mpParent, 0x4, c.mEndOption, 2, 1);
        EXPECT_TRUE(unit.isReady());
        EXPECT_EQ(unit.mEffectId, 0x07000025u);
        EXPECT_EQ(unit.mAttachFlag, c.mAttach);
        EXPECT_EQ(unit.mRelationEndType, c.mEndType);
        EXPECT_EQ(unit.mPartsNo, 255);
        EXPECT_EQ(unit.mIsLight, c.mIsLight) << "the parent's position decides";
        // Index 0 holds bits 16 to 23 of the box's colour, so 0x00A0B0C0 gives 0xA0.
        EXPECT_EQ(unit.mLightColor[0], c.mIsLight ? 0xA0 : 0);
        EXPECT_EQ(unit.mSynchroFlag, 0x4u);
        EXPECT_EQ(unit.mGroupNo, 2);
    }
}

TEST_F(VelderEffectFreezeTest, withoutAParentTheLightIsFoundAtItsOwnPlaceAndNoParentEndsIt) {
    setZones({zone(0, 400, 0, 400, sSceneBox::SettingEffect)});
    rEffectSetDataList* list = load("effect\\sl_TS\\ts__31", {element()});
    uVelderEffectFreeze unit(0x07000001, list, nullptr, nullptr, 0x1, 0, -1, 1);
    EXPECT_EQ(unit.mIsLight, 1) << "the origin lies in the box";
    // A synchro mask without a parent has nothing to compare with, so the updates keep returning
    // true.
    for (u32 frame = 0; frame < 3; ++frame)
        EXPECT_TRUE(unit.updatePosition());
    EXPECT_EQ(unit.mSynchroFlag, 0x1u);
    // The box is still set, yet the default constructor keeps 128 and takes no colour from it.
    uVelderEffectFreeze factory;
    EXPECT_EQ(factory.mEffectId, 0u);
    EXPECT_EQ(factory.mLightColor[0], 128) << "the game unit's defaults";
}
