/*
 * Runs the mode handlers of eight ground creature classes over every action number, with known and
 * unknown step numbers, on creatures given no set-up beyond a few fields. A factory per class
 * makes a new creature for each mode and action, and the check is that its height stays finite.
 * That comes to 8 classes, 5 modes, 256 actions and 8 steps, or 81,920 calls of runMode.
 */
#include "GharlRig.h"
#include "uGh02.h"
#include "uGh04.h"
#include "uGh05.h"
#include "uGh09.h"
#include "uGh11.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

class GroundBadInput : public GharlResourceTest {
protected:
    void TearDown() override {
        takeEffects(17);
        GharlResourceTest::TearDown();
    }
};

TEST_F(GroundBadInput, everyModeAndActionOfTheGroundCreaturesRunsWithoutModelTargetOrHost) {
    const struct {
        const char* mName;
        std::function<uGharl*()> mMake;
    } classes[] = {
        {"uGh04", [] { return new uGh04; }}, {"uGh05", [] { return new uGh05; }},
        {"uGh25", [] { return new uGh25; }}, {"uGh02", [] { return new uGh02; }},
        {"uGh09", [] { return new uGh09; }}, {"uGhA2", [] { return new uGhA2; }},
        {"uGh11", [] { return new uGh11; }}, {"uGhA4", [] { return new uGhA4; }},
    };
    for (const auto& c : classes) {
        for (u8 mode : {0, 1, 2, 3, 4}) {
            for (u32 action = 0; action < 256; ++action) {
                std::unique_ptr<uGharl> creature(c.mMake());
                creature->setState(cUnit::StateAlive);
                creature->mKind = u8(action);  // kinds without a rule as well
                creature->mUserWork[2] = 0xFFFFFFFFu;
                creature->mUserWork[3] = 0x80000000u;
                // The target is the creature's own position, so the distance to it is zero.
                creature->mTargetPos = creature->getPos();
                creature->mRno1 = mode;
                creature->mRno2 = u8(action);
                for (u32 step : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 99u}) {
                    // The step is written before each call because a handler may have moved it on.
                    // The other state carries over from step to step.
                    creature->mRno3 = u8(step);
                    creature->getMotion(0).mState = uModel::Motion::StateEndNear;
                    creature->mMotSeq[0] = 0xFFFFFFFFu;
                    creature->runMode();
                    ASSERT_TRUE(std::isfinite(creature->getPos().y))
                        << c.mName << " " << int(mode) << " " << action;
                }
                // Effects are taken off after each action, so they do not pile up over 10,240
                // creatures.
                takeEffects(17);
            }
        }
    }
}

}  // namespace
