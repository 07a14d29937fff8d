#pragma once
// The mech tests' model class, written with the model-class helper, whose hooks record their calls and
// whose model number the tests set freely; and the fixture of the main object that moves it on the
// character line at a fixed step of 1.
#include "CharacterTestSupport.h"
#include "OmTestRig.h"
#include "RigantModel.h"
#include "ZeProperty.h"
#include "aVelderGame.h"
#include "cCharParam.h"
#include "cPlayer.h"
#include "sAreaManager.h"
#include "sUnit.h"
#include "sVelderCollision.h"
#include "uCtrlPlayer.h"
#include "uOmRgParts.h"
#include "uShellEffectA3.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TestRigMech : public uRigant {
    ZE_CLASS(TestRigMech, uRigant)
public:
    static constexpr u32 kClassId = 0x02FE0000;
    static cResMan sResMan;
    static const cCharParamData kParam;

    /// The files the class declares: no data of its own beyond the common bank (and `mpModelPath`).
    RigantModelFiles files() const {
        RigantModelFiles list;
        list.mpModel = mpModelPath;
        return list;
    }

    TestRigMech() {
        mGroup = GroupMech;
        mId = 0xFE;
        mpResMan = &sResMan;
        setupModelParams();
    }
    ~TestRigMech() override { releaseResourcesOnce(&sResMan); }

    bool bindResources() override {
        return !mUsesFiles || rigant_model::bindResources(*this, sResMan, files());
    }
    void registerProperties(ZePropertyList& list) override {
        uRigant::registerProperties(list);
        rigant_model::plainPages(*this, list, "RgFE State", "RgFE Param", sResMan);
    }
    void setupModelParams() override { rigant_model::applyParams(*this, kParam); }

    bool dmgFlinch() override { return mRunsReactions ? uRigant::dmgFlinch() : log("dmgFlinch"); }
    bool dmgFlinchLong() override { return mRunsReactions ? uRigant::dmgFlinchLong() : log("dmgFlinchLong"); }
    bool dmgHeavy() override { return mRunsReactions ? uRigant::dmgHeavy() : log("dmgHeavy"); }
    bool dmgElectric() override { return mRunsReactions ? uRigant::dmgElectric() : log("dmgElectric"); }
    bool hasDamageMotion1() const override { return mHasDamageMotions; }
    bool hasDamageMotion2() const override { return mHasDamageMotions; }
    bool hasDirectionalFlinchMotion() const override { return mHasDamageMotions; }
    void onFlinchStart(u32 directionClass) override {
        char name[24];
        std::snprintf(name, sizeof(name), "onFlinchStart%u", unsigned(directionClass));
        log(name);
    }
    bool dieStandard() override { return mRunsReactions ? uRigant::dieStandard() : log("dieStandard"); }
    bool dieFallDown() override { return mRunsReactions ? uRigant::dieFallDown() : log("dieFallDown"); }
    bool dieAbyss() override { return mRunsReactions ? uRigant::dieAbyss() : log("dieAbyss"); }
    void actBoard() override {
        log("actBoard");
        if (mRunsPilotActions)
            uRigant::actBoard();
    }
    void actWaitRider() override {
        log("actWaitRider");
        if (mRunsPilotActions)
            uRigant::actWaitRider();
    }
    void actRespawn() override {
        log("actRespawn");
        if (mRunsReactions)
            uRigant::actRespawn();
    }
    void initRideWait() override {
        log("initRideWait");
        if (mRunsPilotActions)
            uRigant::initRideWait();
    }
    u16 getRideWaitMotion() const override { return 40; }
    u16 getAlightMotion() const override { return 41; }
    u16 getStandUpMotion() const override { return 42; }
    u16 getKneelMotion() const override { return 43; }
    bool hasStandUpFrame() const override { return mStandUpFrame > 0.0f; }
    f32 getStandUpFrame() const override { return mStandUpFrame; }
    bool hasFallMotion() const override { return mHasFallMotion; }
    void playLandingMotion() override {
        log("playLandingMotion");
        startMotion(44, 0.0f, 0.0f, 1.0f, 4);
    }
    void onStartUp() override { log("onStartUp"); }
    bool isArmourNodeKind(u32 node) const override { return s32(node) == mArmourNode; }
    bool isCoreHit(u32 node) const override { return s32(node) == mCoreNode; }
    bool startMotionOnLayer(u32 layer, s32 motion, f32 interFrame, f32 startFrame, f32 speed,
                            u32 attr) override {
        if (layer < kMechLayerNum) {
            mLayerStartFrame[layer] = startFrame;
            mLayerInterFrame[layer] = interFrame;
        }
        return uRigant::startMotionOnLayer(layer, motion, interFrame, startFrame, speed, attr);
    }
    bool startMotion(s32 motion, f32 interFrame, f32 startFrame, f32 speed, u32 attr) override {
        mLastStartFrame = startFrame;
        return uRigant::startMotion(motion, interFrame, startFrame, speed, attr);
    }
    /// With the base's pilot actions, wait types 0 to 4, one table each: type t holds (100 + t, 10 + t)
    /// pairs.
    const f32* getRideCheckTable() const override {
        static f32 tables[5][kRideCheckNum];
        for (u32 type = 0; type < 5; ++type) {
            for (u32 i = 0; i < kRideCheckNum; ++i)
                tables[type][i] = f32(i % 2 ? 10 + type : 100 + type);
        }
        return mRunsPilotActions && mRideWaitType < 5 ? tables[mRideWaitType] : nullptr;
    }
    void onPublicReq0() override { log("onPublicReq0"); }
    void onPublicReq1() override { log("onPublicReq1"); }
    void end() override {
        log("end");
        uRigant::end();
    }
    void setEngineSe(u32 channel, bool on) override {
        char name[16];
        std::snprintf(name, sizeof(name), "engine%u%s", unsigned(channel), on ? "on" : "off");
        log(name);
    }
    s16 getRingJoint() const override { return mRingJoint; }
    void onTurnGait(bool restart) override { log(restart ? "onTurnGait1" : "onTurnGait0"); }
    void onWalkGait(bool restart) override { log(restart ? "onWalkGait1" : "onWalkGait0"); }
    void onRunGait(bool restart) override { log(restart ? "onRunGait1" : "onRunGait0"); }
    s32 getTurnMotion() const override { return 10; }
    s32 getWalkMotion() const override { return 16; }
    s32 getRunMotion() const override { return 20; }
    bool canTurnToTarget() const override { return mCanTurn; }
    s32 getBodyHitNode() const override { return mBodyHitNode; }
    void clearSpecialGroup(u32 group) override { mClearedGroups += char('0' + group); }
    bool isExState10() const override { return mExState10; }
    bool isExState11() const override { return mExState11; }
    void onAttackContactHook(cHitTree::Node* contact) override {
        (void)contact;
        log("onAttackContactHook");
    }
    void requestImpactEffect(const ZeVector3& position, const ZeVector3& direction) override {
        char text[64];
        std::snprintf(text, sizeof(text), "impact(%g,%g)", double(position.x), double(direction.x));
        log(text);
    }

    /// The calls recorded since the last `takeCalls`, joined by spaces.
    std::string takeCalls() {
        std::string calls;
        calls.swap(mCalls);
        return calls;
    }

    std::string mCalls;
    bool mDone = false;                 // what the damage and death routines answer
    bool mUsesFiles = true;             // false binds nothing
    const char* mpModelPath = nullptr;  // a model file of the class set
    bool mRunsPilotActions = false;     // the base's ride wait and boarding run after the record
    bool mRunsReactions = false;        // the base's flinches and shock instead of the record
    bool mHasDamageMotions = true;
    s32 mArmourNode = -1;
    s32 mCoreNode = -1;
    s16 mRingJoint = -1;
    f32 mStandUpFrame = 0.0f;     // 0: no stand-up frame
    bool mHasFallMotion = false;  // the abandoned mech's fall and stand-up motions
    f32 mLastStartFrame = -1.0f;  // of the last motion started on layer 0
    bool mCanTurn = false;        // the wait's turn motions
    s32 mBodyHitNode = -1;
    bool mExState10 = false;  // the model's running tests of special groups 2 and 5
    bool mExState11 = false;
    std::string mClearedGroups;                // the special groups cleared, by number
    f32 mLayerStartFrame[kMechLayerNum] = {};  // of the last motion started on each layer
    f32 mLayerInterFrame[kMechLayerNum] = {};

private:
    bool log(const char* name) {
        if (!mCalls.empty())
            mCalls += ' ';
        mCalls += name;
        return mDone;
    }
};

class MechTest : public testing::Test {
protected:
    static constexpr u32 kLine = 12;

    void SetUp() override {
        mpMain.reset(makeCharacterMain());
        aVelderGame::mMissionStageNo = 0;
        sAreaManager::getInstance()->move();
    }
    void TearDown() override {
        sAreaManager::getInstance()->mGameMode = 0;
        mpMain.reset();
        aVelderGame::mMissionStageNo = 0;
    }
    /// A mech of model `id` that is on no line.
    static std::unique_ptr<TestRigMech> mech(u8 id = 0xFE) {
        std::unique_ptr<TestRigMech> unit(new TestRigMech);
        unit->mId = id;
        unit->mUsesFiles = false;
        return unit;
    }

    std::unique_ptr<CharacterMain> mpMain;
};

/// A mech of class `Mech` binding without its files, so that its start runs.
template <class Mech>
struct Unbound : Mech {
    bool bindResources() override { return true; }
};

/// A mech of class `Mech` binding nothing, placed by hand.
template <class Mech>
struct Placed : Unbound<Mech> {
    /// The position, the yaw and the world matrix they make.
    void place(const ZeVector3& pos, f32 yaw) {
        this->setPos(pos);
        this->setAngle(ZeVector3(0.0f, yaw, 0.0f));
        this->updateLocalMatrix();
        this->uCoord::updateWorldMatrix();
    }
};

/// A mech of class `Made` on a model of loose joints (joint j at x = 10 j), facing +z at the origin, an
/// enemy, with frames at a fixed step of 1.
template <class Made>
class LooseMechTest : public OmTestRig {
protected:
    /// The rig set up, and the mech loaded on a model of `joints` joints written at `model`.
    void setUpMech(const char* model, u32 joints) {
        OmTestRig::SetUp();
        mpMain->setDelta(1.0f);
        writeModel(model, joints, false);
        mpMech = std::make_unique<Made>();
        ASSERT_TRUE(mpMech->loadModel(model));
        mpMech->mControlStatus = uCharacter::ControlEnemy;
    }

    std::unique_ptr<Made> mpMech;
};

/// The mech of class id `id` made into `unit`, as `mech` a `Mech` of model number `model`; a fatal failure
/// when nothing or another class is made.
template <class Mech>
void makeMech(u32 id, u8 model, std::unique_ptr<uCharacter>& unit, Mech*& mech) {
    unit.reset(uCharacter::createByClassId(id));
    ASSERT_NE(unit, nullptr);
    mech = zeCast<Mech>(unit.get());
    ASSERT_NE(mech, nullptr);
    EXPECT_EQ(mech->mId, model);
}

/// A row of a mech family's table of records: the class id, the model number, the files the class declares,
/// their effect count and a page of the class's own.
struct MechRecordRow {
    u32 id;
    u8 model;
    RigantModelFiles files;
    u32 effects;
    const char* page;
};

/// The mech of `row` made by its class id into `unit`, as `mech` a `Mech` of the row's model number whose
/// effect table has the row's size; a fatal failure when nothing or another class is made.
template <class Mech>
void makeRecordMech(const MechRecordRow& row, std::unique_ptr<uCharacter>& unit, Mech*& mech) {
    ASSERT_NO_FATAL_FAILURE(makeMech(row.id, row.model, unit, mech));
    EXPECT_EQ(row.files.mEffectSize, row.effects * 4u);
}

/// The names on `list`, in order.
inline std::vector<std::string> entryNames(const ZePropertyList& list) {
    std::vector<std::string> names;
    for (u32 i = 0; i < list.count(); ++i)
        names.emplace_back(list.at(i)->getName());
    return names;
}

/// The pieces spawned on any line since the last call, as (model part, size) pairs, with their heights into
/// `heights` where given; they are removed.
inline std::vector<std::pair<u8, u8>> takePieces(std::vector<f32>* heights = nullptr) {
    std::vector<std::pair<u8, u8>> pieces;
    for (u32 line = 0; line < 32; ++line) {
        cUnit* unit = sUnit::spInstance->getLine(line).getTop();
        while (unit) {
            cUnit* next = unit->getNext();
            if (auto* piece = zeCast<uOmRgParts>(unit)) {
                pieces.emplace_back(piece->mPartsNo, piece->mSize);
                if (heights)
                    heights->push_back(piece->getPos().y);
                sUnit::spInstance->removeUnit(unit);
                delete unit;
            }
            unit = next;
        }
    }
    return pieces;
}

/// The unit's property list has an entry named `name`.
inline bool hasEntry(uRigant& unit, const char* name) {
    ZePropertyList list;
    unit.registerProperties(list);
    for (u32 i = 0; i < list.count(); ++i) {
        if (std::strcmp(list.at(i)->getName(), name) == 0)
            return true;
    }
    return false;
}

/// Every display bit of `bits` is shown (`on`) or hidden.
inline bool shows(const uRigant& mech, std::initializer_list<u32> bits, bool on) {
    for (u32 bit : bits) {
        if (mech.isPartsDisp(bit) != on)
            return false;
    }
    return true;
}

inline void setStage(u32 stage) { aVelderGame::mMissionStageNo = stage << 8; }

/// Layer 0's motion near its end.
inline void endLayer0(uRigant& mech) { mech.getMotion(0).mState |= uModel::Motion::StateEndNear; }

/// Runs action `action` of mode 0 from its first step for `frames` frames.
inline void run(uRigant& m, u8 action, u32 frames = 1) {
    m.mRno1 = 0;
    m.mRno2 = action;
    m.mRno3 = 0;
    for (u32 i = 0; i < frames; ++i)
        m.dispatchAction();
}

/// The shells of the shot line, taken off it.
inline std::vector<std::unique_ptr<cUnit>> takeShots() {
    std::vector<std::unique_ptr<cUnit>> shots;
    while (cUnit* unit = sUnit::spInstance->getLine(17).getTop()) {
        sUnit::spInstance->removeUnit(unit);
        shots.emplace_back(unit);
    }
    return shots;
}

/// Removes the units on the shell line; the blast records of the shells among them.
inline std::vector<const cShellA3Param*> takeShells() {
    std::vector<const cShellA3Param*> rows;
    while (cUnit* unit = sUnit::spInstance->getLine(17).getTop()) {
        if (auto* shell = zeCast<uShellEffectA3>(unit))
            rows.push_back(shell->getRow());
        sUnit::spInstance->removeUnit(unit);
        delete unit;
    }
    return rows;
}
