#pragma once
// The breakable props on the shared device: the game's main object with a physics world over a floor, a
// data folder whose files the project's writers fill at the paths a member names, members placed with
// their controller and brain, a frame stepper, and read-outs of the world's bodies and the object data
// sent.
#include "CharacterTestSupport.h"
#include "ModelTestSupport.h"
#include "ModelUnitTestSupport.h"
#include "StagePack.h"
#include "aVelderGame.h"
#include "cLayoutResource.h"
#include "cPlayer.h"
#include "rHavokConstraintLayout.h"
#include "rHavokLinkCollisionLayout.h"
#include "rHavokVehicleData.h"
#include "rHavokVertexLayout.h"
#include "rHit.h"
#include "rObjAdj.h"
#include "sAreaManager.h"
#include "sHavok.h"
#include "sItemManager.h"
#include "sNetwork.h"
#include "sUnit.h"
#include "sVelderCollision.h"
#include "uCtrlOm.h"
#include "uOm.h"

#include <memory>
#include <string>
#include <vector>

class OmTestRig : public ModelUnitTest {
protected:
    static constexpr u32 kObjectLine = 15;
    static constexpr u32 kControlLine = 4;

    void SetUp() override {
        ModelUnitTest::SetUp();
        mpMain.reset(makeCharacterMain());
        mpMain->getResource()->setRootDirectory(mFolder.path().string().c_str());
        aVelderGame::mMissionStageNo = 0;
        sAreaManager::getInstance()->move();
        cPlayer::resetAll();
        mpStage = std::make_unique<StagePack>();
        ASSERT_TRUE(sHavok::spInstance->loadPhysicsData(mpStage->mImage.data(), u32(mpStage->mImage.size())));
    }
    void TearDown() override {
        for (u32 line : {kControlLine, kObjectLine}) {
            while (cUnit* unit = sUnit::spInstance->getLine(line).getTop()) {
                sUnit::spInstance->removeUnit(unit);
                delete unit;
            }
        }
        sNetwork::spInstance->setState(0);
        sHavok::spInstance->destroyWorld();
        mpStage.reset();  // the world read it in place
        mpRender->cleanup();
        mpMain.reset();
        sResource::spInstance = mpResources;
        ModelUnitTest::TearDown();
        sApp::spMainWindow = nullptr;
    }

    /// A model of `jointNum` joints, each 10 above the one before, at "<name>.mod".
    void writeModel(const std::string& name, u32 jointNum = 1) {
        ModelDesc d;
        for (u32 j = 0; j < jointNum; ++j) {
            const ZeVector3 offset = j == 0 ? ZeVector3() : ZeVector3(0.0f, 10.0f, 0.0f);
            d.mJoints.push_back(modelJoint(u8(j), j == 0 ? 0xFF : u8(j - 1), 0xFF, offset, 1.0f, 1.0f));
            ZeMatrix local = ZeMatrix::identity();
            local.setRow(3, offset, 1.0f);
            d.mLocal.push_back(local);
            d.mInverse.push_back(ZeMatrix::identity());
            d.mJointMap[j] = u8(j);
        }
        addPaletteAndPrimitive(d, 0x1234ABCD);
        writeFile(name, "mod", buildModel(d));
    }
    /// Push-apart and hit data of `nodeNum` nodes each at "<name>.oba" and "<name>.hit".
    void writeCollision(const std::string& name, u32 nodeNum = 1) {
        rObjAdj adjust;
        adjust.resizeNodes(nodeNum);
        writeFile(name, "oba", saveBytes(adjust));
        rHit hit;
        hit.resizeNodes(nodeNum);
        writeFile(name, "hit", saveBytes(hit));
    }
    /// A link-collision layout of one box whose half extents are 0.8 × `size`, of mass `mass`.
    void writeBoxLayout(const std::string& name, const ZeVector3& size, f32 mass) {
        cLayoutResourceXml<rHavokLinkCollisionLayout> layout;
        ASSERT_TRUE(layout.resizeInfo(1));
        rHavokLinkCollisionLayout::LayoutInfo& box = *layout.getInfo(0);
        box.mShape = rHavokLinkCollisionLayout::ShapeBox;
        box.mSize = size;
        box.mWeight = mass;
        writeFile(name, rHavokLinkCollisionLayout::kForm.mpExtension, saveBytes(layout, true));
    }

    /// One looping motion of 30 frames at "<name>.lmt".
    void writeMotion(const std::string& name) { writeFile(name, "lmt", motion_test::buildLmt({{}})); }
    /// A constraint layout of `count` boxes on joints 0 to count - 1, each held to the one before by a
    /// ball socket.
    void writeChainLayout(const std::string& name, u32 count) {
        using Entry = rHavokConstraintLayout::LayoutInfo;
        cLayoutResourceXml<rHavokConstraintLayout> layout;
        ASSERT_TRUE(layout.resizeInfo(count));
        for (u32 i = 0; i < count; ++i) {
            Entry e;
            e.mShape = rHavokConstraintLayout::ShapeBox;
            e.mReference = s8(i);
            e.mSize = {4.0f, 4.0f, 4.0f};
            e.mMass = 1.0f;
            e.mFriction = 0.5f;
            e.mLinearDamping = 0.1f;
            e.mAngularDamping = 0.05f;
            for (u32 k = 0; k < 8; ++k) {
                e.mReferenceList[k] = k == 0 ? s8(i) : -1;
                e.mParentList[k] = k == 0 ? s8(s32(i) - 1) : 0;
            }
            if (i > 0) {
                e.mConstraint = rHavokConstraintLayout::ConstraintBallSocket;
                e.mParent = s8(i - 1);
            }
            layout.setInfo(&e, i);
        }
        writeFile(name, rHavokConstraintLayout::kForm.mpExtension, saveBytes(layout, true));
    }

    /// The document of `resource` among the resource files, as resource `name`.
    void writeDocument(const std::string& name, cResource& resource) {
        std::string path = "resource/" + name + "." + resource.getExtension();
        for (char& c : path) {
            if (c == '\\')
                c = '/';
        }
        const std::filesystem::path file = mFolder.path() / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << saveBytes(resource);
    }
    /// A vertex layout of the first `count` corners of a box 200 × 60 × 400.
    void writeHull(const std::string& name, u32 count = 8) {
        rHavokVertexLayout hull;
        ASSERT_TRUE(hull.resizeInfo(count));
        for (u32 i = 0; i < count; ++i) {
            rHavokVertexLayout::LayoutInfo p;
            p.mInfo.mSetPos = {i & 1 ? 100.0f : -100.0f, i & 2 ? 30.0f : -30.0f, i & 4 ? 200.0f : -200.0f,
                               0.0f};
            hull.setInfo(&p, i);
        }
        writeDocument(name, hull);
    }

    /// A member placed on the object line at `position`, with the unit code of its class id; with a
    /// controller when `controlled`, which binds the member's brain.
    template <class T>
    T* place(const ZeVector3& position, bool controlled = false) {
        auto* object = new T;
        const u32 id = T::sClassRecord.getId();
        object->mGroup = u8(id >> 24);
        object->mId = u8(id >> 16);
        object->mType = u8(id >> 8);
        object->setPos(position);
        object->mUCharFlag0 |= uCharacter::Flag0NoCull;
        EXPECT_TRUE(sUnit::spInstance->addUnit(kObjectLine, object));
        if (controlled) {
            auto* control = new uCtrlOm;
            control->mpChar = object;
            control->bindThink();
            EXPECT_TRUE(sUnit::spInstance->addUnit(kControlLine, control));
        }
        return object;
    }
    /// One frame: the units, the physics world, the collision step and the post-move pass.
    void frame(u32 count = 1) {
        for (u32 i = 0; i < count; ++i) {
            sVelderCollision* collision = mpMain->getCollision();
            collision->beginFrame();
            sUnit::spInstance->move();
            sHavok::spInstance->move();
            collision->move();
            sUnit::spInstance->move3();
        }
    }
    static u32 bodyNum() { return sHavok::spInstance->getWorld()->getBodyNum(); }
    static bool isOnLine(const cUnit* unit) {
        for (const cUnit* u = sUnit::spInstance->getLine(kObjectLine).getTop(); u; u = u->getNext()) {
            if (u == unit)
                return true;
        }
        return false;
    }
    static void setOnline(bool on) { sNetwork::spInstance->setState(on ? u32(sNetwork::StateSession) : 0u); }

    std::unique_ptr<CharacterMain> mpMain;
    std::unique_ptr<StagePack> mpStage;
};
