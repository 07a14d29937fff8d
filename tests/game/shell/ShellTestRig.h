#pragma once
// Effect-only shells over the game's main object: effect files at the paths of the ids a test fires, shells
// fired as their creators fire them (allocated, constructed, control status and online id, move line 17),
// a frame stepper, and read-outs of the effect units the shells spawned.
#include "EffectUnitSupport.h"
#include "UnitLineSupport.h"
#include "sNetwork.h"
#include "sUnit.h"
#include "sVelderCollision.h"
#include "sVelderEffect.h"
#include "uCharacter.h"
#include "uShellEffect.h"

#include <initializer_list>
#include <new>
#include <string>
#include <utility>
#include <vector>

/// A live enemy of the player's shots with one damage sphere, counting its hits with the damage the
/// character's rules give each.
class ShellTarget : public uCharacter {
public:
    /// The sphere of `radius` at `pos`, grouped with the target as a character's own nodes are.
    bool place(const ZeVector3& pos, f32 radius) {
        setState(cUnit::StateAlive);
        mControlStatus = 3;
        setPos(pos);
        if (!mHit.init(this, 1, true))
            return false;
        cHitTree::Node* body = mHit.addNode(cHitTree::Node::TypeDamage, cHitTree::Node::ShapeSphere);
        if (!body)
            return false;
        body->setPoint(0, pos);
        body->setPoint(1, pos);
        body->mRadius = radius;
        body->mEntry = true;
        body->mGroup = reinterpret_cast<uintptr_t>(this);
        return true;
    }
    void receiveHit(cHitTree::Node* damage, cHitTree::Node* attack, cUnit* attacker) override {
        ++mHits;
        mDamage = calcDamage(damage, attack, attacker, false);
        mpAttacker = attacker;
    }
    u32 mHits = 0;
    s32 mDamage = -1;
    cUnit* mpAttacker = nullptr;
};

class ShellTestRig : public EffectUnitTest {
public:
    static constexpr u32 kShellLine = 17;
    static constexpr u32 kEffectLine = 18;

    void SetUp() override {
        EffectUnitTest::SetUp();
        mpMain->mSystemFlag |= sVelderMain::SystemBenchmark;  // every random unit is 1.0
    }
    void TearDown() override {
        for (u32 line : {kShellLine, kEffectLine})
            clearLine(line);
        if (sNetwork::spInstance)
            sNetwork::spInstance->mNetFlags = 0;
        EffectUnitTest::TearDown();
    }

    /// A shell of class `T` fired as its creators fire it.
    template <class T, class... Args>
    T* fire(u8 controlStatus, u32 netId, Args&&... args) {
        void* memory = uVelderEffectEdit::allocUnit(sizeof(T));
        if (!memory)
            return nullptr;
        T* shell = new (memory) T(std::forward<Args>(args)...);
        shell->mControlStatus = controlStatus;
        shell->mNetUniqueId = netId;
        sUnit::spInstance->addUnit(kShellLine, shell);
        return shell;
    }
    /// One frame of a shell outside the unit manager: its move, then its post-move.
    static void step(uShellEffect& shell) {
        shell.move();
        shell.move3();
    }

    /// One frame of `shell` and `targets` through the collision system: the shell's move, the targets'
    /// hit update, the collision move, the targets' resolve and the shell's post-move.
    void hitFrame(uShellEffect& shell, std::initializer_list<ShellTarget*> targets) {
        sVelderCollision& collision = *mpMain->getCollision();
        collision.beginFrame();
        shell.move();
        for (ShellTarget* target : targets)
            target->mHit.update();
        collision.move();
        for (ShellTarget* target : targets)
            target->mHit.updateActive();
        shell.move3();
    }

    /// An effect file of one looping element for each id, loaded and held so that requests spawn units.
    void writeEffects(std::initializer_list<u32> ids) {
        for (u32 id : ids) {
            const char* path = sVelderEffect::getFilePath(id);
            ASSERT_NE(path, nullptr) << std::hex << id;
            ASSERT_NE(load(path, {element()}), nullptr) << path;
        }
    }
    /// The file name of effect `id`.
    static std::string effectFile(u32 id) {
        const std::string path = sVelderEffect::getFilePath(id);
        return path.substr(path.rfind('\\') + 1);
    }
    /// The file names of the effect units spawned on `line` since the last call; they are taken off it.
    static std::vector<std::string> takeEffects(u32 line = kEffectLine) {
        std::vector<std::string> files;
        cUnit* unit = sUnit::spInstance->getLine(line).getTop();
        while (unit) {
            cUnit* next = unit->getNext();
            if (zeCast<uVelderEffectEdit>(unit) && !zeCast<uShellEffect>(unit)) {
                files.push_back(unit->getUnitName());
                sUnit::spInstance->removeUnit(unit);
                delete unit;
            }
            unit = next;
        }
        return files;
    }
    /// The effect units (not shells) on `line`, left there.
    static std::vector<uVelderEffectEdit*> effectUnits(u32 line) {
        std::vector<uVelderEffectEdit*> units;
        for (cUnit* unit = sUnit::spInstance->getLine(line).getTop(); unit; unit = unit->getNext()) {
            if (auto* edit = zeCast<uVelderEffectEdit>(unit); edit && !zeCast<uShellEffect>(unit))
                units.push_back(edit);
        }
        return units;
    }
};
