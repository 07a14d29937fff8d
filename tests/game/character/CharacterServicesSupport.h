#pragma once
// The character tests with player slots: a slot's character (the local player's when it is the only
// active slot), the online switch, a stage of static collision and a physics floor whose four triangles
// carry materials of the test's.
#include "FighterTestSupport.h"
#include "StagePack.h"
#include "cPlayer.h"
#include "sAreaManager.h"
#include "sHavok.h"
#include "sNetwork.h"
#include "uCtrlPlayer.h"

#include <memory>

/// The stage pack as the physics world's stage, the triangles of its floor towards +x, +z, -x and -z of
/// four materials in this order; the world reads the pack and the materials in place.
struct PhysicsFloor {
    void load(u32 east, u32 north, u32 west, u32 south) {
        sHavok& havok = *sHavok::spInstance;
        ASSERT_TRUE(havok.loadPhysicsData(mPack.mImage.data(), u32(mPack.mImage.size())));
        mMaterials[0] = east;
        mMaterials[1] = north;
        mMaterials[2] = west;
        mMaterials[3] = south;
        havok.setStageMaterials(mMaterials, 4);
    }

    StagePack mPack;
    u32 mMaterials[4] = {};
};

class CharacterServicesTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        sAreaManager::getInstance()->move();  // the first move makes the player slots
        cPlayer::resetAll();
    }
    void TearDown() override {
        mpMain->getCollision()->clearLists();
        mpMesh.reset();  // its memory goes with the main object's heaps
        sHavok::spInstance->destroyWorld();
        mpStage.reset();  // the world read it in place
        setOnline(false);
        CharacterTest::TearDown();
    }

    static void setOnline(bool on) {
        sNetwork::spInstance->mNetFlags = on ? u32(sNetwork::NetFlagOnline) : 0u;
    }

    /// A running fighter controlled by the player of slot `slot`.
    TestFighter* makePlayer(s32 slot, const ZeVector3& position = {}) {
        cPlayer* player = cPlayer::activate(slot);
        EXPECT_NE(player, nullptr);
        TestFighter* fighter = running(position);
        fighter->mControlStatus = uCharacter::ControlPlayer;
        // A controller without its character ends itself on its first move.
        controlAs(*player, fighter);
        return fighter;
    }
    /// A controller of `character` on the controllers' line, as the one of `player`.
    static uCtrlPlayer* controlAs(cPlayer& player, uCharacter* character) {
        auto* controller = new uCtrlPlayer;
        controller->mpChar = character;
        sUnit::spInstance->addUnit(cPlayer::kCtrlLine, controller);
        player.mpCtrlPl = controller;
        return controller;
    }
    /// The collision mesh in list 1 of the main object's collision system for the rest of the test.
    void addStage(const SbcBuilder& builder) {
        mpMesh = std::make_unique<MeshRef>(loadMesh(builder));
        EXPECT_NE(mpMain->getCollision()->addList(mpMesh->get(), 1, false), nullptr);
    }
    /// The physics floor at y = 0 of 2000 square: its triangles towards +x, +z, -x and -z carry the
    /// materials in this order.
    void addPhysicsFloor(u32 east, u32 north, u32 west, u32 south) {
        mpStage = std::make_unique<PhysicsFloor>();
        ASSERT_NO_FATAL_FAILURE(mpStage->load(east, north, west, south));
    }

    std::unique_ptr<MeshRef> mpMesh;
    std::unique_ptr<PhysicsFloor> mpStage;
};
