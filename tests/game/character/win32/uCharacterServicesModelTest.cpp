#include "../FighterTestSupport.h"
#include "ModelUnitTestSupport.h"
#include "cHitParam.h"
#include "cHitUniqueID.h"
#include "cMaterial.h"
#include "cPlayer.h"
#include "rHavokConstraintLayout.h"
#include "rHavokLinkCollisionLayout.h"
#include "rHavokVertexLayout.h"
#include "sAreaManager.h"
#include "sVelderMain.h"
#include "uCtrlCamera.h"
#include "uCtrlPlayer.h"
#include "uVelderCamera.h"

#include <vector>

namespace {

constexpr u32 kServicesJointNum = 4;
constexpr u32 kHit2 = 1u << 10;
constexpr u32 kHit3 = 1u << 11;
constexpr u32 kHit4 = 1u << 12;
constexpr u32 kHit5 = 1u << 13;
constexpr u32 kHit6 = 1u << 14;

/// Joints numbered `first` up, each 10 above the one before; number 0 is mapped only when `first` is 0.
ModelDesc servicesJoints(u8 first) {
    ModelDesc d;
    for (u32 j = 0; j < kServicesJointNum; ++j) {
        const ZeVector3 offset = j == 0 ? ZeVector3() : ZeVector3(0.0f, 10.0f, 0.0f);
        d.mJoints.push_back(modelJoint(u8(first + j), j == 0 ? 0xFF : u8(j - 1), 0xFF, offset, 1.0f, 1.0f));
        ZeMatrix local = ZeMatrix::identity();
        local.setRow(3, offset, 1.0f);
        d.mLocal.push_back(local);
        d.mInverse.push_back(ZeMatrix::identity());
        d.mJointMap[first + j] = u8(j);
    }
    addPaletteAndPrimitive(d, 0x1234ABCD);
    return d;
}

/// One looping motion of 30 frames whose first sequence table raises HIT2 and HIT4 over frames 5-15, HIT3
/// over 8-12, HIT5 and HIT6 over 8-9.
motion_file::EntryDesc seqHitMotion() {
    motion_file::EntryDesc motion;
    motion.mFrameNum = 30;
    motion.mLoopFrame = 0;
    motion_file::SequenceDesc& table = motion.mSequence[0];
    table.mEntries = {{0, 5},
                      {kHit2 | kHit4, 3},
                      {kHit2 | kHit3 | kHit4 | kHit5 | kHit6, 2},
                      {kHit2 | kHit3 | kHit4, 3},
                      {kHit2 | kHit4, 3},
                      {0, 14}};
    table.mParam[10] = 0x0201;  // HIT2: hit node 2, attack record 1
    table.mParam[11] = 0x01FF;  // HIT3: push-apart node 1
    table.mParam[12] = 0x0300;  // HIT4: hit node 3, attack record 0
    table.mParam[13] = 0x0009;  // HIT5: hit node 0, attack record 9 past the list
    table.mParam[14] = 0x0900;  // HIT6: hit node 9 past the hit member
    return motion;
}

/// A fighter whose sequence filter can drop one node and attack pair, and which keeps its part-display
/// calls.
class SeqFighter : public TestFighter {
public:
    struct PartCall {
        u32 mPart, mParam;
        bool mIsOn, mIsNew;
        u32 mId;
    };
    bool filterSeqHit(u32 code) const override { return code == mFiltered; }
    void updatePartDisp(u32 part, u32 param, bool isOn, bool isNew, u32 id) override {
        mPartCalls.push_back({part, param, isOn, isNew, id});
    }
    u32 mFiltered = ~0u;
    std::vector<PartCall> mPartCalls;
};

/// A model unit on the shared device with the game's main object beside it. The model tests' shader
/// system and the resource system it reads come before the main object, so that what the renderer keeps
/// of them lies outside the main object's heaps; the main object's resource system reads the same data
/// folder and loads the fighter's files.
class CharacterModelWorldTest : public ModelUnitTest {
protected:
    void SetUp() override {
        ModelUnitTest::SetUp();
        mpMain.reset(makeCharacterMain());
        mpMain->getResource()->setRootDirectory(mFolder.path().string().c_str());
        aVelderGame::mMissionStageNo = 0;
    }
    void TearDown() override {
        // The units and the main object go while the renderer still sweeps what they let go.
        mpFighter.reset();
        mpRender->cleanup();
        mpMain.reset();
        sResource::spInstance = mpResources;  // the shader system gives its resources back to their owner
        ModelUnitTest::TearDown();
        sApp::spMainWindow = nullptr;
    }

    /// The main object's cached resource of `name`, with a reference; null when not cached.
    template <class T>
    T* findLoaded(const char* name) {
        return static_cast<T*>(
            mpMain->getResource()->getResource(&T::sClassRecord, name, sResource::RequestFindOnly));
    }
    /// The test's fighter of model `name` (servicesJoints from `first`) with its motion list in bank 0,
    /// running.
    SeqFighter& makeFighter(const char* name, u8 first) {
        writeFile(name, "mod", buildModel(servicesJoints(first)));
        writeFile(name, "lmt", motion_file::buildLmt({seqHitMotion()}));
        mpFighter = std::make_unique<SeqFighter>();
        SeqFighter& fighter = *mpFighter;
        EXPECT_TRUE(fighter.loadModel(name));
        EXPECT_TRUE(fighter.loadMotion(name, 0));
        fighter.mUCharFlag0 |= uCharacter::Flag0NoCull;
        fighter.mRno0 = uCharacter::RoutineUpdate;
        return fighter;
    }
    /// One frame of the fighter with the collision system's frame around it.
    void step() {
        sVelderCollision* collision = mpMain->getCollision();
        collision->beginFrame();
        mpFighter->move();
        collision->move();
        mpFighter->updateCollision();
    }

    std::unique_ptr<CharacterMain> mpMain;
    std::unique_ptr<SeqFighter> mpFighter;
};

TEST_F(CharacterModelWorldTest, theLoadersTakeTheFilesAndGoOnWithoutTheMissingOnes) {
    SeqFighter& fighter = makeFighter("chara\\b3fighter", 0);
    ASSERT_NE(fighter.getModel(), nullptr);
    EXPECT_EQ(fighter.getJointNum(), kServicesJointNum);
    EXPECT_TRUE(fighter.mUCharFlag0 & uCharacter::Flag0MotionLoaded);
    ASSERT_NE(fighter.getMotionList(0), nullptr);
    EXPECT_EQ(fighter.getMotionList(0)->getMotionNum(), 1u);
    EXPECT_TRUE(fighter.loadMotion("chara\\b3fighter", 15));
    EXPECT_EQ(fighter.getMotionList(15), fighter.getMotionList(0));
    EXPECT_TRUE(fighter.loadModel("chara\\absent")) << "the model it had stays";

    EXPECT_FALSE(fighter.loadMotion("chara\\b3fighter", 16));
    EXPECT_TRUE(fighter.mUCharFlag0 & uCharacter::Flag0MotionLoaded) << "a bad bank is no missing list";
    EXPECT_FALSE(fighter.loadMotion("chara\\absent", 1));
    EXPECT_FALSE(fighter.mUCharFlag0 & uCharacter::Flag0MotionLoaded);
    EXPECT_EQ(fighter.getMotionList(1), nullptr);
    EXPECT_FALSE(fighter.loadObjAdj("chara\\absent"));
    EXPECT_FALSE(fighter.loadHit("chara\\absent"));
    rHavokConstraintLayout* constraint = nullptr;
    rHavokLinkCollisionLayout* link = nullptr;
    rHavokVertexLayout* vertex = nullptr;
    EXPECT_FALSE(fighter.loadHavokConstraint(&constraint, "chara\\absent"));
    EXPECT_FALSE(fighter.loadHavokLinkCollision(&link, "chara\\absent"));
    EXPECT_FALSE(fighter.loadHavokVertex(&vertex, "chara\\absent"));
    EXPECT_TRUE(constraint == nullptr && link == nullptr && vertex == nullptr);
    EXPECT_FALSE(fighter.loadHavokConstraint(nullptr, "chara\\absent"));

    auto fresh = std::make_unique<SeqFighter>();
    EXPECT_FALSE(fresh->loadModel("chara\\absent"));

    // The unit holds the only references: letting go frees the resources.
    fighter.setModel(nullptr);
    fighter.setMotionList(nullptr, 0);
    fighter.setMotionList(nullptr, 15);
    EXPECT_EQ(findLoaded<rModel>("chara\\b3fighter"), nullptr);
    EXPECT_EQ(findLoaded<rMotionList>("chara\\b3fighter"), nullptr);
}

TEST_F(CharacterModelWorldTest, theBodyTurnsWhileItsFirstJointKeepsItsWorldOrientation) {
    SeqFighter& fighter = makeFighter("chara\\b3keep", 0);
    const auto world = [&fighter] {
        fighter.uCoord::updateLocalMatrix();
        fighter.updateWorldMatrix();
        ZeMatrix joint;
        fighter.getJointMatrix(joint, 0);
        return joint;
    };
    const ZeMatrix before = world();
    for (u32 axis = 0; axis < 3; ++axis) {
        SCOPED_TRACE(axis);
        fighter.rotateBodyKeepJoint(axis, 700);
        const ZeMatrix after = world();
        for (u32 row = 0; row < 4; ++row)
            EXPECT_TRUE(nearVec(after.row(row), before.row(row), 1e-5f)) << row;
    }
    EXPECT_NE(fighter.getDirAngle(), 0) << "the body turned";

    // Without a joint of number 0 only the body turns.
    SeqFighter& other = makeFighter("chara\\b3unmapped", 1);
    ASSERT_EQ(other.getJoint(0), nullptr);
    const ZeQuaternion local = other.getJoints()[0].mQuat;
    other.rotateBodyKeepJoint(1, 1024);
    EXPECT_NEAR(other.getDirAngle(), 1024, 1);
    EXPECT_TRUE(other.getJoints()[0].mQuat.x == local.x && other.getJoints()[0].mQuat.y == local.y &&
                other.getJoints()[0].mQuat.w == local.w);
}

TEST_F(CharacterModelWorldTest, sequenceBitsSwitchTheirNodesOnOnceAndOffOnceFrameByFrame) {
    SeqFighter& fighter = makeFighter("chara\\b3seq", 0);
    fighter.mGroup = uCharacter::GroupCreature;
    ASSERT_TRUE(fighter.mHit.init(&fighter, 4, true));
    ASSERT_TRUE(fighter.mObjAdj.init(&fighter, 2));
    for (u32 i = 0; i < 4; ++i)
        ASSERT_NE(fighter.mHit.addNode(cHitTree::Node::TypeContact, cVelderTree::Node::ShapeSphere), nullptr);
    for (u32 i = 0; i < 2; ++i) {
        cObjAdjTree::Node* push = fighter.mObjAdj.addNode(0, cVelderTree::Node::ShapeSphere);
        ASSERT_NE(push, nullptr);
        push->mEntry = true;
    }
    cHitParamRecord records[2];
    records[0].Point = 111;
    records[1].Point = 222;
    fighter.mpAtkParamList = records;
    fighter.mAtkParamNum = 2;
    ASSERT_TRUE(fighter.setMotion(0, 0.0f, 0.0f, 1.0f, 0));

    const auto hit = [&fighter](u32 n) { return fighter.mHit.getNode(n); };
    struct Track {
        u32 mOn = 0, mOff = 0, mFrames = 0;
        bool mWas = false;
        void note(bool now) {
            mOn += now && !mWas;
            mOff += !now && mWas;
            mFrames += now;
            mWas = now;
        }
    } node2, node3, push1, node0;
    u32 slotsMax = 0;
    u32 sharedId = ~0u;
    for (u32 frame = 0; frame < 30; ++frame) {
        step();
        node2.note(hit(2)->mEntry);
        node3.note(hit(3)->mEntry);
        node0.note(hit(0)->mEntry);
        push1.note(!fighter.mObjAdj.getNode(1)->mEntry);
        u32 slots = 0;
        for (bool used : fighter.mSeqHitIsUse)
            slots += used;
        slotsMax = std::max(slotsMax, slots);
        if (hit(2)->mEntry && sharedId == ~0u)
            sharedId = hit(2)->mUniqueID;
    }
    EXPECT_TRUE(node2.mOn == 1 && node2.mOff == 1 && node2.mFrames == 11);
    EXPECT_TRUE(node3.mOn == 1 && node3.mOff == 1 && node3.mFrames == 11);
    EXPECT_TRUE(push1.mOn == 1 && push1.mOff == 1 && push1.mFrames == 5) << "a push-apart node goes off";
    EXPECT_TRUE(node0.mOn == 1 && node0.mOff == 1 && node0.mFrames == 2);
    EXPECT_TRUE(fighter.mObjAdj.getNode(0)->mEntry) << "untouched";
    EXPECT_EQ(slotsMax, 4u) << "node 9 beyond the hit member takes no slot";
    EXPECT_EQ(hit(3)->mUniqueID, sharedId) << "risen in one frame: one attack id";
    EXPECT_LT(hit(2)->mUniqueID, cHitUniqueID::newId());
    EXPECT_NE(hit(0)->mUniqueID, sharedId) << "risen later";
    EXPECT_EQ(hit(2)->getAtckParam()->mParam.Point, 222);
    EXPECT_EQ(hit(3)->getAtckParam()->mParam.Point, 111);
    EXPECT_EQ(hit(0)->getAtckParam()->mParam.Point, 0) << "attack 9 binds nothing";

    // A filtered pair stays off; a human binds no record; the dead release every slot at once.
    fighter.mFiltered = 0 * 65536 + 3;
    fighter.mGroup = uCharacter::GroupHuman;
    records[1].Point = 333;
    for (u32 frame = 0; frame < 7; ++frame)
        step();
    EXPECT_TRUE(hit(2)->mEntry);
    EXPECT_FALSE(hit(3)->mEntry);
    EXPECT_EQ(hit(2)->getAtckParam()->mParam.Point, 222) << "not bound again";
    fighter.mUCharFlag0 |= uCharacter::Flag0LifeOut;
    step();
    EXPECT_FALSE(hit(2)->mEntry);
    EXPECT_TRUE(fighter.mObjAdj.getNode(1)->mEntry);
    for (bool used : fighter.mSeqHitIsUse)
        EXPECT_FALSE(used);
    fighter.mpAtkParamList = nullptr;
    fighter.mAtkParamNum = 0;
}

TEST_F(CharacterModelWorldTest, partDisplaysFollowTheirSequenceBitsWithAnIdOnTheRise) {
    SeqFighter& fighter = makeFighter("chara\\b3parts", 0);
    ASSERT_TRUE(fighter.setMotion(0, 0.0f, 0.0f, 1.0f, 0));
    // The process's ids start at 0: which one the rise draws depends on the tests run before.
    const u32 idBefore = cHitUniqueID::newId();
    u32 onFrames = 0, rises = 0, riseId = 0;
    for (u32 frame = 0; frame < 30; ++frame) {
        step();
        fighter.mPartCalls.clear();
        fighter.updatePartsDisp(10);  // HIT2's bit, frames 5-15
        fighter.updatePartsDisp(9);   // a bit the motion never sets
        fighter.updatePartsDisp(32);  // past the sequence record
        ASSERT_EQ(fighter.mPartCalls.size(), 2u);
        const SeqFighter::PartCall& held = fighter.mPartCalls[0];
        const SeqFighter::PartCall& never = fighter.mPartCalls[1];
        EXPECT_TRUE(held.mPart == 10 && held.mParam == 0x0201) << frame;
        EXPECT_TRUE(never.mPart == 9 && never.mParam == 0 && !never.mIsOn && !never.mIsNew && never.mId == 0);
        EXPECT_EQ(held.mIsNew, held.mIsOn && onFrames == 0) << "new on the bit's first frame only: " << frame;
        EXPECT_TRUE(held.mIsNew ? held.mId > idBefore : held.mId == 0) << "an id on the rise only: " << frame;
        onFrames += held.mIsOn;
        if (held.mIsNew) {
            ++rises;
            riseId = held.mId;
        }
    }
    EXPECT_EQ(onFrames, 11u);
    EXPECT_EQ(rises, 1u);
    EXPECT_LT(riseId, cHitUniqueID::newId()) << "a fresh attack id";

    // The display bits themselves, first to last inclusive, parts past the model's bits untouched.
    fighter.setPartsDisp(false, 2, 4);
    EXPECT_TRUE(fighter.isPartsDisp(1) && !fighter.isPartsDisp(2) && !fighter.isPartsDisp(4) &&
                fighter.isPartsDisp(5));
    fighter.setPartsDisp(true, 3, 3);
    EXPECT_TRUE(fighter.isPartsDisp(3));
    fighter.setPartsDisp(false, 510, 900);
    EXPECT_FALSE(fighter.isPartsDisp(511));
    fighter.setPartsDisp(false, 9, 8);
    EXPECT_TRUE(fighter.isPartsDisp(8) && fighter.isPartsDisp(9)) << "an empty range";
}

TEST_F(CharacterModelWorldTest, aJointsGroundProbeReachesPastTheHeelAlongTheJointsUpAxis) {
    SbcBuilder builder;
    builder.addPart();
    addFloor(builder, 0, 0, 500, 0.0f, false, 0x1000);
    MeshRef mesh = loadMesh(builder);
    ASSERT_NE(mpMain->getCollision()->addList(mesh.get(), 1, false), nullptr);
    SeqFighter& fighter = makeFighter("chara\\b3probe", 0);
    fighter.setPos({20, 50, 0});
    fighter.uCoord::updateLocalMatrix();
    fighter.updateWorldMatrix();
    fighter.mHeelHeight = 8.0f;  // the probe reaches 1.25 x 8 + 1 = 11 past its down distance

    const struct {
        const char* mpWhat;
        u32 mJoint;
        f32 mDown;
        bool mHits;
    } kCases[] = {
        {"joint 0 at 50, down 45", 0, -45.0f, true},    {"joint 0 at 50, down 35", 0, -35.0f, false},
        {"joint 3 at 80, down 75", 3, -75.0f, true},    {"joint 3 at 80, down 65", 3, -65.0f, false},
        {"an unmapped joint", 7, -200.0f, false},       {"joint number 255", 255, -200.0f, false},
        {"a number past the map", 300, -200.0f, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpWhat);
        ZeVector3 point(1, 2, 3), normal;
        s32 body = 5;
        EXPECT_EQ(fighter.probeJointGround(c.mJoint, point, normal, body, 10.0f, c.mDown), c.mHits);
        if (c.mHits) {
            EXPECT_TRUE(nearVec(point, ZeVector3(20, 0, 0), 1e-3f));
            EXPECT_TRUE(nearVec(normal, ZeVector3(0, 1, 0), 1e-5f));
            EXPECT_EQ(body, -1) << "no physics world";
        } else {
            EXPECT_TRUE(point == ZeVector3(1, 2, 3) && body == 5);
        }
    }
    mpMain->getCollision()->clearLists();
}

TEST_F(CharacterModelWorldTest, theTransparencyFollowsTheParentAndFadesNearTheCamera) {
    SeqFighter& enemy = makeFighter("chara\\b8fade", 0);
    enemy.mControlStatus = uCharacter::ControlEnemy;
    ASSERT_GT(enemy.getMaterialNum(), 0u);
    const auto alpha = [&enemy] { return enemy.getMaterial(0)->getTransparency(); };

    // Without a local camera: no fade.
    enemy.updateTransparency();
    EXPECT_EQ(alpha(), 1.0f);
    EXPECT_TRUE(enemy.isVisibleAlpha());

    sAreaManager::getInstance()->move();  // the first move makes the player slots
    cPlayer::resetAll();
    cPlayer* slot = cPlayer::activate(0);
    ASSERT_NE(slot, nullptr);
    uVelderCamera view;
    auto* camera = new uCtrlCamera(0);
    auto* controller = new uCtrlPlayer;
    sUnit::spInstance->addUnit(cPlayer::kCameraLine, camera);
    sUnit::spInstance->addUnit(cPlayer::kCtrlLine, controller);
    camera->mpCam = &view;
    slot->mpCtrlCam = camera;
    slot->mpCtrlPl = controller;
    const struct {
        f32 mDistance;
        u32 mFlag0Off, mFlag1, mSystemFlag;
        f32 mAlpha;
        bool mIsMarked;  // the meshes' transparent mark
    } cases[] = {
        {225.0f, 0, 0, 0, 0.25f, true},  // half its transparency of 0.5
        {40.0f, 0, 0, 0, 0.0f, true},    // within 50: gone
        {500.0f, 0, 0, 0, 0.5f, false},  // beyond 400
        {225.0f, uCharacter::Flag0NearFade, 0, 0, 0.5f, false},
        {225.0f, 0, 1u << 12, 0, 0.5f, true},  // sorted as transparent: no fade
        {225.0f, 0, 0, 0x20, 0.5f, false},     // the main object keeps the meshes unmarked and unfaded
    };
    enemy.mTransparency = 0.5f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mDistance);
        view.mCameraPos = ZeVector3(0.0f, 0.0f, c.mDistance);
        enemy.mUCharFlag0 = (enemy.mUCharFlag0 | uCharacter::Flag0NearFade) & ~c.mFlag0Off;
        enemy.mUCharFlag1 = (enemy.mUCharFlag1 & ~(1u << 12)) | c.mFlag1;
        sVelderMain::getInstance()->mSystemFlag = c.mSystemFlag;
        enemy.updateTransparency();
        EXPECT_NEAR(alpha(), c.mAlpha, 1e-5f);
        EXPECT_EQ(enemy.isVisibleAlpha(), c.mAlpha > 0.0f);
        EXPECT_EQ(enemy.getMaterial(0)->getRenderAttr() & 0x10000000u, c.mIsMarked ? 0x10000000u : 0u);
    }
    sVelderMain::getInstance()->mSystemFlag = 0;

    // A player's character of no slot takes its plain transparency, fully transparent this frame at 0.
    enemy.mUCharFlag1 &= ~(1u << 12);
    enemy.mControlStatus = uCharacter::ControlPlayer;
    view.mCameraPos = ZeVector3(0.0f, 0.0f, 40.0f);
    enemy.mTransparency = 0.0f;
    enemy.updateTransparency();
    EXPECT_TRUE(enemy.mMomentFlag & uCharacter::MomentTransparent);
    enemy.mTransparency = 0.5f;
    enemy.mMomentFlag = 0;
    enemy.updateTransparency();
    EXPECT_NEAR(alpha(), 0.5f, 1e-5f) << "no near fade";
    EXPECT_FALSE(enemy.mMomentFlag & uCharacter::MomentTransparent);

    // A weapon held by a character at 0.5 draws at 0.5 x its own, without the near fade.
    auto gun = std::make_unique<SeqFighter>();
    ASSERT_TRUE(gun->loadModel("chara\\b8fade"));
    gun->setState(cUnit::StateAlive);
    gun->setParent(&enemy, -1);
    gun->mTransparency = 0.8f;
    enemy.setState(cUnit::StateAlive);
    gun->updateTransparency();
    EXPECT_NEAR(gun->getMaterial(0)->getTransparency(), 0.4f, 1e-5f);
    gun->setParent(nullptr, -1);
    camera->mpCam = nullptr;
    cPlayer::resetAll();
}

}  // namespace
