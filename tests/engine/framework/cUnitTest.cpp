/*
 * Pins down the packed attribute word of cUnit and the questions answered from it. State, move
 * line, flags, draw-pass byte and view mask share one 32-bit word, so the tests compare the whole
 * word after a setter to catch a change to a neighbouring field. The state comes first in most
 * answers: a unit that is not alive neither moves nor draws, whatever its flags say. A small
 * concrete subclass stands in because cUnit itself cannot be created.
 */
#include "cUnit.h"
#include "ZeShapes.h"

#include <gtest/gtest.h>

namespace {

class TestPlainUnit : public cUnit {
    ZE_CLASS(TestPlainUnit, cUnit)
};

}  // namespace

ZE_CLASS_DEFINE(TestPlainUnit, cUnit, Unit)

TEST(Unit, freshUnitIsCreatedOnNoLineWithMoveTransDrawEnableAndViews0To3) {
    TestPlainUnit unit;
    // The top byte 0x0F is the view mask (views 0 to 3) and the next byte, 0x00, the draw-pass
    // mode. The low half holds the flags, the move line and the state.
    EXPECT_EQ(unit.getAttr(), 0x0F004DF9u);
    EXPECT_EQ(unit.getState(), cUnit::StateCreated);
    EXPECT_EQ(unit.getMoveLine(), cUnit::kNoLine);
    EXPECT_TRUE(unit.isEnable());
    EXPECT_FALSE(unit.isMove());  // not alive yet
    EXPECT_FALSE(unit.isTrans());
    EXPECT_FALSE(unit.isFix());
    EXPECT_EQ(unit.getTransMode(), 0);
    EXPECT_EQ(unit.getTransView(), 15);
    EXPECT_EQ(unit.getDeltaTime(), 1.0f);
    EXPECT_EQ(unit.getRno(), 0u);
    EXPECT_STREQ(unit.getUnitName(), "TestPlainUnit");
    ZeSphere sphere;
    EXPECT_FALSE(unit.getBoundingSphere(sphere));
}

TEST(Unit, unitBaseClassesAreAbstractAndUnitsComeFromTheUnitHeap) {
    EXPECT_TRUE(cUnit::sClassRecord.isAbstract());
    EXPECT_EQ(cUnit::sClassRecord.create(), nullptr);
    EXPECT_EQ(TestPlainUnit::sClassRecord.getSlot(), ZeHeapSlot::Unit);
    // The record hands back a new object that the caller owns, hence the delete at the end.
    ZeObject* unit = TestPlainUnit::sClassRecord.create();
    ASSERT_NE(unit, nullptr);
    EXPECT_NE(zeCast<cUnit>(unit), nullptr);
    delete unit;
}

TEST(Unit, killRequestsTheEndOnlyOfCreatedOrAliveUnitsWithoutFix) {
    struct Case {
        u32 state;
        bool fix;
        u32 expected;
    };
    const Case cases[] = {
        {cUnit::StateNone, false, cUnit::StateNone},
        {cUnit::StateCreated, false, cUnit::StateKillRequested},
        {cUnit::StateAlive, false, cUnit::StateKillRequested},
        {cUnit::StateKillRequested, false, cUnit::StateKillRequested},
        {cUnit::StateDying, false, cUnit::StateDying},
        {cUnit::StateCreated, true, cUnit::StateCreated},
        {cUnit::StateAlive, true, cUnit::StateAlive},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " fix " << c.fix);
        TestPlainUnit unit;
        unit.setState(c.state);
        unit.setFix(c.fix);
        // Everything but the state is saved after the setters ran, so the later comparison shows
        // that kill() touches no other field, whether or not it changed the state.
        const u32 otherBits = unit.getAttr() & ~u32(cUnit::AttrStateMask);
        unit.kill();
        EXPECT_EQ(unit.getState(), c.expected);
        EXPECT_EQ(unit.getAttr() & ~u32(cUnit::AttrStateMask), otherBits);
    }
}

TEST(Unit, accessorsChangeOnlyTheirOwnBits) {
    TestPlainUnit unit;
    unit.setMoveLine(31);
    EXPECT_EQ(unit.getAttr(), 0x0F004CF9u);
    unit.setMoveLine(cUnit::kNoLine);
    unit.setMove(false);
    // Move is bit 0x400, so 0x4DF9 becomes 0x49F9; Fix, below, adds 0x2000 and gives 0x6DF9.
    EXPECT_EQ(unit.getAttr(), 0x0F0049F9u);
    unit.setMove(true);
    unit.setFix(true);
    EXPECT_EQ(unit.getAttr(), 0x0F006DF9u);
    unit.setFix(false);
    unit.setTransMode(0xA5);
    unit.setTransView(0x81);
    // The mode fills bits 16 to 23 and the view mask bits 24 to 31, so 0xA5 and 0x81 give 0x81A5
    // above an unchanged low half.
    EXPECT_EQ(unit.getAttr(), 0x81A54DF9u);
    unit.setState(cUnit::StateAlive);
    EXPECT_EQ(unit.getAttr(), 0x81A54DFAu);
}

TEST(Unit, transAndMoveReadTrueOnlyForAliveUnits) {
    TestPlainUnit unit;
    unit.setState(cUnit::StateAlive);
    EXPECT_TRUE(unit.isMove());
    EXPECT_TRUE(unit.isTrans());
    unit.setDrawEnable(false);
    EXPECT_FALSE(unit.isTrans());
    unit.setDrawEnable(true);
    // The flags are all on again here, so only the state can turn the answers below to false.
    unit.setState(cUnit::StateKillRequested);
    EXPECT_FALSE(unit.isMove());
    EXPECT_FALSE(unit.isTrans());
    EXPECT_FALSE(unit.isEnable());
}

TEST(Unit, drawableNeedsAliveTransDrawEnableViewBitAndASharedPassBit) {
    struct Case {
        const char* what;
        u32 state;
        bool trans;
        bool drawEnable;
        u8 view;
        u8 mode;
        u32 viewport;
        u8 pass;
        bool expected;
    };
    // A viewport selects one bit of the view mask: viewport 3 needs 0x08, and viewport 8 has no
    // bit in an 8-bit mask, so even 0xFF refuses it. The pass must share a bit with the mode: 0x03
    // and 0x02 do, 0x01 and 0x02 do not, and mode 0 matches no pass. Each failing row breaks one
    // condition and keeps the others.
    const Case cases[] = {
        {"all match", cUnit::StateAlive, true, true, 0x0F, 0x01, 0, 0x01, true},
        {"viewport 3 in mask", cUnit::StateAlive, true, true, 0x08, 0x03, 3, 0x02, true},
        {"created", cUnit::StateCreated, true, true, 0x0F, 0x01, 0, 0x01, false},
        {"kill requested", cUnit::StateKillRequested, true, true, 0x0F, 0x01, 0, 0x01, false},
        {"no Trans", cUnit::StateAlive, false, true, 0x0F, 0x01, 0, 0x01, false},
        {"no draw enable", cUnit::StateAlive, true, false, 0x0F, 0x01, 0, 0x01, false},
        {"viewport bit clear", cUnit::StateAlive, true, true, 0x0F, 0x01, 4, 0x01, false},
        {"empty view mask", cUnit::StateAlive, true, true, 0x00, 0x01, 0, 0x01, false},
        {"draw-pass byte 0", cUnit::StateAlive, true, true, 0x0F, 0x00, 0, 0xFF, false},
        {"no shared pass bit", cUnit::StateAlive, true, true, 0x0F, 0x01, 0, 0x02, false},
        {"viewport past the mask", cUnit::StateAlive, true, true, 0xFF, 0x01, 8, 0x01, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestPlainUnit unit;
        unit.setState(c.state);
        unit.setTrans(c.trans);
        unit.setDrawEnable(c.drawEnable);
        unit.setTransView(c.view);
        unit.setTransMode(c.mode);
        EXPECT_EQ(unit.isDrawable(c.viewport, c.pass), c.expected);
    }
}
