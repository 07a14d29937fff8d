/*
 * Checks which effects, footprints, sounds and splashes a character requests for its contacts,
 * motion events and water crossings. The test units override the family hooks to record what they
 * are told, while spawned effect units are taken off their unit line and started voices are read
 * from the sound system. A test first dresses a unit with a written model and motion, then sets
 * the stage, water, camera or network state, runs one update and compares what came out. Much of
 * that state is global, so tests put it back at their end, and the fixture takes its systems down
 * in a fixed order.
 */
#include "../CharacterWorldSupport.h"
#include "../SeRequestSupport.h"
#include "GameAreaSupport.h"
#include "ModelUnitTestSupport.h"
#include "SetDataBuilder.h"
#include "SoundBuilder.h"
#include "SoundSystemSupport.h"
#include "StagePack.h"
#include "ZeMemoryStream.h"
#include "aVelderGame.h"
#include "cHitParam.h"
#include "rEffectSetDataList.h"
#include "rSoundPackage.h"
#include "rSoundRequest.h"
#include "sSoundNVoice.h"
#include "sVelderEffect.h"
#include "sVelderSound.h"
#include "sVibMgr.h"
#include "uCtrlCamera.h"
#include "uVelderCamera.h"
#include "uVelderEffectUnits.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// With the unit at y = 20 the joints stand at 20, 30, 40 and 50, which the distances in the tests
// rely on.
constexpr u32 kEffectJointNum = 4;
constexpr u32 kEffectFloorAttr = 0x1000;  // met by the ground probes
// The unit line that footprints are counted on.
constexpr u32 kMarkLine = 18;
// The two foot kinds leave a footprint as well as the effect; the kind for a body on the ground
// has the effect alone.
constexpr u32 kFootLeft = 0x70000000;
constexpr u32 kFootRight = 0x70000001;
constexpr u32 kGroundHit = 0x70000002;
// The event is bit 3, and its parameter is likewise in slot 3 of the motion's sequence 1.
constexpr u32 kEventDown = 1u << 3;
constexpr u16 kDownParam = 0x0123;
constexpr u32 kDownId = 0x4000010;
constexpr u32 kContactId = 0x4000020;
constexpr u32 kEnterId = 0x4000001;
constexpr u32 kStayId = 0x4000002;
constexpr u32 kFallId = 0x4000003;
constexpr u32 kRiseId = 0x4000004;
// Spawned effect units are collected from this line, so anything else a test put on it would be
// removed as well.
constexpr u32 kModelEffectLine = 0;

/// Joints 0-3, each 10 above the one before.
ModelDesc joints() { return chainedJoints(kEffectJointNum, {0.0f, 10.0f, 0.0f}); }

/// One looping motion whose event table carries the down effect's parameter.
motion_file::EntryDesc downMotion() {
    // 30 frames that start again at frame 0, so the event table stays in force however long a test
    // runs.
    motion_file::EntryDesc motion;
    motion.mFrameNum = 30;
    motion.mLoopFrame = 0;
    motion.mSequence[0].mEntries = {{0, 30}};
    motion.mSequence[1].mEntries = {{0, 30}};
    motion.mSequence[1].mParam[3] = kDownParam;
    return motion;
}

/// A line trail element, enough for an effect unit to be ready.
std::string trailBlock() {
    effect_file::BlockDesc d;
    d.mType = 4;
    d.mBytes = {{ElementParam::kParticleMax, 8}};
    return effect_file::elementBlock(d);
}

/// A human that keeps the effects it was told of; the motion events are the test's.
class EffectHuman : public TestHuman {
public:
    struct Ground {
        u32 mKind;
        s32 mId;
        ZeVector3 mPoint;
    };
    struct Contact {
        u32 mKind;
        s32 mMaterial;
        bool mIsNoWater;
    };
    // Answers for sequence 1 alone, the one that carries the parameter. With mEvents at 0 the
    // human has no motion events.
    u32 getMotPrevSeqTri(u32 argument) const override { return argument == 1 ? mEvents : 0; }
    s32 getDownEffectId(u32 param) const override {
        // Records the parameter from a const getter, which is why the field is mutable.
        mDownParam = param;
        return kDownId;
    }
    u32 getDownEffectJoint(u32 /*param*/) const override { return 1; }
    void onGroundEffect(u32 kind, s32 id, const ZeVector3& point) override {
        mGround.push_back({kind, id, point});
    }
    // Kind 0 has an effect; -1 stands for none, so the other kinds show what happens without one.
    s32 getEffectId(u32 kind) const override { return kind == 0 ? s32(kContactId) : -1; }
    u32 getSplashEnterId0() const override { return kEnterId; }
    u32 getSplashStayId0() const override { return kStayId; }
    u32 getSplashFallId() const override { return kFallId; }
    u32 getSplashRiseId() const override { return kRiseId; }
    void onEffectRequested(u32 kind, const ZeVector3&, const ZeVector3&, s32 material) override {
        mContacts.push_back({kind, material, false});
    }
    // Both request hooks fill the same list, and the flag tells which of the two was called.
    void onEffectRequestedNoArea(u32 kind, const ZeVector3&, const ZeVector3&, s32 material) override {
        mContacts.push_back({kind, material, true});
    }
    void onFootContact(u32 kind) override { mFeet.push_back(kind); }

    u32 mEvents = 0;
    // Starts at a value the motion doesn't carry, so a getter that was never called can't pass for
    // kDownParam.
    mutable u32 mDownParam = ~0u;
    std::vector<Ground> mGround;
    std::vector<Contact> mContacts;
    std::vector<u32> mFeet;
};

/// A mech whose contact kind 0 has an effect, counting the contact effects it was told of.
class EffectMech : public TestMech {
public:
    s32 getEffectId(u32 kind) const override { return kind == 0 ? s32(kContactId) : -1; }
    void onEffectRequested(u32, const ZeVector3&, const ZeVector3&, s32 material) override {
        mContacts.push_back(material);
    }
    std::vector<s32> mContacts;
};

/// (request, number) of sound voices.
using Plays = std::vector<std::pair<const cResource*, s32>>;

/// A model unit on the shared device with the game's main object, its player slots and a floor of static
/// collision at height 0.
class CharacterEffectModelTest : public ModelUnitTest {
protected:
    void SetUp() override {
        ModelUnitTest::SetUp();
        // The main object brings its own resource system, which is pointed at the test's folder so
        // that files written by a test are found by their game paths.
        mpMain.reset(makeCharacterMain());
        mpMain->getResource()->setRootDirectory(mFolder.path().string().c_str());
        aVelderGame::mMissionStageNo = 0;
        sAreaManager::getInstance()->move();
        cPlayer::resetAll();
        SbcBuilder builder;
        builder.addPart();
        addFloor(builder, 0, 0, 5000, 0.0f, false, kEffectFloorAttr);
        mpMesh = std::make_unique<MeshRef>(loadMesh(builder));
        // The collision holds on to the mesh from here, so TearDown clears the lists before it
        // frees the mesh.
        EXPECT_NE(mpMain->getCollision()->addList(mpMesh->get(), 1, false), nullptr);
    }
    void TearDown() override {
        takeSpawned();  // before their owner goes
        // The voices are silenced before the sound requests they play are released further down.
        sVelderSound::spInstance->stopAllSe();
        sVelderSound::spInstance->move();
        // The units go while the main object and the physics world still stand. Left to the
        // members' own destruction, they would outlive both.
        mpHuman.reset();
        mpMech.reset();
        sHavok::spInstance->destroyWorld();
        mpStage.reset();  // the world read it in place
        aVelderGame::mMissionStageNo = 0;
        for (cResource* held : mHeld)
            mpMain->getResource()->release(held);
        // Swapping with an empty temporary frees the storage at once; clear would keep the
        // capacity until after the main object is gone.
        std::vector<cResource*>().swap(mHeld);  // its storage is on the main object's heaps
        std::string().swap(mTone);              // its storage is on the main object's heaps
        mpMain->getCollision()->clearLists();
        mpMesh.reset();
        mpRender->cleanup();
        mpMain.reset();
        // The main object's resource system is gone by now, so the fixture's own is put back
        // before the base class takes its things down.
        sResource::spInstance = mpResources;
        ModelUnitTest::TearDown();
        sApp::spMainWindow = nullptr;
    }

    /// Player slot 0's camera controller over `eye`, placed at `at`; null when the slot cannot be had.
    static uCtrlCamera* watchFrom(uVelderCamera& eye, const ZeVector3& at) {
        // The camera distance is measured from slot 0's camera, so the slot must be active and
        // hold the controller.
        cPlayer* slot = cPlayer::activate(0);
        if (!slot)
            return nullptr;
        auto* camera = new uCtrlCamera(0);
        sUnit::spInstance->addUnit(cPlayer::kCameraLine, camera);
        eye.mCameraPos = at;
        // The eye is the caller's local and is just pointed to, so stopWatching has to run before
        // it leaves its scope.
        camera->mpCam = &eye;
        slot->mpCtrlCam = camera;
        return camera;
    }
    /// Lets go of the camera `watchFrom` gave, before its eye goes.
    static void stopWatching(uCtrlCamera* camera) {
        // Clears the two pointers but leaves the controller on its unit line.
        camera->mpCam = nullptr;
        cPlayer::getSlot(0)->mpCtrlCam = nullptr;
    }

    EffectHuman& makeHuman(const char* name, const ZeVector3& position) {
        // The new human is built before the one it replaces is destroyed, so for a moment both
        // exist.
        mpHuman = std::make_unique<EffectHuman>();
        dress(*mpHuman, name, position);
        return *mpHuman;
    }
    /// A piloted mech of model `id` under enemy control.
    EffectMech& makeMech(const char* name, const ZeVector3& position, u8 id) {
        mpMech = std::make_unique<EffectMech>();
        dress(*mpMech, name, position);
        mpMech->mId = id;
        mpMech->mControlStatus = uCharacter::ControlEnemy;
        // Adds the pilot's bit and keeps the other status bits. Without a pilot a mech's feet
        // request nothing.
        mpMech->mStatus |= uCharacter::StatusAboard;
        return *mpMech;
    }
    /// The test model and its motion on `unit`, placed at `position`.
    void dress(uCharacter& unit, const char* name, const ZeVector3& position) {
        // The model and the motion share one name and differ in their extension, as the two loads
        // below expect.
        writeFile(name, "mod", buildModel(joints()));
        writeFile(name, "lmt", motion_file::buildLmt({downMotion()}));
        EXPECT_TRUE(unit.loadModel(name));
        EXPECT_TRUE(unit.loadMotion(name, 0));
        unit.setMotion(0, 0.0f, 0.0f, 1.0f, 0);
        unit.setState(cUnit::StateAlive);
        place(unit, position);
    }
    static void place(uCharacter& unit, const ZeVector3& position) {
        unit.setPos(position);
        // The same order as in any placement: position, local matrix, then the world matrices that
        // the probes and joint points read.
        unit.uCoord::updateLocalMatrix();
        unit.updateWorldMatrix();
    }
    /// The physics floor at y = 0 of 2000 square: its triangles towards +x, +z, -x and -z carry the
    /// materials in this order.
    void addPhysicsFloor(u32 east, u32 north, u32 west, u32 south) {
        mpStage = std::make_unique<PhysicsFloor>();
        ASSERT_NO_FATAL_FAILURE(mpStage->load(east, north, west, south));
    }
    /// "SoundN\se\<name>.srq" with requests 0 to count - 1 over one tone, loaded and held.
    rSoundRequest* writeSound(const std::string& name, u16 count) {
        const auto write = [this](const std::string& path, const char* extension, const std::string& bytes) {
            writeFile(path, extension, bytes);
        };
        // The tone's name and the held resources live in the fixture, so several request files can
        // be written in one test and TearDown releases them together.
        return writeSeRequests(mpMain->getResource(), write, mTone, mHeld, name, count);
    }
    /// The voices the sound system started since the last call, sorted; then silence.
    static Plays takeSounds() { return takeSeVoices(); }
    // A running total, so tests compare it before and after a request.
    static u32 marks() { return sUnit::spInstance->getLine(kMarkLine).getUnitNum(); }
    /// The effect file of each id written with the effect builder and loaded, so requests spawn units.
    void loadEffects(std::initializer_list<u32> ids) {
        for (u32 id : ids) {
            const char* path = sVelderEffect::getFilePath(id);
            ASSERT_NE(path, nullptr) << std::hex << id;
            effect_file::ListDesc desc;
            desc.mSets.push_back({trailBlock(), -1, -1, {}});
            writeFile(path, "esl", effect_file::buildSetDataList(desc));
            // Loaded ahead and held, so that a request during the test finds its file ready and
            // can spawn at once.
            cResource* loaded = mpMain->getResource()->getResource(&rEffectSetDataList::sClassRecord, path,
                                                                   sResource::RequestLoad);
            ASSERT_NE(loaded, nullptr) << path;
            mHeld.push_back(loaded);
        }
    }
    struct Spawned {
        std::string mFile;
        s32 mMaterial;
        ZeVector3 mPos;
    };
    /// The effect units spawned since the last call, taken off the effect line.
    static std::vector<Spawned> takeSpawned() {
        std::vector<Spawned> spawned;
        // Takes the top unit until the line is empty. Each unit leaves the line before it is
        // deleted, so the line doesn't keep a dead pointer.
        while (cUnit* unit = sUnit::spInstance->getLine(kModelEffectLine).getTop()) {
            // Units of other classes are removed too but not listed.
            if (auto* edit = zeCast<uVelderEffectEdit>(unit))
                spawned.push_back({edit->getUnitName(), edit->mMaterialNo, edit->getPos()});
            sUnit::spInstance->removeUnit(unit);
            delete unit;
        }
        return spawned;
    }
    static std::string fileOf(u32 id) {
        const std::string path = sVelderEffect::getFilePath(id);
        // The part after the last backslash, which is what an effect unit has as its name. Without
        // a backslash rfind gives npos, and adding 1 wraps to 0, so the whole path is kept.
        return path.substr(path.rfind('\\') + 1);
    }

    std::unique_ptr<CharacterMain> mpMain;
    std::unique_ptr<MeshRef> mpMesh;
    std::unique_ptr<EffectHuman> mpHuman;
    std::unique_ptr<EffectMech> mpMech;
    std::unique_ptr<PhysicsFloor> mpStage;
    std::vector<cResource*> mHeld;
    std::string mTone;
};

TEST_F(CharacterEffectModelTest, groundEffectsAndFootprintsOnlyForTheirKindsAndMappedJoints) {
    // Joint 1 stands 30 above the floor, well within the range of 70 used for the cases.
    EffectHuman& human = makeHuman("chara\\b4ground", {0.0f, 20.0f, 0.0f});
    const struct {
        const char* mpName;
        u32 mKind;
        s32 mId;
        u32 mJoint;
        bool mIsRequested;
        u32 mMarks;
    } cases[] = {
        {"id -1", kFootLeft, -1, 1, false, 0},
        {"an unmapped joint", kFootLeft, 5, 200, false, 0},
        {"joint 255", kFootLeft, 5, 255, false, 0},
        {"joint 256", kFootLeft, 5, 256, false, 0},
        {"the left foot", kFootLeft, 5, 1, true, 1},
        {"the right foot", kFootRight, 5, 1, true, 1},
        {"a body on the ground", kGroundHit, 5, 1, true, 0},
        {"another kind", 7, 5, 1, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        human.mGround.clear();
        // Footprints of earlier cases stay on the line, so just the difference counts.
        const u32 before = marks();
        human.requestGroundEffect(c.mKind, c.mId, c.mJoint, 70.0f);
        EXPECT_EQ(marks() - before, c.mMarks);
        // Stops the test on a wrong count, since the checks below read the first entry.
        ASSERT_EQ(human.mGround.size(), c.mIsRequested ? 1u : 0u);
        if (!c.mIsRequested)
            continue;
        EXPECT_EQ(human.mGround[0].mKind, c.mKind);
        EXPECT_EQ(human.mGround[0].mId, c.mId);
        EXPECT_NEAR(human.mGround[0].mPoint.y, 0.0f, 0.01f) << "on the floor under the joint";
    }
    // The range reaches down by the y scale: joint 3 stands 50 above the floor.
    human.mGround.clear();
    // 50 down to the floor is more than 40, so nothing is found. With a y scale of 2 the same 40
    // reaches 80 and the floor is met.
    human.requestGroundEffect(kGroundHit, 5, 3, 40.0f);
    EXPECT_TRUE(human.mGround.empty());
    human.setScale(1.0f, 2.0f, 1.0f, 1.0f);
    human.requestGroundEffect(kGroundHit, 5, 3, 40.0f);
    EXPECT_EQ(human.mGround.size(), 1u);
}

TEST_F(CharacterEffectModelTest, theDownEffectFiresOnItsEventWithTheMotionsParameterAndNoFootprint) {
    EffectHuman& human = makeHuman("chara\\b4down", {0.0f, 20.0f, 0.0f});
    human.downEffect();
    EXPECT_TRUE(human.mGround.empty()) << "no event";
    // The motion carries the parameter all along; it is the event bit that makes the effect fire.
    human.mEvents = kEventDown;
    const u32 before = marks();
    human.downEffect();
    ASSERT_EQ(human.mGround.size(), 1u);
    EXPECT_EQ(human.mDownParam, kDownParam);
    EXPECT_EQ(human.mGround[0].mKind, kGroundHit);
    EXPECT_EQ(human.mGround[0].mId, 0x4000010);
    EXPECT_EQ(marks(), before) << "never a footprint";
    // With this status set the event is still there but brings no second effect, so the count
    // stays at 1.
    human.mStatus |= uCharacter::StatusMechDied;
    human.downEffect();
    EXPECT_EQ(human.mGround.size(), 1u);
}

TEST_F(CharacterEffectModelTest, footContactsRequestTheirEffectsNearTheLocalCameraOnly) {
    EffectHuman& human = makeHuman("chara\\b4feet", {0.0f, 5.0f, 0.0f});
    uVelderCamera eye;
    // The human is near the origin, so the camera is just over 2500 away here and just under it at
    // 2499.
    uCtrlCamera* camera = watchFrom(eye, ZeVector3(0.0f, 0.0f, 2501.0f));
    ASSERT_NE(camera, nullptr);

    // A foot contact is made of two things, the grounded mark on the joint and a queued contact of
    // that kind. Kind 200 has no joint, so just its contact is queued.
    const auto touch = [&human](u32 kind, u32 flags) {
        if (uModel::Joint* joint = human.getJoint(kind))
            joint->mAttr |= uModel::Joint::AttrGrounded;
        human.addContact(s32(kind), flags);
    };
    touch(0, 0);
    human.updateFootContacts();
    EXPECT_TRUE(human.mContacts.empty()) << "beyond 2500 from the camera";
    EXPECT_TRUE(human.mFeet.empty());
    // Contacts beyond the range are dropped and not kept for a later frame.
    EXPECT_EQ(human.mContactNum, 0u);

    eye.mCameraPos = ZeVector3(0.0f, 0.0f, 2499.0f);
    touch(0, 0);
    touch(1, 0);    // a kind without an effect id
    touch(200, 0);  // no such joint
    human.updateFootContacts();
    ASSERT_EQ(human.mContacts.size(), 1u);
    EXPECT_EQ(human.mContacts[0].mKind, 0u);
    EXPECT_FALSE(human.mContacts[0].mIsNoWater);
    // Kind 1 has no effect but still reaches the foot hook; kind 200, without a joint, reaches
    // neither.
    EXPECT_EQ(human.mFeet, (std::vector<u32>{0, 1})) << "the family hook of each new touch";

    // A continuing touch: the effect without the water rule; the camera factor widens the range.
    human.mContacts.clear();
    // A factor of 2 widens the range to 5000, so a camera 4000 away is close enough.
    camera->mDistanceFactor = 2.0f;
    eye.mCameraPos = ZeVector3(0.0f, 0.0f, 4000.0f);
    touch(0, uCharacter::Contact::kTouch);
    human.updateFootContacts();
    ASSERT_EQ(human.mContacts.size(), 1u);
    EXPECT_TRUE(human.mContacts[0].mIsNoWater);
    EXPECT_EQ(human.mContacts[0].mMaterial, 0);

    // Not in jump states 2, 4 and 5.
    for (u8 jump : {2, 4, 5}) {
        SCOPED_TRACE(int(jump));
        human.mContacts.clear();
        // The camera is still in range and the contact is the same, so the jump state alone keeps
        // the effect back.
        human.mJump.mRno = jump;
        touch(0, 0);
        human.updateFootContacts();
        EXPECT_TRUE(human.mContacts.empty());
    }
    // The eye is a local of this test and the controller outlives it.
    stopWatching(camera);
}

TEST_F(CharacterEffectModelTest, theHitVolumeStepRunsTheFootContactsOfALiveDrawnUnitOnly) {
    EffectHuman& human = makeHuman("chara\\b4feetdrawn", {0.0f, 5.0f, 0.0f});
    uVelderCamera eye;
    uCtrlCamera* camera = watchFrom(eye, ZeVector3(0.0f, 0.0f, 100.0f));
    ASSERT_NE(camera, nullptr);

    const struct {
        const char* mpWhat;
        u32 mState;
        bool mIsTrans;
        bool mIsDrawEnable;
        bool mIsRun;
    } kCases[] = {
        {"alive and drawn", cUnit::StateAlive, true, true, true},
        {"not drawn", cUnit::StateAlive, false, true, false},
        {"draw disabled", cUnit::StateAlive, true, false, false},
        {"kill requested", cUnit::StateKillRequested, true, true, false},
    };
    // The foot contacts run when the unit is alive, transparent to no test flag and enabled for
    // drawing; each later row breaks one condition of the first.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpWhat);
        human.setState(c.mState);
        human.setTrans(c.mIsTrans);
        human.setDrawEnable(c.mIsDrawEnable);
        human.mContacts.clear();
        human.mFeet.clear();
        if (uModel::Joint* joint = human.getJoint(0))
            joint->mAttr |= uModel::Joint::AttrGrounded;
        // A case in which the step didn't run may leave its contact queued, which would count in
        // the next one.
        human.clearContacts();
        human.addContact(0, 0);
        human.updateHitVolumes();
        EXPECT_EQ(human.mContacts.size(), c.mIsRun ? 1u : 0u);
        EXPECT_EQ(human.mFeet.size(), c.mIsRun ? 1u : 0u);
    }
    human.setState(cUnit::StateAlive);
    stopWatching(camera);
}

TEST_F(CharacterEffectModelTest, waterProbesEnterStayAndLeaveOnlineAndWadingTakesItsTime) {
    ASSERT_TRUE(enterGameArea(*sAreaManager::getInstance()));
    setStageWater(true, 15.0f);
    EffectHuman& human = makeHuman("chara\\b4water", {});
    // The first probe spans joints 0 and 3, from y = 0 to 30, so a surface at 15 crosses it
    // halfway.
    const uCharacter::WaterProbe probes[] = {{0, 0, 3, {}, {}}, {1, 0, 200, {}, {}}};  // the second unmapped
    // The second argument is a size in bytes, from which the number of probes is taken: two
    // entries here.
    human.setWaterProbes(probes, sizeof(probes));
    ASSERT_EQ(human.mWaterProbeNum, 2u);

    human.updateWaterEffects();
    EXPECT_EQ(human.mIsWaterProbeIn[0], 0) << "offline: nothing";

    sNetwork::spInstance->mNetFlags = sNetwork::NetFlagOnline;
    // In still water: the enter frame, then the timer runs past 6 and starts again at the stay effect.
    std::vector<f32> timers;
    // Frame 0 enters with the timer at 0, frames 1 to 6 count it up to 6, frame 7 starts again at
    // 0 with the stay effect and frame 8 counts 1.
    for (u32 frame = 0; frame < 9; ++frame) {
        human.updateWaterEffects();
        timers.push_back(human.mWaterProbeTimer[0]);
    }
    EXPECT_EQ(human.mIsWaterProbeIn[0], 1);
    EXPECT_EQ(timers, (std::vector<f32>{0, 1, 2, 3, 4, 5, 6, 0, 1}));
    EXPECT_NEAR(human.mWaterProbeCross[0].y, 15.0f, 1e-4f);
    EXPECT_EQ(human.mIsWaterProbeIn[1], 0) << "an unmapped joint is skipped";

    // A crossing moved by 10 is a new entry: the timer stands.
    human.setPos({10.0f, 0.0f, 0.0f});
    human.uCoord::updateLocalMatrix();
    human.updateWorldMatrix();
    // The timer was at 1 after the last frame. A plain stay would make it 2 and a probe taken out
    // would make it 0, so 1 shows that it stood still.
    human.updateWaterEffects();
    EXPECT_EQ(human.mWaterProbeTimer[0], 1.0f);
    EXPECT_NEAR(human.mWaterProbeCross[0].x, 10.0f, 1e-4f);

    // Out of the water the probe is out and its timer 0.
    setStageWater(true, -5.0f);
    // The surface at -5 is below both joints, so the probe no longer crosses it.
    human.updateWaterEffects();
    EXPECT_EQ(human.mIsWaterProbeIn[0], 0);
    EXPECT_EQ(human.mWaterProbeTimer[0], 0.0f);

    // Wading: 250 above the position under water, every 40 frames, with the wading sound.
    const rSoundRequest* wade = writeSound("EF\\EF_WATER\\EF_WATER", 20);
    // The human stands at 0, so the point 250 above is under a surface at 300 but clear of one at
    // 200, which is tried further down.
    setStageWater(true, 300.0f);
    human.mWadeTimer = 0.0f;
    for (u32 frame = 0; frame < 39; ++frame)
        human.updateWaterEffects();
    EXPECT_EQ(human.mWadeTimer, 39.0f);
    EXPECT_TRUE(takeSounds().empty());
    // The 40th frame completes the count: the timer returns to 0 and the sound plays in that same
    // frame.
    human.updateWaterEffects();
    EXPECT_EQ(human.mWadeTimer, 0.0f);
    EXPECT_EQ(takeSounds(), (Plays{{wade, 9}}));
    setStageWater(true, 200.0f);
    human.updateWaterEffects();
    EXPECT_EQ(human.mWadeTimer, 0.0f) << "not deep enough";

    // Aboard a mech a human makes no water effects.
    human.mStatus |= uCharacter::StatusAboard;
    setStageWater(true, 300.0f);
    human.updateWaterEffects();
    EXPECT_EQ(human.mWadeTimer, 0.0f);

    // A piloted mech wades with 600 above it under water, every 60 frames, with its own sound.
    EffectMech& mech = makeMech("chara\\b4wade", {}, 7);
    // The point 600 above the mech is clear of a surface at 500 and under one at 700.
    setStageWater(true, 500.0f);
    mech.updateWaterEffects();
    EXPECT_EQ(mech.mWadeTimer, 0.0f) << "not deep enough";
    setStageWater(true, 700.0f);
    for (u32 frame = 0; frame < 59; ++frame)
        mech.updateWaterEffects();
    EXPECT_EQ(mech.mWadeTimer, 59.0f);
    // Empties the list of voices, so what is read next was started by the 60th frame.
    takeSounds();
    mech.updateWaterEffects();
    EXPECT_EQ(mech.mWadeTimer, 0.0f);
    EXPECT_EQ(takeSounds(), (Plays{{wade, 19}}));
    // Water and network flags are global and would otherwise carry over into the next test.
    setStageWater(false);
    sNetwork::spInstance->mNetFlags = 0;
}

TEST_F(CharacterEffectModelTest, waterEffectsFarFromTheCameraRunOnlyWhenTheCharacterLiftsTheLimit) {
    ASSERT_TRUE(enterGameArea(*sAreaManager::getInstance()));
    setStageWater(true, 15.0f);
    EffectHuman& human = makeHuman("chara\\b4waterfar", {});
    const uCharacter::WaterProbe probes[] = {{0, 0, 3, {}, {}}};
    human.setWaterProbes(probes, sizeof(probes));
    uVelderCamera eye;
    uCtrlCamera* camera = watchFrom(eye, ZeVector3(0.0f, 0.0f, 2501.0f));
    ASSERT_NE(camera, nullptr);
    sNetwork::spInstance->mNetFlags = sNetwork::NetFlagOnline;

    human.updateWaterEffects();
    EXPECT_EQ(human.mIsWaterProbeIn[0], 0) << "beyond 2500 from the camera";
    // Nothing else changes between the two updates, so it is this flag that lets the probe enter
    // from 2501 away.
    human.mUCharFlag1 |= uCharacter::Flag1WaterNoLimit;
    human.updateWaterEffects();
    EXPECT_EQ(human.mIsWaterProbeIn[0], 1) << "without the distance limit";

    sNetwork::spInstance->mNetFlags = 0;
    setStageWater(false);
    stopWatching(camera);
}

TEST_F(CharacterEffectModelTest, contactEffectsUnderWaterTakeMaterial33) {
    ASSERT_TRUE(enterGameArea(*sAreaManager::getInstance()));
    EffectHuman& human = makeHuman("chara\\b4contact", {});
    const ZeVector3 up(0.0f, 1.0f, 0.0f);
    // On dry ground the material given by the caller, 7, is passed on as it is.
    human.requestContactEffect(0, ZeVector3(), up, 7);
    human.requestContactEffect(1, ZeVector3(), up, 7);  // no effect id: nothing
    setStageWater(true, 50.0f);
    human.requestContactEffect(0, ZeVector3(), up, 7);
    // Neither the water's 33 nor the 7 of the other requests: this form takes no material and
    // reports 0, even below the surface.
    human.requestContactEffectNoWater(0, ZeVector3(), up);
    setStageWater(false);
    ASSERT_EQ(human.mContacts.size(), 3u);
    EXPECT_EQ(human.mContacts[0].mMaterial, 7);
    EXPECT_EQ(human.mContacts[1].mMaterial, 33);
    EXPECT_EQ(human.mContacts[2].mMaterial, 0);
    EXPECT_TRUE(human.mContacts[2].mIsNoWater);
}

TEST_F(CharacterEffectModelTest, aHumanDropsItsFirstHandsWeaponAtJointPointThree) {
    EffectHuman& human = makeHuman("chara\\b4drop", {100.0f, 0.0f, 0.0f});
    TestWeapon* weapon = new TestWeapon;
    sUnit::spInstance->addUnit(13, weapon);
    human.equipWeapon(weapon, 0);
    human.releaseWeapon(0, false);
    // The human is at x = 100 and joint 3 is 30 above it, which gives (100, 30, 0).
    EXPECT_TRUE(nearVec(weapon->getPos(), ZeVector3(100.0f, 30.0f, 0.0f), 1e-3f));
    human.equipWeapon(weapon, 1);
    human.releaseWeapon(1, false);
    // Compared with no tolerance: without a mapped joint the weapon takes the human's own
    // position.
    EXPECT_TRUE(nearVec(weapon->getPos(), human.getPos(), 0.0f)) << "joint point 6 is not mapped";
}

TEST_F(CharacterEffectModelTest, groundAndContactEffectsSpawnWithTheMaterialOfTheirSurface) {
    ASSERT_TRUE(enterGameArea(*sAreaManager::getInstance()));
    loadEffects({kContactId, kDownId});
    EffectHuman& human = makeHuman("chara\\b4material", {0.0f, 20.0f, 0.0f});
    const ZeVector3 up(0.0f, 1.0f, 0.0f);
    const s32 water = sVelderEffect::groundMaterialFull(33, false);
    const s32 dry = sVelderEffect::groundMaterialFull(7, false);
    // If both surfaces gave the same effect material, the cases below couldn't tell them apart.
    ASSERT_NE(water, dry);
    const struct {
        const char* mpName;
        bool mHasWater;
        f32 mLevel;
        std::function<void()> mRequest;
        u32 mId;
        s32 mMaterial;
    } cases[] = {
        {"a contact on dry ground", false, 0.0f, [&] { human.requestContactEffect(0, {}, up, 7); },
         kContactId, dry},
        {"a contact under water", true, 50.0f, [&] { human.requestContactEffect(0, {}, up, 7); }, kContactId,
         water},
        {"a contact without the water rule", true, 50.0f,
         [&] { human.requestContactEffectNoWater(0, {}, up); }, kContactId,
         sVelderEffect::groundMaterialFull(0, false)},
        {"a ground effect deep under water", true, 1000.0f,
         [&] { human.requestGroundEffect(kGroundHit, s32(kDownId), 1, 70.0f); }, kDownId, water},
    };
    // Taking the spawned units in each round also empties the line, so every case has to spawn
    // exactly one of its own.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        setStageWater(c.mHasWater, c.mLevel);
        c.mRequest();
        const std::vector<Spawned> spawned = takeSpawned();
        ASSERT_EQ(spawned.size(), 1u);
        EXPECT_EQ(spawned[0].mFile, fileOf(c.mId));
        EXPECT_EQ(spawned[0].mMaterial, c.mMaterial);
    }
    // Id -1 spawns nothing, even deep under water.
    human.requestGroundEffect(kFootLeft, -1, 1, 70.0f);
    EXPECT_TRUE(takeSpawned().empty());
    // Over a floor without a physics body the ground has no attribute: the effect spawns nothing, and
    // the family still hears of the ground point.
    setStageWater(false);
    human.mGround.clear();
    human.requestGroundEffect(kGroundHit, s32(kDownId), 1, 70.0f);
    EXPECT_TRUE(takeSpawned().empty());
    EXPECT_EQ(human.mGround.size(), 1u);
}

TEST_F(CharacterEffectModelTest, waterSplashesSpawnForEntersStaysAndVerticalCrossingsOnly) {
    ASSERT_TRUE(enterGameArea(*sAreaManager::getInstance()));
    loadEffects({kEnterId, kStayId, kFallId, kRiseId});
    setStageWater(true, 15.0f);
    sNetwork::spInstance->mNetFlags = sNetwork::NetFlagOnline;
    EffectHuman& human = makeHuman("chara\\b4splash", {});
    // The same old and new position means no movement through the surface, so the splashes below
    // come from the probe alone.
    human.mOldPos = human.getPos();
    const uCharacter::WaterProbe probes[] = {{0, 0, 3, {}, {}}};
    human.setWaterProbes(probes, sizeof(probes));
    const auto files = [] {
        std::vector<std::string> names;
        for (const Spawned& s : takeSpawned())
            names.push_back(s.mFile);
        return names;
    };
    std::vector<std::vector<std::string>> frames;
    // Eight frames take in one full round of the timer: the enter splash in the first, six quiet
    // frames, then the stay splash.
    for (u32 frame = 0; frame < 8; ++frame) {
        human.updateWaterEffects();
        frames.push_back(files());
    }
    const std::vector<std::string> none;
    EXPECT_EQ(frames, (std::vector<std::vector<std::string>>{
                          {fileOf(kEnterId)}, none, none, none, none, none, none, {fileOf(kStayId)}}));

    const struct {
        const char* mpName;
        ZeVector3 mFrom;
        ZeVector3 mTo;
        std::vector<std::string> mSplashes;
    } moves[] = {
        {"sideways along the surface", {0.0f, 15.0f, 0.0f}, {300.0f, 15.0f, 0.0f}, {}},
        {"sideways and slightly down through it", {0.0f, 20.0f, 0.0f}, {300.0f, 10.0f, 0.0f}, {}},
        {"falling through it", {0.0f, 100.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {fileOf(kFallId)}},
        {"rising through it", {0.0f, -100.0f, 0.0f}, {0.0f, 30.0f, 0.0f}, {fileOf(kRiseId)}},
    };
    // A size of 0 takes the probes away, which leaves the unit's own movement as the source of
    // splashes.
    human.setWaterProbes(probes, 0);
    for (const auto& m : moves) {
        SCOPED_TRACE(m.mpName);
        // The crossing is judged between the old position and the new one, so both are set by hand
        // for each move.
        human.mOldPos = m.mFrom;
        human.setPos(m.mTo);
        human.updateWaterEffects();
        EXPECT_EQ(files(), m.mSplashes);
    }
    setStageWater(false);
    sNetwork::spInstance->mNetFlags = 0;
}

TEST_F(CharacterEffectModelTest, jointEffectsSpawnAtTheJointOrTheBodyWithTheirOffset) {
    constexpr u32 kJointEffectId = 72;
    loadEffects({kJointEffectId});
    EffectHuman& human = makeHuman("chara\\b4joint", {0.0f, 20.0f, 0.0f});
    const ZeVector3 offset(0.0f, 0.0f, 5.0f);
    const struct {
        const char* mpName;
        u32 mJoint;
        const ZeVector3* mpOffset;
        ZeVector3 mAt;
    } cases[] = {
        {"joint 2", 2, nullptr, {0.0f, 40.0f, 0.0f}},
        {"joint 2 with an offset", 2, &offset, {0.0f, 40.0f, 5.0f}},
        {"joint 255: the body", 255, &offset, {0.0f, 20.0f, 5.0f}},
        {"an unmapped joint: the body", 200, nullptr, {0.0f, 20.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        ZeVector3 out;
        const ZeVector3 at =
            human.requestJointEffect(&out, kJointEffectId, c.mJoint, 0, 0, {1.0f, 0.0f, 0.0f}, c.mpOffset);
        // The point comes back both as the return value and through the pointer, and the two must
        // agree.
        EXPECT_TRUE(nearVec(at, c.mAt, 1e-3f));
        EXPECT_TRUE(nearVec(out, c.mAt, 1e-3f));
        const std::vector<Spawned> spawned = takeSpawned();
        ASSERT_EQ(spawned.size(), 1u);
        EXPECT_EQ(spawned[0].mFile, fileOf(kJointEffectId));
    }
}

TEST_F(CharacterEffectModelTest, aMechLandingOnLavaRequestsTheMagmaEffectAndSoundAndOtherwiseItsFootstep) {
    constexpr u32 kMagmaLarge = 0x4000168;
    constexpr u32 kMagmaSmall = 0x4000164;
    constexpr u32 kLavaStage = 0x402;
    loadEffects({kMagmaLarge, kMagmaSmall, kContactId});
    // Lava towards +x, ground of material 5 towards +z.
    addPhysicsFloor(19, 5, 0, 0);
    const rSoundRequest* magma = writeSound("MT\\MT_MAGMA\\MT_MAGMA", 26);
    rSoundRequest* steps = writeSound("TBL\\STEPS", 22);
    // Ties the footstep requests to material 5, so a step on the ground plays from them.
    sVelderSound::spInstance->registerSeTable0(5, steps);
    const auto touch = [](uCharacter& unit) {
        unit.getJoint(0)->mAttr |= uModel::Joint::AttrGrounded;
        unit.addContact(0, 0);
    };
    const struct {
        const char* mpName;
        u8 mId;
        u32 mStage;
        ZeVector3 mPos;
        bool mIsPadStopped;
        std::vector<std::string> mFiles;
        s32 mMaterial;
        Plays mPlays;
        size_t mContacts;
    } cases[] = {
        {"model 19 on the lava",
         19,
         kLavaStage,
         {500.0f, 0.0f, 100.0f},
         false,
         {fileOf(kMagmaLarge)},
         19,
         {{magma, 25}},
         0},
        {"model 7 on the lava",
         7,
         kLavaStage,
         {500.0f, 0.0f, 100.0f},
         false,
         {fileOf(kMagmaSmall)},
         19,
         {{magma, 25}},
         0},
        {"on the ground",
         19,
         kLavaStage,
         {100.0f, 0.0f, 500.0f},
         false,
         {fileOf(kContactId)},
         5,
         {{steps, 21}},
         1},
        {"on the ground with the pad stopped",
         19,
         kLavaStage,
         {100.0f, 0.0f, 500.0f},
         true,
         {fileOf(kContactId)},
         5,
         {},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        // The stage sits above the low 8 bits: 0x402 becomes 0x40200.
        aVelderGame::mMissionStageNo = c.mStage << 8;
        EffectMech& mech = makeMech("chara\\b4magma", c.mPos, c.mId);
        // Stopping the pad silences the footstep in the last case but leaves its contact effect.
        sVibMgr::spInstance->mIsStopVibPad = c.mIsPadStopped;
        touch(mech);
        mech.updateFootContacts();
        // Put back straight after the update, before a failed check can end the test and leave it
        // set for others.
        sVibMgr::spInstance->mIsStopVibPad = false;
        const std::vector<Spawned> spawned = takeSpawned();
        std::vector<std::string> files;
        for (const Spawned& s : spawned)
            files.push_back(s.mFile);
        EXPECT_EQ(files, c.mFiles);
        ASSERT_EQ(spawned.size(), 1u);
        EXPECT_EQ(spawned[0].mMaterial, sVelderEffect::groundMaterialFull(u32(c.mMaterial), false));
        // No contact heard means the mech was on the lava, where the effect is placed above the
        // mech and not at a ground point.
        if (c.mContacts == 0) {
            EXPECT_TRUE(nearVec(spawned[0].mPos, c.mPos + ZeVector3(0.0f, 200.0f, 0.0f), 1e-3f))
                << "200 above the mech";
        }
        EXPECT_EQ(takeSounds(), c.mPlays);
        EXPECT_EQ(mech.mContacts.size(), c.mContacts) << "no ground probe on the lava";
    }
    // Without a pilot a mech's feet request nothing.
    EffectMech& empty = makeMech("chara\\b4magma", {500.0f, 0.0f, 100.0f}, 19);
    // The lava stage of the last case is still set and the position is the one on the lava, so the
    // missing pilot is the single difference.
    empty.mStatus &= ~uCharacter::StatusAboard;
    touch(empty);
    empty.updateFootContacts();
    EXPECT_TRUE(takeSpawned().empty());
    EXPECT_TRUE(takeSounds().empty());
}

TEST_F(CharacterEffectModelTest, aStruckWeaponSparksAtTheAttackAndItsHolderHearsTheClash) {
    constexpr u32 kSparkHeavy = 0x3000048;
    constexpr u32 kSparkLight = 0x3000042;
    loadEffects({kSparkHeavy, kSparkLight});
    const rSoundRequest* clash = writeSound("HM_COMMON\\HM_COMMON_00\\HM_COMMON_00", 12);
    EffectHuman& holder = makeHuman("chara\\b4clash", {0.0f, 20.0f, 0.0f});
    TestFighter striker;
    ASSERT_TRUE(striker.mHit.init(&striker, 1, false));
    cHitTree::Node* attack = striker.mHit.addNode(cHitTree::Node::TypeContact, 0);
    ASSERT_NE(attack, nullptr);
    cAtckParam* record = attack->getAtckParam();
    // Sets bit 32 of the attribute; the 64-bit one is needed because shifting a 32-bit value that
    // far is undefined.
    record->mParam.Attribute = u64(1) << 32;
    record->mPos = ZeVector3(30.0f, 40.0f, 50.0f);
    TestWeapon weapon;
    cWeaponParam heavy{};
    heavy.Status = cWeaponParam::StatusLarge;
    weapon.setParent(&holder, -1);
    const struct {
        const cWeaponParam* mpParam;
        u32 mSpark;
        // The large weapon gives the heavy spark and sound 11; the weapon's own parameter gives
        // the light spark and sound 10.
        s32 mSound;
    } cases[] = {{&heavy, kSparkHeavy, 11}, {&weapon.mParam, kSparkLight, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mSound);
        // Just the pointer changes between the cases, so the same weapon, holder and attack serve
        // both.
        weapon.mpParam = c.mpParam;
        striker.onAttackContact(attack, nullptr, &weapon);
        const std::vector<Spawned> spawned = takeSpawned();
        ASSERT_EQ(spawned.size(), 1u);
        EXPECT_EQ(spawned[0].mFile, fileOf(c.mSpark));
        EXPECT_TRUE(nearVec(spawned[0].mPos, record->mPos, 1e-3f)) << "at the attack record";
        EXPECT_EQ(takeSounds(), (Plays{{clash, c.mSound}}));
    }
    // A weapon nobody holds: no spark, no sound.
    weapon.setParent(nullptr, -1);
    striker.onAttackContact(attack, nullptr, &weapon);
    EXPECT_TRUE(takeSpawned().empty());
    EXPECT_TRUE(takeSounds().empty());
}

}  // namespace
