/*
 * Supplies what the bomb tests share: a thrower, a target to hit, and a fixture that writes the
 * files the bombs load and then launches them. SetUp() must run before any launch, because the
 * models, sounds, layouts and effects have to be on disk by then. The fixture is a template over
 * its base rig, so the same helpers can sit on different devices. Launched bombs and their blasts
 * are looked up on the shells' move line, their effects on a line of their own.
 */
#pragma once
// The bomb tests' rig on the shared device with a physics world.
#include "OmTestRig.h"
#include "UnitLineSupport.h"
#include "ZeProperty.h"
#include "cHitParam.h"
#include "cHitUniqueID.h"
#include "rHavokLinkCollisionLayout.h"
#include "uShellEffectA3.h"
#include "uShellModel01.h"
#include "uShellModel01D.h"
#include "uShellModel01G.h"
#include "uShellModel01H.h"
#include "uShellModel08.h"
#include "uShellModel0B.h"
#include "uShellModel18.h"
#include "uShellModel19.h"
#include "uWp08.h"

#include <cmath>
#include <string>
#include <vector>

/// The thrower: a character at the origin with one joint-less model.
class Thrower : public uCharacter {
public:
    // Both matrices are worked out here, local before world, so the thrower has a valid place
    // before any frame has run.
    Thrower() {
        mControlStatus = ControlPlayer;
        updateLocalMatrix();
        updateWorldMatrix();
    }
};

/// A unit with one damage sphere, to stick to or bounce off.
class Victim : public uCharacter {
public:
    // Puts the unit at `pos` and returns its damage sphere, or null when the hit tree or its node
    // can't be made. The matrices are updated before the tree is set up, because the node hangs on
    // the unit's world matrix.
    cHitTree::Node* place(const ZeVector3& pos) {
        setState(cUnit::StateAlive);
        mControlStatus = ControlEnemy;
        setPos(pos);
        updateLocalMatrix();
        updateWorldMatrix();
        if (!mHit.init(this, 1, true))
            return nullptr;
        cHitTree::Node* body = mHit.addNode(cHitTree::Node::TypeDamage, cHitTree::Node::ShapeSphere);
        if (!body)
            return nullptr;
        // On the unit's world matrix, so that a stuck point rides on it.
        body->mJnt0 = cHitTree::Node::kJointOwner;
        body->mJnt1 = cHitTree::Node::kJointOwner;
        body->mRadius = 30.0f;
        // Comes last, once joints and radius are set, so the sphere is already in place before the
        // unit's first move.
        mHit.update();
        return body;
    }
};

/// The rig of the bomb tests over `Rig`: every member's files, a thrower, and the lines the bombs use.
template <class Rig>
class BombRig : public Rig {
protected:
    void SetUp() override {
        // The base goes first, since the writers below are its members and rely on its setup. They
        // are called through `this->` because the base is a template parameter and its names
        // aren't found otherwise.
        Rig::SetUp();
        for (const char* model : {"model\\sh\\sh01\\sh01", "model\\sh\\sh14\\sh14", "model\\sh\\sh16\\sh16",
                                  "model\\sh\\sh08\\sh08", "model\\sh\\sh18\\sh18", "model\\sh\\sh19\\sh19"})
            this->writeModel(model);
        for (const char* layout :
             {"tool\\Havok\\LinkCollision\\ShMod01_Heavy", "tool\\Havok\\LinkCollision\\ShMod01_Disc",
              "tool\\Havok\\LinkCollision\\ShMod01_Plasma"})
            this->writeBoxLayout(layout, ZeVector3(5.0f, 5.0f, 5.0f), 1.0f);
        for (const char* sound :
             {"SH\\SH_0808\\SH_0808", "MT\\MT_HAVOK_WP_0808\\MT_HAVOK_WP_0808", "SH\\SH_0818\\SH_0818",
              "WP\\WP_0818\\WP_0818", "MT\\MT_HAVOK_WP_0818\\MT_HAVOK_WP_0818", "SH\\SH_0819\\SH_0819",
              "WP\\WP_0819\\WP_0819", "MT\\MT_HAVOK_WP_0819\\MT_HAVOK_WP_0819"})
            this->writeSound(sound, 16);
        this->writeModel("model\\sh\\sh0B\\sh0B");
        this->writeMotion("motion\\sh\\sh0B\\sh0B");
        this->writeCollision("collision\\sh\\sh0b\\sh0b");
        // The returned requests are kept for tests that need to know which sound a bomb played;
        // the other sounds only have to exist.
        mpMineSe = this->writeSound("SH\\SH_0B08\\SH_0B08", 4);
        mpMineBounceSe = this->writeSound("MT\\MT_HAVOK_WP_080B\\MT_HAVOK_WP_080B", 16);
        // Writes four textures ending in A to D with the values 0x20, 0x60, 0xA0 and 0xE0, far
        // enough apart to tell which one is in use.
        for (u32 i = 0; i < 4; ++i)
            this->writeTexture(std::string("model\\sh\\sh0b\\sh0b_BM-01_") + char('A' + i),
                               u8(0x20 + 0x40 * i));
        mpLandSe = this->writeSound("SH\\SH_0108\\SH_0108", 2);
        this->writeSound("WP_COMMON\\WP_COMMON_00\\WP_COMMON_00", 12);
        this->writeSound("WP\\WP_0814\\WP_0814", 2);
        this->writeSound("WP\\WP_0816\\WP_0816", 2);
        this->writeSound("MT\\MT_HAVOK_WP_0814\\MT_HAVOK_WP_0814", 16);
        this->writeSound("MT\\MT_HAVOK_WP_0816\\MT_HAVOK_WP_0816", 16);
        this->writeSound("SH\\SH_AE00\\SH_AE00", 2);
        this->writeEffects(
            {0x040000B9, 0x040000D9, 0x040000DA, 0x03000013, 0x040000D7, 0x040000D8, 0x03000012, 0x04000123,
             0x04000124, 0x0400012A, 0x0600005F, 0x06000060, 0x06000061, 0x06000062, 0x06000065, 0x06000066,
             0x0B000020, 0x06000063, 0x06000064, 0x06000067, 0x06000068, 0x040000DB, 0x040000DC, 0x040000DD,
             0x040000DE, 0x03000014, 0x03000015, 0x060000EE, 0x060000EF, 0x03000050, 0x03000051, 0x03000052,
             0x03000053, 0x0400017D, 0x0400017E, 0x0400017F, 0x04000180, 0x060000F0, 0x060000F1, 0x060000EC,
             0x060000ED, 0x04000181, 0x04000182, 0x03000054, 0x03000055, 0x02000008, 0x0200000C, 0x03000021,
             0x040000E4, 0x03000016, 0x03000022, 0x04000125, 0x04000129});
    }
    // Undoes the online state a test may have set and takes the leftover effects off both lines
    // while the base rig still stands. The lists returned are dropped on purpose.
    void TearDown() override {
        Rig::setOnline(false);
        Rig::takeEffects(uShellModel01::kEffectLine);
        Rig::takeEffects(uShellModel::kMoveLine);
        Rig::TearDown();
    }

    /// A bomb of `type` thrown from `start` toward `target` as the launcher throws it.
    uShellModel01* launch(u8 type, const ZeVector3& start = ZeVector3(0, 500, 0),
                          const ZeVector3& target = ZeVector3(0, 500, 800), bool copy = false) {
        // The same thrower fills both unit arguments. By default the bomb starts 500 up and aims
        // 800 along +z at the same height.
        return zeCast<uShellModel01>(
            uShellModel01::create(start, target, &mThrower, &mThrower, type, 3, copy));
    }
    /// A bomb of `type` past its first frame.
    uShellModel01* running(u8 type) {
        // One frame takes the bomb from its first routine to the update routine. The check is an
        // EXPECT because an ASSERT can't be used in a function that returns a value.
        uShellModel01* bomb = launch(type);
        this->frame();
        EXPECT_EQ(bomb->mRno0, uCharacter::RoutineUpdate) << u32(type);
        return bomb;
    }
    static std::vector<uShellEffectA3*> blasts() { return unitsOf<uShellEffectA3>(uShellModel::kMoveLine); }
    static bool onShotLine(const cUnit* unit) { return movesOnLine(uShellModel::kMoveLine, unit); }
    // TearDown() makes the same call to clear the line, so keep the result instead of asking
    // twice.
    static std::vector<std::string> effectsOnLine() { return Rig::takeEffects(uShellModel01::kEffectLine); }

    // Held by value, so it outlives TearDown() and the bombs' pointers to it stay valid until
    // then.
    Thrower mThrower;
    // These three stay null until SetUp() has written the sounds.
    rSoundRequest* mpLandSe = nullptr;
    rSoundRequest* mpMineSe = nullptr;
    rSoundRequest* mpMineBounceSe = nullptr;
};

using BombTestRig = BombRig<OmTestRig>;
