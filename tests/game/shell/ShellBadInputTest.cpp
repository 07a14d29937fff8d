// The effect shells under values their creators and data may hand them: types past a table, zero-length
// directions, no owner or group unit, missing rows, negative timers and radii.
#include "ShellTestRig.h"
#include "uShellEffect00.h"
#include "uShellEffect02.h"
#include "uShellEffect04.h"
#include "uShellEffect09.h"
#include "uShellEffect0F.h"
#include "uShellEffect12.h"
#include "uShellEffectA3.h"
#include "uShellEffectAE.h"

#include <cmath>
#include <functional>

namespace {

bool isFinite(const ZeVector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Fields not set here are zero, as the row starts value-initialised.
cShellA3Param negativeRow() {
    cShellA3Param row = {};
    row.mMoveTimer = -5.0f;
    row.mHitRadius = -20.0f;
    row.mSpeed = 100.0f;
    return row;
}

// Kept at namespace scope because the cases hand its address to the shells, so it outlives them.
const cShellA3Param kNegativeRow = negativeRow();

}  // namespace

class ShellBadInputTest : public ShellTestRig {};

TEST_F(ShellBadInputTest, badValuesFromCreatorsNeverReadPastATableAndEndOrFlyWithoutBreaking) {
    const ZeVector3 at(100, 200, 300);
    const struct {
        const char* mpWhat;
        // Runs only when the loop calls it, so a shell is made under its own case's trace and
        // after the previous case has been cleared away.
        std::function<uShellEffect*()> mFire;
        bool mIsKilled;   // by its set-up
        u32 mEndsWithin;  // frames; 0: it may fly on
    } cases[] = {
        {"bullet type 31", [&] { return fire<uShellEffect00>(0, 0, at, at, nullptr, nullptr, u8(31)); },
         false, 40},
        {"bullet type 255", [&] { return fire<uShellEffect00>(0, 0, at, at, nullptr, nullptr, u8(255)); },
         false, 40},
        {"bullet aimed at its start",
         [&] { return fire<uShellEffect00>(0, 0, at, at, nullptr, nullptr, u8(2)); }, false, 40},
        {"beam type 28", [&] { return fire<uShellEffect02>(0, 0, at, at, nullptr, nullptr, u8(28)); }, true,
         0},
        {"beam aimed at its start",
         [&] { return fire<uShellEffect02>(0, 0, at, at, nullptr, nullptr, u8(0)); }, false, 200},
        {"blast without a row",
         [&] {
             // The null before the type is the row pointer. The bound of 0 leaves the end open, so
             // this case asks just for a valid state and finite positions.
             return fire<uShellEffectA3>(0, 0, at, at, nullptr, nullptr, nullptr, u8(9), u8(0), u8(1),
                                         uShellEffectA3::kOwnRadius);
         },
         false, 0},
        {"blast with a negative timer and radius",
         [&] {
             // With a timer of -5 the shell may take one more step at most: a bound of 2 counts
             // the moveShell call that returns false as well.
             return fire<uShellEffectA3>(0, 0, at, at, nullptr, nullptr, &kNegativeRow, u8(0), u8(0), u8(0),
                                         uShellEffectA3::kOwnRadius);
         },
         false, 2},
        {"blast type 255",
         [&] {
             // The target lies one unit along z, giving a usable direction, so the type number and
             // the negative row are what is tried here.
             return fire<uShellEffectA3>(0, 0, at, at + ZeVector3(0, 0, 1), nullptr, nullptr, &kNegativeRow,
                                         u8(255), u8(0), u8(0), 10.0f);
         },
         false, 2},
        {"burst kind 7", [&] { return fire<uShellEffectAE>(0, 0, at, ZeVector3(), nullptr, nullptr, u8(7)); },
         true, 0},
        {"burst without a direction",
         [&] { return fire<uShellEffectAE>(0, 0, at, ZeVector3(), nullptr, nullptr, u8(0)); }, false, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpWhat);
        uShellEffect* shell = c.mFire();
        ASSERT_NE(shell, nullptr);
        if (c.mIsKilled) {
            EXPECT_EQ(shell->getState(), u32(cUnit::StateKillRequested));
            clearLine(kShellLine);
            continue;
        }
        ASSERT_EQ(shell->getState(), u32(cUnit::StateCreated));
        // Its flight steps straight, the resources aside.
        u32 frames = 0;
        bool flying = true;
        // The cap of 300 lies above the largest bound, 200, so a shell that never ends fails the
        // check below instead of hanging the test.
        while (flying && frames < 300) {
            flying = shell->moveShell();
            // The post-move also follows the step that ends the flight, so the last position is
            // checked too.
            shell->move3();
            ++frames;
            ASSERT_TRUE(isFinite(shell->getPos())) << frames;
        }
        if (c.mEndsWithin) {
            EXPECT_FALSE(flying);
            EXPECT_LE(frames, c.mEndsWithin);
        }
        clearLine(kShellLine);
        takeEffects();
    }
}

TEST_F(ShellBadInputTest, guidedShotsTakeBadTypesDyingOrPlainTargetsAndZeroDirectionsWithoutBreaking) {
    const ZeVector3 at(100, 200, 300), none;
    ShellTarget dying;
    dying.setState(cUnit::StateDying);
    // A uCoord rather than a character, yet the cases pass joint numbers for it, such as 40.
    uCoord plain;
    plain.setState(cUnit::StateAlive);
    const struct {
        const char* mpWhat;
        std::function<uShellEffect*()> mFire;
        // True in the four rows whose type number is refused at set-up: 9, 4, 4 and 5.
        bool mIsKilled;
    } cases[] = {
        {"homing shot type 9",
         [&] { return fire<uShellEffect04>(0, 0, at, at, nullptr, -1, nullptr, nullptr, u8(9)); }, true},
        {"homing shot at its start on a dying target",
         [&] { return fire<uShellEffect04>(0, 0, at, at, &dying, 3, nullptr, nullptr, u8(0)); }, false},
        {"homing shot on a plain unit's joint",
         [&] { return fire<uShellEffect04>(0, 0, at, at, &plain, 40, nullptr, nullptr, u8(6)); }, false},
        {"swarm missile type 4",
         [&] { return fire<uShellEffect09>(0, 0, at, at, none, nullptr, 0, nullptr, nullptr, u8(4)); }, true},
        {"swarm missile without a direction on a dying target",
         [&] { return fire<uShellEffect09>(0, 0, at, at, none, &dying, 5, nullptr, nullptr, u8(3)); }, false},
        {"homing missile type 4",
         [&] { return fire<uShellEffect0F>(0, 0, at, none, at, nullptr, 0, nullptr, nullptr, u8(4)); }, true},
        {"homing missile without a direction on a plain unit",
         [&] { return fire<uShellEffect0F>(0, 0, at, none, at, &plain, 7, nullptr, nullptr, u8(2)); }, false},
        {"tracer type 5", [&] { return fire<uShellEffect12>(0, 0, at, at, nullptr, nullptr, u8(5)); }, true},
        {"tracer aimed at its start",
         [&] { return fire<uShellEffect12>(0, 0, at, at, nullptr, nullptr, u8(0)); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpWhat);
        uShellEffect* shell = c.mFire();
        ASSERT_NE(shell, nullptr);
        if (c.mIsKilled) {
            EXPECT_EQ(shell->getState(), u32(cUnit::StateKillRequested));
            clearLine(kShellLine);
            continue;
        }
        ASSERT_EQ(shell->getState(), u32(cUnit::StateCreated));
        // No end is asked of these shells: the loop stops at the ending step or after 200 frames,
        // and checks the position after each flying step.
        for (u32 frame = 0; frame < 200 && shell->moveShell(); ++frame) {
            shell->fetchForce();
            shell->move3();
            ASSERT_TRUE(isFinite(shell->getPos())) << frame;
        }
        // Has to come before the locals `dying` and `plain` go out of scope, as shells on the line
        // were given pointers to them.
        clearLine(kShellLine);
        takeEffects();
    }
}
