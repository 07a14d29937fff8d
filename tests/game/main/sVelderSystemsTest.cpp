/*
 * Checks the game's subclasses of the engine systems, and the camera, against fixed expectations.
 * The tests build a main object on the stack, which brings up the systems, and then reach them
 * through its accessors or the static spInstance pointers. Those pointers are good only while the
 * main object lives, so each such test keeps it in scope for all lookups. The camera test needs no
 * main object and compares matrices instead.
 */
#include "FwTestMain.h"
#include "ToolTestCanvas.h"
#include "VelderTestMain.h"
#include "ZeHeapAllocator.h"
#include "ZeProperty.h"
#include "cEffectLight.h"
#include "cModelEffectSource.h"
#include "sCapture.h"
#include "sVelderCollision.h"
#include "sVelderKeyboard.h"
#include "sVelderMouse.h"
#include "sVelderTool.h"
#include "uEffectEdit.h"
#include "uVelderCamera.h"

#include <gtest/gtest.h>

#include <cmath>

// The scales in the table fit six minus the thread count with a floor of 1: one thread gives 5,
// five threads give 1, and six or eight stay at 1. A list's expected size is its base size times
// that scale, so list 0 with three threads holds 256 * 3 = 768 and 512 * 3 = 1536.
TEST(VelderCollision, nodeListsShrinkWithTheJobThreadsInUse) {
    struct Case {
        u32 mThreads;
        u32 mScale;
    } const cases[] = {{1, 5}, {3, 3}, {5, 1}, {6, 1}, {8, 1}};
    // The sizes per group bit: first and second capacity in units of the scale.
    struct Group {
        u32 mList;
        u32 mFirst, mSecond;
    } const groups[] = {{0, 256, 512}, {1, 512, 512}, {2, 256, 512}, {3, 512, 256}};
    for (const Case& c : cases) {
        // A fresh main object for each case, with its thread count set before the collision system
        // is constructed, because the lists are already sized when the constructor returns. Being
        // declared first, it also outlives the collision system.
        FwTestMain main;
        main.setFrameThreads(c.mThreads);
        EXPECT_EQ(sVelderCollision::nodeListScale(c.mThreads), c.mScale);
        sVelderCollision collision;
        EXPECT_EQ(collision.mDefaultType, 1u);
        for (const Group& g : groups) {
            const sCollision::NodeList* list = collision.getNodeList(g.mList);
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->getTotalSize(), g.mFirst * c.mScale)
                << c.mThreads << " threads, list " << g.mList;
            EXPECT_EQ(list->getRequestSize(), g.mSecond * c.mScale)
                << c.mThreads << " threads, list " << g.mList;
        }
        // The other lists keep the engine's sizes.
        EXPECT_EQ(collision.getNodeList(4)->getTotalSize(), 0u);
    }
}

// The trees are reached through their common base, so the class records are what tell an object
// adjustment tree from a hit tree. The attack and damage trees share one class and one node class.
TEST(VelderCollision, theThreeFactoriesMakeTheirNodesInTheUnitHeapUntilTheSystemGoes) {
    VelderTestMain main;
    sVelderCollision* collision = main.getCollision();
    ASSERT_NE(collision, nullptr);
    EXPECT_EQ(sCollision::spInstance, collision);
    EXPECT_EQ(collision->getClassInfo(), &sVelderCollision::sClassRecord);

    const struct {
        cVelderTree* mpTree;
        const ZeClassInfo* mpNodeClass;
    } trees[] = {{&collision->getObjAdjTree(), &cObjAdjTree::Node::sClassRecord},
                 {&collision->getAttackTree(), &cHitTree::Node::sClassRecord},
                 {&collision->getDamageTree(), &cHitTree::Node::sClassRecord}};
    EXPECT_EQ(trees[0].mpTree->getClassInfo(), &cObjAdjTree::sClassRecord);
    EXPECT_EQ(trees[1].mpTree->getClassInfo(), &cHitTree::sClassRecord);
    EXPECT_EQ(trees[2].mpTree->getClassInfo(), &cHitTree::sClassRecord);
    const ZeHeapAllocator* unitHeap = sVelderMain::getHeap(sVelderMain::Unit);
    for (const auto& tree : trees) {
        // The call goes through the base class, yet the node must come back as the tree's own node
        // class, 32-byte aligned and inside the unit heap.
        cVelderTree::Node* node = tree.mpTree->createNode();
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getClassInfo(), tree.mpNodeClass);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(node) % 32, 0u);
        EXPECT_TRUE(unitHeap->ownsRegion(node));
        // A new node forms a group of its own, identified by its own address.
        EXPECT_EQ(node->mGroup, reinterpret_cast<uintptr_t>(node));
        // The node belongs to the caller and is deleted while the main object is still alive.
        delete node;
    }

    // The factory classes: the root is abstract, the two trees are made from the "Unit" heap.
    EXPECT_EQ(cVelderTree::sClassRecord.create(), nullptr);
    EXPECT_EQ(cVelderTree::Node::sClassRecord.create(), nullptr);
    EXPECT_STREQ(cHitTree::sClassRecord.getName(), "cHitTree");
    EXPECT_STREQ(cObjAdjTree::sClassRecord.getName(), "cObjAdjTree");
    EXPECT_EQ(cHitTree::sClassRecord.getParent(), &cVelderTree::sClassRecord);
    EXPECT_EQ(cObjAdjTree::sClassRecord.getParent(), &cVelderTree::sClassRecord);
    // Creating through the class record must pick the same heap as the trees' own factories do.
    ZeObject* made = cHitTree::sClassRecord.create();
    EXPECT_TRUE(unitHeap->ownsRegion(made));
    delete made;
}

TEST(VelderSystems, theMainObjectMakesTheGameKeyboardMouseAndCollisionFromTheSystemHeap) {
    VelderTestMain main;
    const ZeHeapAllocator* systemHeap = sVelderMain::getHeap(sVelderMain::System);
    // The instance pointers are copied when this table is initialised, so the main object has to
    // exist above it. The tool's pointer is declared in sToolBase although the direct parent of
    // its class is sTool.
    const struct {
        const ZeObject* mpSystem;
        const ZeClassInfo* mpClass;
        const ZeClassInfo* mpParent;
    } systems[] = {
        {sKeyboard::spInstance, &sVelderKeyboard::sClassRecord, &sKeyboard::sClassRecord},
        {sMouse::spInstance, &sVelderMouse::sClassRecord, &sMouse::sClassRecord},
        {sCollision::spInstance, &sVelderCollision::sClassRecord, &sCollision::sClassRecord},
        {sToolBase::spInstance, &sVelderTool::sClassRecord, &sTool::sClassRecord},
        {sCapture::spInstance, &sCapture::sClassRecord, &cSystem::sClassRecord},
    };
    for (const auto& system : systems) {
        // Stops here on a null system, since the checks below dereference it.
        ASSERT_NE(system.mpSystem, nullptr) << system.mpClass->getName();
        EXPECT_EQ(system.mpSystem->getClassInfo(), system.mpClass);
        EXPECT_EQ(system.mpClass->getParent(), system.mpParent);
        EXPECT_TRUE(systemHeap->ownsRegion(system.mpSystem)) << system.mpClass->getName();
    }
}

TEST(VelderSystems, theMainObjectMakesTheEffectDrawsLightsAndModelSourceForItsLife) {
    {
        // The inner scope ends the main object's life, so that the checks after it can see all
        // three pointers back at null.
        VelderTestMain main;
        EXPECT_NE(cEffectRenderer::spInstance, nullptr);
        EXPECT_NE(cEffectLight::spInstance, nullptr);
        // The cast gives null for a missing source as well as for one of another class, so this
        // one check covers both.
        EXPECT_NE(dynamic_cast<cModelEffectSource*>(cEffectModelSource::spInstance), nullptr);
    }
    EXPECT_EQ(cEffectRenderer::spInstance, nullptr);
    EXPECT_EQ(cEffectLight::spInstance, nullptr);
    EXPECT_EQ(cEffectModelSource::spInstance, nullptr);
}

TEST(VelderSystems, anOpenedToolMenuListsWhatTheSystemsRegistered) {
    VelderTestMain main;
    // The canvas stands ready before the menu is drawn and collects the text by line. The system
    // menu is registered before the menu is opened, so its entries are there for the first draw.
    TestCanvas canvas;
    sToolBase& tool = *sToolBase::spInstance;
    EXPECT_EQ(tool.getFontWidth(), 16);
    EXPECT_EQ(tool.getMargin(), 8);
    main.registerSystemMenu(tool.getMenuList());
    tool.setOpen(true);
    tool.drawMenu(nullptr);
    // The rows of the root page, 16 pixels apart from 20 below the title at 8 % of 1000 x 500.
    std::vector<std::string> rows;
    for (const auto& [y, line] : canvas.lines())
        rows.push_back(line);
    // Guards the fixed indices below. The number of rows is otherwise left open, which is why the
    // last entry is found with back().
    ASSERT_GE(rows.size(), 6u);
    EXPECT_EQ(rows[0], "SysMenu");
    EXPECT_EQ(rows[1], ">") << "the area manager's group";
    EXPECT_EQ(rows[2], "AreaJump") << "its page; the spaces of the caption draw nothing";
    EXPECT_EQ(rows[3], "mPauseOFF");
    EXPECT_EQ(rows[4], "Skip");
    EXPECT_EQ(rows.back(), "Exit");
}

TEST(VelderCamera, aNewCameraLooksAlongTheDefaultsWithAFiftyDegreeFieldOfView) {
    // No setter is called on this camera, so the matrices below come from the constructor's
    // defaults alone.
    uVelderCamera camera;
    EXPECT_EQ(uVelderCamera::sClassRecord.getSlot(), ZeHeapSlot::Unit);
    EXPECT_EQ(uVelderCamera::sClassRecord.getParent(), &uCamera::sClassRecord);
    EXPECT_FLOAT_EQ(camera.mFov, 50.0f);
    EXPECT_FLOAT_EQ(camera.mAspect, 1.0f);

    ZeMatrix view;
    ZeMatrix proj;
    // Both getters fill the matrix they are given and return its address.
    EXPECT_EQ(camera.getViewMatrix(&view), &view);
    EXPECT_EQ(camera.getProjMatrix(&proj), &proj);
    ZeMatrix expectedView;
    expectedView.setLookAt({0.0f, 200.0f, -700.0f}, {0.0f, 200.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    ZeMatrix expectedProj;
    // The factor 0.017453292 is pi / 180, so the 50 degrees go in as about 0.8727 radians.
    expectedProj.setPerspective(16.0f, 4000000.0f, 50.0f * 0.017453292f, 1.0f);
    for (u32 r = 0; r < 4; ++r) {
        for (u32 c = 0; c < 4; ++c) {
            EXPECT_FLOAT_EQ(view.m[r][c], expectedView.m[r][c]) << r << "," << c;
            EXPECT_FLOAT_EQ(proj.m[r][c], expectedProj.m[r][c]) << r << "," << c;
        }
    }
    // The eye sits 700 in front of the target: the target is 700 along the view direction.
    const ZeVector3 target = transformPoint({0.0f, 200.0f, 0.0f}, view);
    EXPECT_NEAR(target.x, 0.0f, 1e-3f);
    EXPECT_NEAR(target.y, 0.0f, 1e-3f);
    // The absolute value keeps the check independent of which sign the view direction has.
    EXPECT_NEAR(std::fabs(target.z), 700.0f, 1e-2f);
    // A 50-degree vertical field of view: cot(25 degrees) on the vertical scale.
    EXPECT_NEAR(proj.m[1][1], 1.0f / std::tan(25.0f * 0.017453292f), 1e-5f);

    ZePropertyList list;
    camera.registerProperties(list);
    EXPECT_NE(list.find("Camera"), nullptr);
    ASSERT_NE(list.find("mFov"), nullptr);
}
