#pragma once
// The objects creatures leave behind, on the shared device: a stage floor in collision lists 1 (probes and
// bounces) and 2 (ground knocks), a creature of the tests' own with 60 loose joints 10 apart along x that
// stands in for the spawners, fixed random draws, and read-outs of the units a spawn made.
#include "CollisionTestSupport.h"
#include "OmTestRig.h"
#include "UnitLineSupport.h"
#include "sVelderMain.h"

#include <memory>
#include <string>
#include <vector>

/// 60 loose joints 10 apart along x.
class Om40Source : public uCharacter {
    ZE_CLASS(Om40Source, uCharacter)
public:
    Om40Source() { mpResMan = &sSet; }
    ~Om40Source() override { sSet.release(); }
    bool bindResources() override {
        return sSet.create(0) && sSet.setModel("model\\test\\om40src") && sSet.applyModel(this);
    }
    static cResMan sSet;
};

class Om40Rig : public OmTestRig {
protected:
    // Fixed random values, with the spawners still making objects.
    static constexpr u32 kSystemFixedRandom = 0x20 | 0x1000000;
    static constexpr f32 kSourceHeight = 200.0f;
    static constexpr u32 kKnockAttr = 0x1000;

    void SetUp() override {
        OmTestRig::SetUp();
        writeModel("model\\test\\om40src", 60, false);
        mpMain->mSystemFlag |= kSystemFixedRandom;
        SbcBuilder floor;
        floor.addPart();
        addFloor(floor, 0, 0, 5000, 0.0f, false, 0x400);
        mpFloor = std::make_unique<MeshRef>(loadMesh(floor));
        ASSERT_NE(mpMain->getCollision()->addList(mpFloor->get(), 1, false), nullptr);
        SbcBuilder ground;
        ground.addPart();
        addFloor(ground, 0, 0, 5000, 0.0f, false, kKnockAttr);
        mpGround = std::make_unique<MeshRef>(loadMesh(ground));
        ASSERT_NE(mpMain->getCollision()->addList(mpGround->get(), 2, false), nullptr);
        mpSource = place<Om40Source>({0.0f, kSourceHeight, 0.0f});
        frame();
    }
    void TearDown() override {
        mpMain->mSystemFlag &= ~kSystemFixedRandom;
        mpMain->setDelta(1.0f);
        mpMain->mIsUseTurbo = true;
        mpMain->getCollision()->clearLists();
        mpFloor.reset();
        mpGround.reset();
        OmTestRig::TearDown();
    }
    /// The units of class T on the spawner's line.
    template <class T>
    static std::vector<T*> spawned() {
        return unitsOf<T>(kSpawnLine);
    }
    static bool onSpawnLine(const cUnit* unit) { return movesOnLine(kSpawnLine, unit); }
    /// The effect files spawned on line 0 and on the stage objects' effect line since the last call, taken
    /// off them.
    static std::vector<std::string> effects() {
        std::vector<std::string> files = takeEffects();
        for (const std::string& f : takeEffects(uOm::kEffectLine))
            files.push_back(f);
        return files;
    }
    /// A member spawned at the source with it as generator.
    template <class T>
    T* spawnAtSource() {
        T* unit = spawnFromRecord<T>(mpSource->getPos());
        if (unit)
            unit->mpGenerator = mpSource;
        return unit;
    }
    /// `unit` and its controller off their lines and deleted.
    static void discard(uCharacter* unit) {
        for (cUnit* u = sUnit::spInstance->getLine(kSpawnControlLine).getTop(); u;) {
            cUnit* next = u->getNext();
            if (auto* control = zeCast<uCtrlOm>(u); control && control->mpChar == unit) {
                sUnit::spInstance->removeUnit(control);
                delete control;
            }
            u = next;
        }
        sUnit::spInstance->removeUnit(unit);
        delete unit;
    }
    /// Frames until `unit` leaves the spawner's line, at most `limit`.
    u32 framesUntilGone(const cUnit* unit, u32 limit) {
        return framesUntil([&] { return !onSpawnLine(unit); }, limit);
    }

    std::unique_ptr<MeshRef> mpFloor;
    std::unique_ptr<MeshRef> mpGround;
    Om40Source* mpSource = nullptr;
};
