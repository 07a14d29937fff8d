/*
 * Checks how the game's unit manager names its lines and which of them the game pause holds. Units
 * placed on chosen lines count their own moves, so a pause shows both in the line's flag and in a
 * counter that stands still.
 */
#include "sVelderUnit.h"
#include "cUnit.h"

#include <gtest/gtest.h>

#include <string>

TEST(VelderUnit, namesEveryLineForTheGame) {
    const char* const expected[sUnit::kLineNum] = {
        " 0:PREPROCESS",
        " 1:SCHEDULER",
        " 2:ALWAYS_SCHEDULER",
        " 3:REAL_EVENT_CTRL",
        " 4:THINK_EVENT",
        " 5:PRIOR_PLAYER",
        " 6:PL_CTRL",
        " 7:PL_CHAR",
        " 8:CAM_CTRL",
        " 9:CAMERA",
        "10:BETWEEN_PL_CHAR",
        "11:CONTROL",
        "12:CHARACTER",
        "13:OBJECT0",
        "14:OBJECT1",
        "15:ALWAYS_OBJECT0",
        "16:ALWAYS_OBJECT1",
        "17:SHELL",
        "18:EFFECT0",
        "19:EFFECT1",
        "20:EFFECT2",
        "21:ALWAYS_EFFECT0",
        "22:ALWAYS_EFFECT1",
        "23:ALWAYS_EFFECT2",
        "24:ALWAYS_EFFECT3",
        "25",
        "26:ID1",
        "27:ID2",
        "28:MESSAGE",
        "29:POSTPROCESS0",
        "30:POSTPROCESS1",
        "31:SOUND",
    };
    sVelderUnit units;
    for (u32 i = 0; i < sUnit::kLineNum; ++i) {
        EXPECT_STREQ(units.getLineName(i), expected[i]);
        // The line object keeps a plain name of its own, such as "Line7", apart from the game's
        // label.
        EXPECT_EQ(units.getLine(i).getName(), "Line" + std::to_string(i));
    }
}

namespace {

/// Counts its moves.
class CountingUnit : public cUnit {
    ZE_CLASS(CountingUnit, cUnit)
public:
    void move() override { ++mMoves; }
    u32 mMoves = 0;
};

ZE_CLASS_DEFINE(CountingUnit, cUnit, Unit)

}  // namespace

TEST(VelderUnit, gamePauseHoldsLinesZeroToTwentyFourTwentyNineAndThirty) {
    ZeObject* object = sVelderUnit::sClassRecord.create();
    sVelderUnit* units = zeCast<sVelderUnit>(object);
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(sUnit::spInstance, units);
    EXPECT_EQ(sVelderUnit::sClassRecord.getSlot(), ZeHeapSlot::System);

    // A message unit, a sound unit and a character; the first move starts them.
    auto* message = new CountingUnit;
    auto* sound = new CountingUnit;
    auto* character = new CountingUnit;
    units->addUnit(28, message);
    units->addUnit(31, sound);
    units->addUnit(12, character);
    units->move();
    // The counts are taken as a baseline because the first move also starts the units; later
    // checks compare only the difference.
    const u32 messageMoves = message->mMoves, soundMoves = sound->mMoves, characterMoves = character->mMoves;

    units->setPauseLines(true);
    for (u32 i = 0; i < sUnit::kLineNum; ++i) {
        const bool keepsMoving = (i >= 25 && i <= 28) || i == 31;
        EXPECT_EQ(units->getLine(i).isPause(), !keepsMoving) << "line " << i;
    }
    units->move();
    EXPECT_EQ(message->mMoves, messageMoves + 1) << "28:MESSAGE keeps moving";
    EXPECT_EQ(sound->mMoves, soundMoves + 1) << "31:SOUND keeps moving";
    EXPECT_EQ(character->mMoves, characterMoves);

    units->setPauseLines(false);
    for (u32 i = 0; i < sUnit::kLineNum; ++i)
        EXPECT_FALSE(units->getLine(i).isPause()) << "line " << i;
    // The character moves exactly once more, so the move missed during the pause is not made up.
    units->move();
    EXPECT_EQ(character->mMoves, characterMoves + 1);
    // Deleting the manager also clears the static instance pointer.
    delete units;
    EXPECT_EQ(sUnit::spInstance, nullptr);
}
