/*
 * Checks how an effect unit gets its memory, its tint, its force and its end from the things
 * around it. The allocation tests swap a small heap into the "Effect" slot and run it dry. The
 * other tests build a unit on an optional parent character, change the parent, the scene boxes or
 * the fog, and then call a single step such as updatePosition(), fetchForce() or onElement(), or a
 * whole move(). Results are read from the unit's fields and through a small subclass that exposes
 * its force, sleep and draw flags.
 */
#include "uVelderEffectEdit.h"

#include "EffectUnitSupport.h"
#include "ZeHeapAllocator.h"
#include "sEffect.h"
#include "uCharacter.h"
#include "uVelderEffectGenerator.h"
#include "uVelderEffectUnits.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

/// A small "Effect" heap in the slot while the test runs.
class SmallEffectHeap {
public:
    static constexpr u32 kSize = 0x1000;

    // The old allocator is read in the initialiser list, before the body installs the new one, so
    // the destructor has the right one to put back.
    SmallEffectHeap() : mHeap("Effect", 3, kSize), mpSaved(zeGetSlot(ZeHeapSlot::Effect)) {
        zeSetSlot(ZeHeapSlot::Effect, &mHeap);
    }
    // Order matters: the blocks go back while this heap is still in the slot, then the old
    // allocator returns. Both happen before mHeap is destroyed, so the slot does not point at a
    // dead heap.
    ~SmallEffectHeap() {
        for (void* block : mBlocks)
            zeFree(block);
        zeSetSlot(ZeHeapSlot::Effect, mpSaved);
    }
    // Tests the half-open range from the heap's first block up to kSize bytes past it.
    bool contains(const void* block) const {
        const u8* base = reinterpret_cast<const u8*>(mHeap.first());
        return block >= base && block < base + kSize;
    }
    /// Takes every block the heap still gives.
    void exhaust() {
        // Asks for 16 bytes at a time until the answer is null, so no gap is left that could hold
        // a unit. The blocks are kept for the destructor to free.
        while (void* block = zeAlloc(ZeHeapSlot::Effect, 16, 16))
            mBlocks.push_back(block);
    }
    ZeHeapAllocator mHeap;

private:
    ZeAllocator* mpSaved;
    std::vector<void*> mBlocks;
};

}  // namespace

TEST(VelderEffectAlloc, unitsComeFromTheEffectHeapAlignedAndNullWhenItIsExhausted) {
    SmallEffectHeap heap;
    void* block = uVelderEffectEdit::allocUnit(100);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
    EXPECT_TRUE(heap.contains(block));
    uVelderEffectEdit::freeUnit(block);
    // Freeing null must do nothing, as with delete.
    uVelderEffectEdit::freeUnit(nullptr);

    // A plain new expression has to end up in the same heap, which shows that the class supplies
    // its own operator new; delete hands the memory back the same way.
    auto* unit = new uVelderEffectEdit();
    ASSERT_NE(unit, nullptr);
    EXPECT_TRUE(heap.contains(unit));
    delete unit;

    heap.exhaust();
    EXPECT_EQ(uVelderEffectEdit::allocUnit(sizeof(uVelderEffectEdit)), nullptr);
    // When a non-throwing operator new returns null, the language skips the constructor and the
    // expression is null. A caller therefore has to check the pointer, and creation through the
    // class record gives null as well.
    EXPECT_EQ(new uVelderEffectEdit(), nullptr) << "no unit is made";
    EXPECT_EQ(uVelderEffectEdit::sClassRecord.create(), nullptr);
    EXPECT_EQ(uVelderEffectGenerator::sClassRecord.create(), nullptr);
}

TEST(VelderEffectAlloc, everyClassOfTheFamilyAllocatesFromTheEffectHeap) {
    const ZeClassRecord<uVelderEffectEdit>* edit = &uVelderEffectEdit::sClassRecord;
    EXPECT_EQ(edit->getSlot(), ZeHeapSlot::Effect);
    EXPECT_EQ(edit->getAlignment(), 16u);
    EXPECT_EQ(uVelderEffectGenerator::sClassRecord.getSlot(), ZeHeapSlot::Effect);
    EXPECT_EQ(uVelderEffectFieldGenerator::sClassRecord.getSlot(), ZeHeapSlot::Effect);
    EXPECT_EQ(uVelderEffectFreeze::sClassRecord.getSlot(), ZeHeapSlot::Effect);
    EXPECT_EQ(uVelderEffectField::sClassRecord.getSlot(), ZeHeapSlot::Effect);
    EXPECT_EQ(uVelderEffectWeather::sClassRecord.getSlot(), ZeHeapSlot::Effect);
}

namespace {

/// A game unit with its force and sleep in view, counting its FINISH commands.
class ProbeEdit : public uVelderEffectEdit {
public:
    using uVelderEffectEdit::setSchedulerMode;
    using uVelderEffectEdit::uVelderEffectEdit;
    void finish() override {
        ++mFinishes;
        uVelderEffectEdit::finish();
    }
    const ZeVector3& force() const { return mForce; }
    bool sleeps() const { return (getEditFlag() & EditSleep) != 0; }
    bool drawn() const { return (getAttr() & AttrTrans) != 0; }
    u32 mFinishes = 0;
};

constexpr const char* kPath = "effect\\sl_TS\\ts__00";

/// `colors` after the unit's colour hook of `kind`, and the hook's answer.
std::pair<std::vector<u32>, bool> hooked(uVelderEffectEdit& unit, u32 kind, std::vector<u32> colors) {
    const bool answer = unit.colorHook(kind, colors.data(), u32(colors.size()), 1.0f, ZeVector3());
    return {colors, answer};
}

}  // namespace

class VelderEffectEditTest : public EffectUnitTest {
protected:
    rEffectSetDataList* list(u8 lightKind = 0) { return load(kPath, {element(4, lightKind)}); }
    // Builds the list form of the constructor with everything but the tie to the parent at neutral
    // values. Without a parts number or light flag, the unit follows no single part and looks for
    // no scene light.
    std::unique_ptr<ProbeEdit> unitOn(uCoord* parent, u32 synchro, u8 partsNo = uVelderEffectEdit::kNoParts,
                                      u8 lightFlag = 0, const ZeVector3* pos = nullptr) {
        auto unit = std::make_unique<ProbeEdit>(list(), pos, nullptr, parent, 0, synchro, -1, -1, -1, partsNo,
                                                lightFlag);
        EXPECT_TRUE(unit->isReady());
        return unit;
    }
};

TEST_F(VelderEffectEditTest, theTintStartsBlackForTheListFormAndGreyOtherwiseAndTheHookAppliesItByKind) {
    const auto listForm = unitOn(nullptr, 0);
    EXPECT_EQ(listForm->mIsLight, 0);
    EXPECT_EQ(hooked(*listForm, 2, {0x80112233u, 0x01FFFFFFu}).first,
              (std::vector<u32>{0x80000000u, 0x01000000u}))
        << "kind 2: red, green and blue replaced, alpha kept";
    ProbeEdit plain;
    // Alpha 0x80 is kept and each colour channel becomes 0x80, the default grey, whatever it was
    // before.
    EXPECT_EQ(hooked(plain, 2, {0x80112233u}).first, std::vector<u32>{0x80808080u});
    EXPECT_EQ(plain.mPartsNo, 255);
    EXPECT_EQ(plain.mLightIntensity, 1.0f);
    EXPECT_EQ(plain.mLightRate, 1.0f);

    // Kinds 1 and 3 (without a scene light) keep the colours; 4 blends even then; unknown kinds refuse.
    ProbeEdit blend;
    // These are red, green and blue: index 0 acts on bits 16 to 23 of the packed colour. The alpha
    // of 0x40 passes through the blend unchanged.
    blend.mLightColor[0] = 200;
    blend.mLightColor[1] = 0;
    blend.mLightColor[2] = 101;
    blend.mLightRate = 0.25f;
    // Kind 3 blends only while mIsLight is set, kind 4 in either case. Kinds 0, 5 and 200 answer
    // false and leave the colour alone even with the light on, so a refusal never hands back a
    // half-changed colour.
    const struct {
        u8 mIsLight;
        u32 mKind;
        u32 mColor;
        bool mAnswer;
    } cases[] = {
        {0, 1, 0x40102030u, true},
        {0, 3, 0x40102030u, true},
        // 0.75 c + 0.25 light, truncated: 0x10 -> 62, 0x20 -> 24, 0x30 -> 61.25.
        {1, 3, 0x403E183Du, true},
        {0, 4, 0x403E183Du, true},
        {1, 0, 0x40102030u, false},
        {1, 5, 0x40102030u, false},
        {1, 200, 0x40102030u, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mKind);
        blend.mIsLight = c.mIsLight;
        const auto [colors, answer] = hooked(blend, c.mKind, {0x40102030u});
        EXPECT_EQ(colors[0], c.mColor);
        EXPECT_EQ(answer, c.mAnswer);
    }
}

TEST_F(VelderEffectEditTest, theSceneLightComesFromTheBoxAtTheParentOrTheUnitAndNoBoxClearsTheFlag) {
    Zone light = zone(0, 400, 0, 400, sSceneBox::SettingEffect);
    // The packed colour gives the tint bytes 0x10, 0x20 and 0x30; its top byte is not used for the
    // tint.
    light.mEffectColor = 0xFF102030u;
    light.mEffectIntensity = 2.0f;
    light.mEffectRate = 0.25f;
    setZones({light});
    uCharacter parent;
    const ZeVector3 inside(100, 10, 100), outside(1000, 10, 1000);

    // With a parent, the box is looked up at the parent's position and the unit's own position is
    // ignored. A unit with offset (1000, 10, 1000) on a parent at (100, 10, 100) is lit, and the
    // reverse is not.
    const struct {
        const char* mpWhat;
        ZeVector3 mParentPos;
        bool mHasParent;
        ZeVector3 mPos;
        bool mFound;
    } cases[] = {
        {"own position in the box", {}, false, inside, true},
        {"own position outside", {}, false, outside, false},
        {"parent in the box, the unit's offset outside", inside, true, outside, true},
        {"parent outside, the offset inside", outside, true, inside, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpWhat);
        parent.setPos(c.mParentPos);
        // Light flag 1 asks for the scene light in the constructor. When no box is found the flag
        // drops to 0, and intensity and rate become 0 too instead of keeping their default of 1.
        const auto unit = unitOn(c.mHasParent ? &parent : nullptr, 0, 255, 1, &c.mPos);
        EXPECT_EQ(unit->mIsLight, c.mFound ? 1 : 0);
        const u8 expected[3] = {u8(c.mFound ? 0x10 : 0), u8(c.mFound ? 0x20 : 0), u8(c.mFound ? 0x30 : 0)};
        EXPECT_EQ(std::vector<u8>(unit->mLightColor, unit->mLightColor + 3),
                  std::vector<u8>(expected, expected + 3));
        EXPECT_EQ(unit->mLightIntensity, c.mFound ? 2.0f : 0.0f);
        EXPECT_EQ(unit->mLightRate, c.mFound ? 0.25f : 0.0f);
    }
}

TEST_F(VelderEffectEditTest, aFogElementTakesTheTintFromViewportZerosFogScaledByItsLargestChannel) {
    auto fogUnit = std::make_unique<ProbeEdit>(load("effect\\sl_TS\\ts__01", {element(4, 4), element(4, 2)}),
                                               nullptr, nullptr, nullptr, 0, 0, -1, -1, -1, 255, 0);
    // The elements exist only after the first move, so getElement() may not be used before it.
    fogUnit->move();
    ASSERT_EQ(fogUnit->getElementNum(), 2u);
    // Each channel is divided by the largest of the four, multiplied by 255 and truncated. For (2,
    // 1, 0.5, 1) the divisor is 2, giving 255, 127.5 and 63.75, stored as 255, 127 and 63. In the
    // second row alpha is the largest at 1, so red 0.5 gives 127. The divisor itself becomes the
    // intensity.
    const struct {
        ZeVector4 mFog;
        u8 mColor[3];
        f32 mIntensity;
    } cases[] = {
        {{2.0f, 1.0f, 0.5f, 1.0f}, {255, 127, 63}, 2.0f},
        {{0.5f, 0.25f, 0.0f, 1.0f}, {127, 63, 0}, 1.0f},
        {{0.5f, 0.5f, 0.5f, 4.0f}, {31, 31, 31}, 4.0f},  // alpha counts in the largest channel
    };
    for (const auto& c : cases) {
        sCamera::spInstance->getViewport(0).mFogColor = c.mFog;
        // Put back to 1 each time, so the 0.5 checked below must have been written by this call
        // and not by the round before.
        fogUnit->mLightRate = 1.0f;
        fogUnit->onElement(*fogUnit->getElement(0));
        EXPECT_EQ(std::vector<u8>(fogUnit->mLightColor, fogUnit->mLightColor + 3),
                  std::vector<u8>(c.mColor, c.mColor + 3));
        EXPECT_EQ(fogUnit->mLightIntensity, c.mIntensity);
        EXPECT_EQ(fogUnit->mLightRate, 0.5f);
    }
    // Another kind leaves the tint alone.
    fogUnit->mLightRate = 1.0f;
    fogUnit->onElement(*fogUnit->getElement(1));
    EXPECT_EQ(fogUnit->mLightRate, 1.0f);
}

TEST_F(VelderEffectEditTest, theForceIsTheWindOfTheBoxAtTheUnitElseTheDefault) {
    Zone wind = zone(0, 400, 0, 400, sSceneBox::SettingWind);
    wind.mWindDirection = ZeVector3(0, 0, 1);
    wind.mWindForce = 3.0f;
    setZones({wind});
    sEffect::spInstance->setForceVec(ZeVector3(1, 0, 0));
    const ZeVector3 inside(100, 10, 100), outside(1000, 10, 1000);
    // In the box, the force is the direction times the strength, (0, 0, 1) * 3 = (0, 0, 3).
    // Outside, it is the vector given to sEffect above.
    for (const auto& [pos, force] :
         {std::pair{inside, ZeVector3(0, 0, 3)}, std::pair{outside, ZeVector3(1, 0, 0)}}) {
        const auto unit = unitOn(nullptr, 0, 255, 0, &pos);
        // Runs before fetchForce() so that the unit's position is current when the box is looked
        // up there.
        unit->updatePosition();
        unit->fetchForce();
        EXPECT_EQ(unit->force(), force);
    }
}

TEST_F(VelderEffectEditTest, aParentCharacterEndsTheTieByItsSynchroMaskItsHidingAndItsBrokenPart) {
    uCharacter parent;
    // Losing the unit's bits ends the relation once (end type 1 finishes) and clears the mask.
    parent.mSynchroFlag = 0x3;
    auto unit = unitOn(&parent, 0x2);
    EXPECT_TRUE(unit->updatePosition());
    EXPECT_EQ(unit->mFinishes, 0u);
    // Bit 0x2 is gone from the parent while the unit still asks for it. The first update finishes
    // the unit and clears its mask; with no mask left, the second finds nothing to compare and
    // does not finish it again. Both return true, so the unit lives on to play out its end.
    parent.mSynchroFlag = 0x1;
    EXPECT_TRUE(unit->updatePosition());
    EXPECT_TRUE(unit->updatePosition());
    EXPECT_EQ(unit->mFinishes, 1u);
    EXPECT_EQ(unit->mSynchroFlag, 0u);

    // End type 1 calls finish() and keeps the unit, end type 2 makes updatePosition() return
    // false. Hiding gives type 2 in each of its three forms. A broken part gives type 1 to a unit
    // without a mask and type 2 to one with a mask, and only when it is the unit's own part.
    const struct {
        const char* mpWhat;
        u32 mSynchro;
        u8 mPartsNo;
        u32 mStatus;
        u8 mHeld, mFrame;
        s32 mBroken;
        bool mEnds;
        u8 mEndType;
    } cases[] = {
        {"hidden for one frame", 0, 255, 0, 0, 1, -1, true, 2},
        {"held hidden", 0x1, 255, 0, 1, 0, -1, true, 2},
        {"status bit 27", 0, 255, uCharacter::StatusHidden, 0, 0, -1, true, 2},
        {"part 255 never ends", 0x1, 255, 0, 0, 0, 255, false, 1},
        {"part 3 broken, no mask", 0, 3, 0, 0, 0, 3, true, 1},
        {"part 3 broken, mask kept", 0x1, 3, 0, 0, 0, 3, true, 2},
        {"another part broken", 0x1, 3, 0, 0, 0, 4, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpWhat);
        uCharacter character;
        // Holds every mask used in the table, so no case ends through a lost synchro bit.
        character.mSynchroFlag = 0x1;
        character.mStatus = c.mStatus;
        character.mIsHiddenStart = c.mHeld;
        character.mIsHidden = c.mFrame;
        // 255 in mBroken breaks all parts at once, and -1 breaks none. Part number 255 is not an
        // index into these flags, so such a unit must stay tied even then.
        if (c.mBroken == 255) {
            for (bool& broken : character.mIsPartsBreakEnd)
                broken = true;
        } else if (c.mBroken >= 0) {
            character.mIsPartsBreakEnd[c.mBroken] = true;
        }
        auto tied = unitOn(&character, c.mSynchro, c.mPartsNo);
        const bool kept = tied->updatePosition();
        // A unit can end in either way, so both the return value and the finish count are looked
        // at.
        EXPECT_EQ(!kept || tied->mFinishes > 0, c.mEnds);
        EXPECT_EQ(kept, c.mEndType != 2);
        EXPECT_EQ(tied->mRelationEndType, c.mEndType);
    }
}

TEST_F(VelderEffectEditTest, aHiddenParentEndsTheUnitOnItsMoveAndAParentAskingForSleepPutsItToSleep) {
    // Under "SchedulerMode" the unit sleeps instead.
    for (const bool scheduled : {false, true}) {
        SCOPED_TRACE(scheduled);
        uCharacter parent;
        auto unit = unitOn(&parent, 0);
        unit->setSchedulerMode(scheduled);
        // A move with a visible parent comes first and must leave the state alone, which pins the
        // change below on the hiding.
        unit->move();
        EXPECT_EQ(unit->getState(), u32(cUnit::StateCreated));
        parent.mIsHidden = 1;
        unit->move();
        EXPECT_EQ(unit->getState(), u32(scheduled ? cUnit::StateCreated : cUnit::StateKillRequested));
        EXPECT_EQ(unit->sleeps(), scheduled);
    }

    // Sleep follows bit 0 of the parent's flag word; the draw flag its group, its drawing and its hiding.
    uCharacter other;
    auto follower = unitOn(&other, 0);
    // Sleep depends on the culling flag alone. For humans and mechs the unit is drawn only if the
    // parent is alive and not hidden; for group 3 the alive state does not count, only the hiding.
    // So the culled human still has its effect drawn while the effect sleeps.
    const struct {
        const char* mpWhat;
        u8 mGroup;
        bool mCulled, mAlive, mHidden;
        bool mSleeps, mDrawn;
    } cases[] = {
        {"culled", uCharacter::GroupHuman, true, true, false, true, true},
        {"a creature", 3, false, false, false, false, true},
        {"a hidden creature", 3, false, false, true, false, false},
        {"a human not drawn", uCharacter::GroupHuman, false, false, false, false, false},
        {"a human drawn", uCharacter::GroupHuman, false, true, false, false, true},
        {"a mech drawn but hidden", uCharacter::GroupMech, false, true, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpWhat);
        other.mGroup = c.mGroup;
        other.mUCharFlag0 = c.mCulled ? u32(uCharacter::Flag0Culling) : 0u;
        other.setState(c.mAlive ? cUnit::StateAlive : cUnit::StateCreated);
        other.mIsHidden = c.mHidden ? 1 : 0;
        // Set again for each case, so that a cleared draw flag is the work of this fetchForce()
        // and not a leftover from the case before.
        follower->setTrans(true);
        follower->fetchForce();
        EXPECT_EQ(follower->sleeps(), c.mSleeps);
        EXPECT_EQ(follower->drawn(), c.mDrawn);
    }
}

TEST_F(VelderEffectEditTest, theRedCreatureTurnsTintElementsRedInActionOneAndYellowOtherwise) {
    // Looked up by name instead of by type, so the test still compiles, and is skipped, where that
    // class is not linked in.
    const ZeClassInfo* record = ZeClassInfo::findByName("uGh01");
    if (!record)
        GTEST_SKIP() << "no creature class of that name in this build";
    auto* creature = static_cast<uCharacter*>(record->create());
    ASSERT_NE(creature, nullptr);
    auto unit = std::make_unique<ProbeEdit>(load(kPath, {element(4, 2)}), nullptr, nullptr, creature, 0, 0,
                                            -1, -1, -1, 255, 0);
    unit->move();
    // The second action has 1 in its high byte and 2 in its low byte, and still gives yellow, so a
    // 1 in the high byte is not enough for red. The colours have alpha 0 because the hook keeps
    // the alpha of the 0 passed in.
    for (const auto& [action, color] :
         {std::pair{u16(1), 0x00FF0000u}, std::pair{u16(0x0102), 0x00FFFF00u}}) {
        creature->mActNo = action;
        unit->fetchForce();
        EXPECT_EQ(hooked(*unit, 2, {0}).first[0], color);
    }
    delete creature;
}
