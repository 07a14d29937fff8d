#include "uEffect2D.h"
#include "EffectVFRFixture.h"
#include "ZeProperty.h"
#include "rEffect2D.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

using namespace effect_test;
using U = uEffect2D;

namespace {

class Effect2DTest : public EffectVFRTest {
protected:
    /// An "e2d" of `entries` entries, each with an emitter block of the given group and material bits.
    rEffect2D* effect(const std::string& name, u32 entries, u32 group = 1, u32 material = 1) {
        DataBlock data;
        data.reserve(400 + 16 * entries);
        for (u32 i = 0; i < entries; ++i) {
            const u32 at = data.area(96);
            data.put<u32>(at, group);
            data.put<u32>(at + 4, material);
            data.put<u32>(400 + 16 * i, at << 8);
        }
        return hold<rEffect2D>(name, "e2d", build2D(data, entries, 30.0f));
    }
    U* addEffect() {
        auto* unit = new U;
        mpUnits->addUnit(8, unit);
        unit->setState(cUnit::StateAlive);
        return unit;
    }
};

}  // namespace

TEST_F(Effect2DTest, startsWithItsDefaultsAndPublishesItsProperties) {
    mpMain->setFps(50.0f);
    U* unit = addEffect();
    EXPECT_EQ(unit->getControl(), U::kControlInit);
    EXPECT_EQ(unit->getBatchMode(), 6u);
    EXPECT_EQ(unit->getStepNum(), 1u);
    EXPECT_EQ(unit->getPassNum(), 1u);
    EXPECT_FALSE(unit->isSetUp());
    EXPECT_EQ(unit->getTimeRestorationRate(), 0.1f);
    EXPECT_EQ(unit->getTimeInterpolationRate(), 1.0f);
    EXPECT_EQ(unit->getLoopFrame(), 1u);
    EXPECT_EQ(unit->getBaseFps(), 50.0f);
    EXPECT_EQ(unit->getGroupMask(), 0xFFFFFFFFu);

    ZePropertyList list;
    unit->registerProperties(list);
    const struct {
        const char* mName;
        u16 mFlags;
    } expected[] = {{"Mode", 6},
                    {"SleepMode", 0x80},
                    {"SchedulerMode", 0x80},
                    {"EventMode", 0x80},
                    {"TimerControlMode", 0x80},
                    {"", 2},
                    {"Flag", 6},
                    {"RestartFlag", 0x80},
                    {"", 2},
                    {"Control", 6},
                    {"mDeltaTimeCoef", 0x80},
                    {"mBaseFps", 1},
                    {"mTimeRestorationRate", 0x80},
                    {"mTimeInterpolationRate", 1},
                    {"mTimer", 0x80},
                    {"mLoopFrame", 0x80},
                    {"mLifeFrame", 0x80},
                    {"mWaitFrame", 0x80},
                    {"Finish", 10},
                    {"Restart", 10},
                    {"Clear", 10},
                    {"mKillNo", 0x80},
                    {"", 2},
                    {"Resource", 6},
                    {"mpEffect2D", 0x80},
                    {"", 2},
                    {"ResourceFlag", 2},
                    {"Group", 0},
                    {"Material", 0},
                    {"", 2},
                    {"Generator", 6},
                    {"mGeneratorNum", 0x81},
                    {"mGeneratorMoveNum", 0x81},
                    {"mGeneratorBuffSize", 0x81},
                    {"", 2},
                    {"RenderTarget", 6},
                    {"mRTBaseMapColor", 0},
                    {"mRTMaskMapAlpha", 0x80},
                    {"", 2}};
    u32 first = 0;
    while (first < list.count() && std::strcmp(list.at(first)->getName(), "Mode") != 0)
        ++first;
    ASSERT_LE(first + std::size(expected), list.count());
    for (u32 i = 0; i < std::size(expected); ++i) {
        EXPECT_STREQ(list.at(first + i)->getName(), expected[i].mName) << i;
        const bool isIndexed =
            !std::strcmp(expected[i].mName, "Group") || !std::strcmp(expected[i].mName, "Material");
        if (!isIndexed) {
            EXPECT_EQ(list.at(first + i)->getFlags(), expected[i].mFlags) << expected[i].mName;
        }
    }
}

TEST_F(Effect2DTest, propertiesReachTheirBits) {
    U* unit = addEffect();
    ZePropertyList list;
    unit->registerProperties(list);
    list.find("SchedulerMode")->setU8(1);
    list.find("TimerControlMode")->setU8(1);
    EXPECT_EQ(unit->getControl() & (U::ControlScheduler | U::ControlTimer), 0x104u);
    list.find("mTimer")->setU32(7);
    EXPECT_EQ(unit->getTimer(), 7u);
    list.find("TimerControlMode")->setU8(0);
    list.find("mTimer")->setU32(9);
    EXPECT_EQ(unit->getTimer(), 7u) << "stored only in timer control mode";
    list.find("mKillNo")->setU32(0x12345);
    EXPECT_EQ(unit->getKillNo(), 0x2345u);
    list.find("mLifeFrame")->setU32(30);
    EXPECT_EQ(unit->getLifeCount(), 30u);
    list.find("mGeneratorNum")->setU32(5);
    EXPECT_EQ(unit->getGeneratorNum(), 0u);
    unit->setGroup(false, 3);
    EXPECT_EQ(unit->getGroupMask(), ~0x8u);
    EXPECT_FALSE(unit->getGroup(3));
    unit->setGroup(false, 40);
    EXPECT_EQ(unit->getGroupMask(), ~0x8u);
}

TEST_F(Effect2DTest, aUnitWithNothingToPlayFinishes) {
    const struct {
        const char* mName;
        bool mIsScheduler;
        u32 mGroup;
        u32 mState;
    } cases[] = {{"group mask 0", false, 0, cUnit::StateKillRequested},
                 {"no entry playable", false, 0xFFFFFFFF, cUnit::StateKillRequested},
                 {"scheduler mode sleeps", true, 0xFFFFFFFF, cUnit::StateAlive}};
    rEffect2D* e = effect("masked", 2);
    ASSERT_NE(e, nullptr);
    for (const auto& c : cases) {
        U* unit = addEffect();
        unit->setSchedulerMode(c.mIsScheduler);
        for (u32 bit = 0; bit < 32; ++bit)
            unit->setGroup((c.mGroup >> bit) & 1, bit);
        unit->setEffect2D(e);
        EXPECT_EQ(unit->getBaseFps(), 30.0f) << c.mName;
        unit->move();
        EXPECT_EQ(unit->getState(), c.mState) << c.mName;
        EXPECT_EQ(unit->isSleep(), c.mIsScheduler) << c.mName;
        EXPECT_NE(unit->getControl() & U::ControlNothingToPlay, 0u) << c.mName;
    }
    U* unbound = addEffect();
    unbound->setEffect2D(nullptr);
    unbound->move();
    EXPECT_EQ(unbound->getState(), u32(cUnit::StateKillRequested));
    U* waiting = addEffect();
    waiting->move();
    EXPECT_EQ(waiting->getState(), u32(cUnit::StateAlive)) << "a unit without a resource waits";
}

TEST_F(Effect2DTest, namesItselfAfterItsResourceAndLetsGoOfIt) {
    U* unit = addEffect();
    EXPECT_STREQ(unit->getUnitName(), "uEffect2D");
    std::filesystem::create_directories(mFolder.path() / "nativePC" / "effect");
    rEffect2D* e = effect("effect\\glow", 1);
    ASSERT_NE(e, nullptr);
    const u32 held = e->getRefCount();
    unit->setSchedulerMode(true);
    unit->setEffect2D(e);
    EXPECT_STREQ(unit->getUnitName(), "glow");
    EXPECT_EQ(e->getRefCount(), held + 1);
    unit->setGroup(false, 0);
    unit->clear();
    EXPECT_EQ(unit->getEffect2D(), nullptr);
    EXPECT_EQ(e->getRefCount(), held);
    EXPECT_EQ(unit->getGroupMask(), 0xFFFFFFFFu);
}

TEST_F(Effect2DTest, finishingSleepsInSchedulerModeAndRestartClearsTheFlags) {
    U* unit = addEffect();
    unit->setSchedulerMode(true);
    unit->setSleep(true);
    unit->setRestart(true);
    EXPECT_FALSE(unit->finish());
    EXPECT_EQ(unit->getState(), u32(cUnit::StateAlive));
    unit->setLifeFrame(12);
    unit->restart();
    EXPECT_EQ(unit->getControl() & 0xFFFF, u32(U::ControlScheduler | U::ControlRestartPending));
    EXPECT_EQ(unit->getLifeCount(), 12u);
    EXPECT_EQ(unit->getTimeInterpolationRate(), 1.0f);
    unit->setSchedulerMode(false);
    EXPECT_TRUE(unit->finish());
    EXPECT_EQ(unit->getState(), u32(cUnit::StateKillRequested));
}
