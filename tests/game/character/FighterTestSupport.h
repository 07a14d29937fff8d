#pragma once
// The character tests' own fighter class, which records the mode handlers, action changes and pipeline
// steps the character base calls, and a fixture of the main object that moves it on the unit manager's
// character line.
#include "CharacterTestSupport.h"
#include "ZeMemory.h"
#include "aVelderGame.h"
#include "cMaterial.h"
#include "sNetwork.h"
#include "sUnit.h"
#include "sVelderCollision.h"
#include "uFighter.h"

#include <memory>
#include <string>
#include <vector>

/// Puts back the network system of the test's start when the scope ends.
struct SavedNetwork {
    sNetwork* mpSaved = sNetwork::spInstance;
    ~SavedNetwork() { sNetwork::spInstance = mpSaved; }
};

/// The request word of action `action` of mode `mode`.
inline u16 actionRequest(u8 mode, u8 action) { return u16(mode | action << 8); }

/// The recorded `calls` joined by spaces; none are left.
inline std::string takeJoined(std::vector<std::string>& calls) {
    std::string joined;
    for (const std::string& call : calls)
        joined += (joined.empty() ? "" : " ") + call;
    calls.clear();
    return joined;
}

class TestFighter : public uFighter {
    ZE_CLASS(TestFighter, uFighter)
public:
    static constexpr u32 kClassId = 0x01FE0000;

    TestFighter() = default;
    ~TestFighter() override = default;

    /// What the death mode runs.
    enum Death : u32 { DeathNone, DeathDie, DeathVanish };

    bool bindResources() override {
        log("bindResources");
        mpParentAtBind = getParent();
        return mBinds;
    }
    void onNetCreate() override { ++mNetCreates; }
    void setupByUserWork(u32 work) override { mSetupWork = work; }
    void initRoutine() override {
        log("init");
        uFighter::initRoutine();
    }
    void onActionChange() override {
        log("onActionChange");
        uFighter::onActionChange();
    }
    void modeAction() override {
        log("mode0");
        mMomentFlag |= mMomentInAction;
    }
    void modeHandler1() override { log("mode1"); }
    void modeHandler2() override { log("mode2"); }
    void modeHandler3() override { log("mode3"); }
    void modeHandler4() override {
        log("mode4");
        if (mDeath == DeathDie)
            actDie(100.0f, mDieTime, mWaitA, mWaitB);
        else if (mDeath == DeathVanish)
            actVanish();
    }
    void modeHandler5() override { log("mode5"); }
    void modeHandler6() override { log("mode6"); }
    void modeHandler7() override { log("mode7"); }
    void modeHandler9() override { log("mode9"); }
    void modeHandler10() override { log("mode10"); }
    void modeHandler11() override { log("mode11"); }
    void afterMode() override { log("afterMode"); }
    bool isPaused() const override { return mIsPaused; }
    bool countsBossDefeat() const override { return mCountsBoss; }

    void updateCulling() override {
        log("updateCulling");
        uFighter::updateCulling();
    }
    bool isStopped() const override {
        log("isStopped");
        return uFighter::isStopped();
    }
    void saveOldState() override {
        log("saveOldState");
        uFighter::saveOldState();
    }
    void updateOcclusion() override {
        log("updateOcclusion");
        uFighter::updateOcclusion();
    }
    void updateTimers() override {
        log("updateTimers");
        uFighter::updateTimers();
    }
    void preUpdate() override {
        log("preUpdate");
        uFighter::preUpdate();
    }
    void updateHitStop() override {
        log("updateHitStop");
        uFighter::updateHitStop();
    }
    void updateMotion() override {
        log("updateMotion");
        uFighter::updateMotion();
    }
    void integrateMove() override {
        log("integrateMove");
        uFighter::integrateMove();
    }
    void updateObjAdjMove() override {
        log("updateObjAdjMove");
        uFighter::updateObjAdjMove();
    }
    void updateScrAdj() override {
        log("updateScrAdj");
        uFighter::updateScrAdj();
    }
    void updateDrawFlags() override {
        log("updateDrawFlags");
        uFighter::updateDrawFlags();
    }
    void updateTransform() override {
        log("updateTransform");
        uFighter::updateTransform();
    }
    void updateHitVolumes() override {
        log("updateHitVolumes");
        uFighter::updateHitVolumes();
    }
    void moveCloth() override {
        log("moveCloth");
        uFighter::moveCloth();
    }
    void updateCollision() override {
        log("updateCollision");
        uFighter::updateCollision();
    }

    /// The calls recorded since the last `takeCalls`, joined by spaces.
    std::string takeCalls() { return takeJoined(mCalls); }
    /// Only these calls count; the rest are dropped.
    void keepOnly(std::vector<std::string> names) { mKept = std::move(names); }

    mutable std::vector<std::string> mCalls;
    std::vector<std::string> mKept;
    bool mBinds = true;
    cUnit* mpParentAtBind = nullptr;
    u32 mDeath = DeathNone;
    f32 mDieTime = 90.0f;
    f32 mWaitA = 3.0f;
    f32 mWaitB = 4.0f;
    bool mIsPaused = false;
    bool mCountsBoss = false;
    u32 mMomentInAction = 0;  // moment bits the action sets every frame
    u32 mNetCreates = 0;
    u32 mSetupWork = ~0u;

private:
    void log(const char* name) const {
        if (mKept.empty())
            mCalls.emplace_back(name);
        for (const std::string& kept : mKept) {
            if (kept == name)
                mCalls.emplace_back(name);
        }
    }
};

/// A fighter class the registry may not instantiate.
class TestAbstractFighter : public uFighter {
    ZE_CLASS(TestAbstractFighter, uFighter)
public:
    static constexpr u32 kClassId = 0x01FD0000;

    TestAbstractFighter() = default;
};

/// A registered class that is no character.
class TestNoCharacter : public cUnit {
    ZE_CLASS(TestNoCharacter, cUnit)
public:
    static constexpr u32 kClassId = 0x01FB0000;

    TestNoCharacter() = default;
};

/// The main object on its test clock with the character line of the unit manager.
/// A model class of the tests given `num` plain materials of its own (it has no model resource); the
/// model releases them with itself.
template <class T>
class WithMaterials : public T {
public:
    void giveMaterials(u32 num) {
        if (this->mMaterialNum != 0)
            return;
        this->mpMaterial = static_cast<cMaterial**>(zeAlloc(ZeHeapSlot::Unit, sizeof(cMaterial*) * num, 32));
        if (!this->mpMaterial)
            return;
        this->mMaterialNum = num;
        for (u32 i = 0; i < num; ++i)
            this->mpMaterial[i] = new cMaterial();
    }
};

class CharacterTest : public testing::Test {
protected:
    static constexpr u32 kLine = 12;

    void SetUp() override {
        mpMain.reset(makeCharacterMain());
        aVelderGame::mMissionStageNo = 0;
    }
    void TearDown() override {
        mpMain.reset();
        aVelderGame::mMissionStageNo = 0;
    }

    /// A new fighter on the character line, started in the next frame; never culled unless the test
    /// clears `Flag0NoCull`.
    TestFighter* spawn(const ZeVector3& position = {}) {
        auto* fighter = new TestFighter;
        fighter->setPos(position);
        fighter->mUCharFlag0 |= uCharacter::Flag0NoCull;
        EXPECT_TRUE(sUnit::spInstance->addUnit(kLine, fighter));
        return fighter;
    }
    /// One frame of the unit manager: the moves, the collision step and the post-move pass.
    void frame() { unitFrame(*mpMain); }
    /// A fighter past its first frame, in routine 1 with a request applied.
    TestFighter* running(const ZeVector3& position = {}) {
        TestFighter* fighter = spawn(position);
        frame();
        fighter->mRno0 = uCharacter::RoutineUpdate;
        fighter->takeCalls();
        return fighter;
    }

    std::unique_ptr<CharacterMain> mpMain;
};
