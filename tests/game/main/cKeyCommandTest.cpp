/*
 * Feeds key command recognisers made-up pad input one frame at a time and checks on which frames
 * they answer. CommandFixture sets up a main object with one active player; its press and stick
 * write that player's pad copy, advance the system timer, update the recogniser and return its
 * result. The character linked to the player supplies the state bits and charge time that some
 * recognisers depend on, and the configured control type decides how the stick ones behave. Each
 * case makes a new recogniser, while the pad copy carries over within a test, so cases begin with
 * idle frames.
 */
#include "cKeyCommand.h"
#include "VelderTestMain.h"
#include "cPlayer.h"
#include "sAreaManager.h"
#include "sInfoManager.h"
#include "uCharacter.h"
#include "uCtrlPlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

/// A character whose charge time tests choose.
class ChargeCharacter : public uCharacter {
public:
    // Only slot 1 answers with the test's time. The other slots give 1000 frames, longer than any
    // case here holds a button, so a charge measured against the wrong slot would not answer.
    f32 getChargeTime(u32 slot) const override { return slot == 1 ? mChargeTime : 1000.0f; }
    f32 mChargeTime = 0.0f;
};

/// The main object's local player, whose pad copy tests write; each update is one frame of the main
/// object's counter. The checks only read plain values, so nothing allocates from the main object's heaps
/// unless a check fails.
struct CommandFixture {
    // Must stay the first member: members are initialised in the order they are declared, and the
    // info manager's instance read on the next line belongs to this main object.
    VelderTestMain* mpMain = new VelderTestMain;
    sInfoManager* mpInfo = sInfoManager::spInstance;
    ChargeCharacter mCharacter;
    cPlayer* mpSlot = nullptr;

    // The order counts: the slots must exist before they are reset, the slot must be active before
    // its controllers are made, and the controller must exist before the character can be linked
    // to it.
    CommandFixture() {
        sAreaManager::getInstance()->move();  // the first move makes the player slots
        cPlayer::resetAll();
        mpSlot = cPlayer::activate(0);
        mpSlot->createControllers(0);
        mpSlot->mpCtrlPl->mpChar = &mCharacter;
    }
    ~CommandFixture() {
        // The character is a member of the fixture and not the player's to keep, so the link is
        // cut before the main object is torn down.
        mpSlot->mpCtrlPl->mpChar = nullptr;
        delete mpMain;
    }
    cPlayer::PlPad& pad() { return mpSlot->mPad; }
    /// One frame with the on word `on` (trigger from the previous on word).
    bool press(cKeyCommand::CmdWork& work, u32 on) {
        cPlayer::PlPad& p = pad();
        // mOn still holds the last frame's word here, so this must come before it is overwritten.
        // Going from 0x0 to 0x1 gives a trigger of 0x1; holding 0x1 for another frame gives 0.
        p.mTrg = on & ~p.mOn;
        p.mOn = on;
        ++mpMain->mSystemTimer;
        work.update();
        return work.getResult();
    }
    /// One frame with the right stick at `angle` (radians from straight ahead, (0, 0, 1)) and `magnitude`.
    bool stick(cKeyCommand::CmdWork& work, f32 angle, s32 magnitude) {
        cPlayer::PlPad& p = pad();
        // Index 1 is the right stick. Its last direction and magnitude move to the old fields
        // before the new ones are written, so a recogniser can compare two frames; the buttons
        // stay as they were.
        p.mOldDir[1] = p.mDir[1];
        p.mOldMagnitude[1] = p.mMagnitude[1];
        p.mDir[1] = ZeVector3(std::sin(angle), 0.0f, std::cos(angle));
        p.mMagnitude[1] = magnitude;
        ++mpMain->mSystemTimer;
        work.update();
        return work.getResult();
    }
};

constexpr f32 kPi = 3.14159265f;

}  // namespace

// The list holds 40 entries that cycle through types 0 to 15 and ends with a null pointer. Entries
// past the 32nd are dropped, and asking for a result at or beyond the count gives false.
TEST(KeyCommand, aLongListMakesThirtyTwoRecognisersInListOrder) {
    u32 types[40];
    const u32* list[41];
    for (u32 i = 0; i < 40; ++i) {
        types[i] = i % 16;
        list[i] = &types[i];
    }
    list[40] = nullptr;
    cKeyCommand command(list);
    EXPECT_EQ(command.getCount(), 32u);
    cKeyCommand empty;
    EXPECT_EQ(empty.getCount(), 0u);
    EXPECT_FALSE(empty.getResult(0));
    EXPECT_FALSE(command.getResult(32));
}

TEST(KeyCommand, aLongPressAnswersFromItsTimeThroughTheRelease) {
    CommandFixture fixture;
    struct Case {
        u32 heldFrames;
        std::vector<u32> trueFrames;
    };
    // The answer begins on the 23rd held frame and lasts through the release frame. Held for 25
    // frames, it is true on 23, 24 and 25 and on 26, where the button is already up; held for 21,
    // it never comes.
    const Case cases[] = {{21, {}}, {23, {23, 24}}, {25, {23, 24, 25, 26}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heldFrames);
        cKeyCommand::CmdWork work(1);
        fixture.press(work, 0);
        std::vector<u32> trueFrames;
        // The three frames after the hold cover the release and two idle frames, which shows that
        // the answer goes off again.
        for (u32 frame = 1; frame <= c.heldFrames + 3; ++frame) {
            if (fixture.press(work, frame <= c.heldFrames ? 0x1 : 0x0))
                trueFrames.push_back(frame);
        }
        EXPECT_EQ(trueFrames, c.trueFrames);
    }
}

TEST(KeyCommand, fivePressesAfterTheStateBitCountWhenEachComesWithinSixFrames) {
    CommandFixture fixture;
    struct Case {
        const char* name;
        u32 gap;  // frames from one press to the next
        bool stateBit;
        bool answered;
    };
    const Case cases[] = {{"close presses", 3, true, true},
                          {"six frames apart", 6, true, true},
                          {"seven frames apart", 7, true, false},
                          {"without the state bit", 3, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cKeyCommand::CmdWork work(6);
        fixture.press(work, 0);
        // The state bit is set only for the first press and cleared after it, so the later presses
        // must count without it.
        fixture.mCharacter.mStatus = c.stateBit ? 0x2 : 0x0;
        u32 answers = 0;
        u32 answeredOn = 0;
        for (u32 press = 0; press < 5; ++press) {
            // The idle frames between two presses release the button.
            for (u32 frame = 1; frame < c.gap && press > 0; ++frame)
                answers += fixture.press(work, 0) ? 1 : 0;
            // Answers on idle frames are counted as well, so the total of one proves that nothing
            // but the fifth press answered. A gap of 6 means five idle frames and then the press.
            if (fixture.press(work, 0x1)) {
                ++answers;
                answeredOn = press + 1;
            }
            fixture.mCharacter.mStatus = 0;
        }
        EXPECT_EQ(answers, c.answered ? 1u : 0u);
        EXPECT_EQ(answeredOn, c.answered ? 5u : 0u);
    }
}

TEST(KeyCommand, aChargeAnswersOnReleaseAfterTheCharactersChargeTime) {
    CommandFixture fixture;
    fixture.mCharacter.mChargeTime = 10.0f;
    // The charge time is 10 frames, so type 8 answers after 10 held frames and not after 9. The
    // 30-frame cases are long enough that time cannot be what stops them; their on words carry 0x1
    // beside the other button.
    const struct {
        s32 type;
        u32 on;
        u32 frames;
        bool answered;
    } cases[] = {{8, 0x4, 10, true},    {8, 0x4, 9, false},    {12, 0x201, 30, false}, {15, 0x101, 30, false},
                 {11, 0x200, 10, true}, {14, 0x100, 12, true}, {12, 0x200, 12, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " frames " << c.frames);
        cKeyCommand::CmdWork work(c.type);
        fixture.press(work, 0);
        // Holding must not answer, however long it lasts; only the frame that lets go may. Once
        // early is true the remaining presses are skipped, but the case has failed by then.
        bool early = false;
        for (u32 i = 0; i < c.frames; ++i)
            early = early || fixture.press(work, c.on);
        EXPECT_FALSE(early);
        EXPECT_EQ(fixture.press(work, 0), c.answered);
    }
}

TEST(KeyCommand, controlTypeTwoSwingsCountOnlyWithinThreeFrames) {
    CommandFixture fixture;
    fixture.mpInfo->mConfig.mTmpData.mCtrlType = 2;
    // Type 2 swings from straight ahead to straight back; the swing ends `frames` frames after it starts.
    for (u32 frames : {1u, 3u, 4u}) {
        SCOPED_TRACE(frames);
        cKeyCommand::CmdWork work(2);
        fixture.stick(work, 0.0f, 0);
        // The second idle frame moves the zero into the old magnitude too, so no tilt from the
        // case before is left in either field.
        fixture.stick(work, 0.0f, 0);
        bool answered = fixture.stick(work, 0.0f, 25000);
        // With frames at 3 the stick stays ahead for two more frames and is thrown back on the
        // next, three frames after the start. With 1 the loop does not run and the throw back
        // follows at once.
        for (u32 i = 1; i < frames; ++i)
            answered = answered || fixture.stick(work, 0.0f, 25000);
        answered = answered || fixture.stick(work, kPi, 25000);
        EXPECT_EQ(answered, frames <= 3);
    }
    // A sideways start is outside the 25-degree cone.
    cKeyCommand::CmdWork side(2);
    fixture.stick(side, 0.0f, 0);
    // 0.6 radians are about 34 degrees. The end is turned by the same amount, so the swing is
    // still a full half turn and only its direction is wrong.
    fixture.stick(side, 0.6f, 25000);
    EXPECT_FALSE(fixture.stick(side, kPi + 0.6f, 25000));
}

TEST(KeyCommand, controlTypeOneShakesPassThroughTheirSecondPhase) {
    CommandFixture fixture;
    fixture.mpInfo->mConfig.mTmpData.mCtrlType = 1;
    cKeyCommand::CmdWork work(2);
    fixture.stick(work, 0.0f, 0);
    EXPECT_FALSE(fixture.stick(work, 0.0f, 32767));  // phase 1 from full tilt ahead
    EXPECT_EQ(work.mRno0, 1u);
    EXPECT_FALSE(fixture.stick(work, kPi, 32767));  // reversed: phase 2
    EXPECT_EQ(work.mRno0, 2u);
    EXPECT_FALSE(fixture.stick(work, 0.0f, 5000));  // too weak to finish
    EXPECT_TRUE(fixture.stick(work, 0.0f, 32767));  // back ahead at full tilt
    EXPECT_EQ(work.mRno0, 0u);

    // Phase 2 runs out after seven frames.
    fixture.stick(work, 0.0f, 0);
    fixture.stick(work, 0.0f, 32767);
    fixture.stick(work, kPi, 32767);
    bool answered = false;
    // Eight frames held back outlast the phase, so the full tilt ahead that finished the shake
    // above no longer does.
    for (u32 i = 0; i < 8; ++i)
        answered = answered || fixture.stick(work, kPi, 20000);
    answered = answered || fixture.stick(work, 0.0f, 32767);
    EXPECT_FALSE(answered);
}

TEST(KeyCommand, controlTypeZeroKeepsTheStickRecognisersPreviousResult) {
    CommandFixture fixture;
    cKeyCommand::CmdWork work(2);
    // Starting from true tells a result that was kept from one the update worked out as false.
    work.mResult = true;
    fixture.stick(work, 0.0f, 30000);
    EXPECT_TRUE(work.getResult());
    fixture.mpInfo->mConfig.mTmpData.mCtrlType = 1;
    cKeyCommand::CmdWork type5(5);
    type5.mResult = true;
    // Under control type 1 the same seeded result is cleared by the update, so keeping it is
    // particular to control type 0.
    fixture.stick(type5, 0.0f, 30000);
    EXPECT_FALSE(type5.getResult());

    cKeyCommand::CmdWork press(0);
    // The press recogniser takes its direction and magnitude from stick 0, so they are written
    // before the frame that triggers it.
    fixture.pad().mDir[0] = ZeVector3(1.0f, 0.0f, 0.0f);
    fixture.pad().mMagnitude[0] = 900;
    EXPECT_TRUE(fixture.press(press, 0x2));
    ZeVector3 direction;
    press.getDirection(direction);
    EXPECT_EQ(direction, ZeVector3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(press.getMagnitude(), 900u);
    // The button stays down, so there is no new trigger: the answer lasts one frame beyond the
    // press and is gone on the third.
    EXPECT_TRUE(fixture.press(press, 0x2));
    EXPECT_FALSE(fixture.press(press, 0x2));
}
