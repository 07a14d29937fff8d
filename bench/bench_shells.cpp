// Effect-only shells in a fight: 100 and 1,000 main bullets (type 2) and 100 blasts (type 9) fired at 50
// target characters over a floor of 20,000 triangles. One frame is the shell line's move, the targets'
// hit update, the collision move, the targets' resolve and the shell line's post-move; spent shells are
// fired again so that the count holds. The line runs on the main thread and on 4 job threads; the figures
// are microseconds per frame, the best of five blocks. Everything comes from the game's heaps, as in the
// game: without them every block is a page reservation of its own under one lock.
#include "BenchGameHeaps.h"
#include "BenchMain.h"
#include "SbcBuilder.h"
#include "ZeRandom.h"
#include "rCollision.h"
#include "sUnit.h"
#include "sVelderCollision.h"
#include "uCharacter.h"
#include "uShellEffect00.h"
#include "uShellEffectA3.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr u32 kShellLine = 17;
constexpr u32 kTargetNum = 50;
constexpr u32 kCells = 100;  // 100 x 100 cells of two triangles
constexpr f32 kCellSize = 100.0f;
constexpr f32 kHalf = kCells * kCellSize * 0.5f;
constexpr u32 kFloorAttr = 0x1000;

SbcBuilder floorStage() {
    SbcBuilder builder;
    for (u32 tile = 0; tile < 10; ++tile) {
        builder.addPart();
        for (u32 i = tile * 10; i < tile * 10 + 10; ++i) {
            for (u32 j = 0; j < kCells; ++j) {
                const f32 x0 = -kHalf + f32(i) * kCellSize, z0 = -kHalf + f32(j) * kCellSize;
                const f32 x1 = x0 + kCellSize, z1 = z0 + kCellSize;
                builder.addQuad({x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}, kFloorAttr);
            }
        }
    }
    return builder;
}

/// The blast row of an enemy's explosion.
cShellA3Param blastRow() {
    cShellA3Param r{};
    r.mParam.Point = 2400;
    r.mParam.Attribute = 0x2;
    r.mParam.DestructionLevel = 4;
    r.mMoveTimer = 5.0f;
    r.mHitRadius = 20.0f;
    r.mSpeed = 230.0f;
    r.mAcceleration = 5.0f;
    return r;
}
const cShellA3Param kBlastRow = blastRow();

class Fight {
public:
    // The targets stand in rows of ten, 300 apart from 2000 ahead, each with one damage sphere 100 up.
    Fight(u32 bullets, u32 blasts) : mBullets(bullets), mBlasts(blasts), mRandom(91 + bullets + blasts) {
        for (u32 i = 0; i < kTargetNum; ++i) {
            auto target = std::make_unique<uCharacter>();
            target->setState(cUnit::StateAlive);
            target->mControlStatus = 3;
            const ZeVector3 at((f32(i % 10) - 4.5f) * 300.0f, 0.0f, 2000.0f + f32(i / 10) * 300.0f);
            target->setPos(at);
            target->mHit.init(target.get(), 1, true);
            cHitTree::Node* body =
                target->mHit.addNode(cHitTree::Node::TypeDamage, cHitTree::Node::ShapeSphere);
            body->setPoint(0, at + ZeVector3(0, 100, 0));
            body->setPoint(1, at + ZeVector3(0, 100, 0));
            body->mRadius = 60.0f;
            body->mGroup = reinterpret_cast<uintptr_t>(target.get());
            body->mEntry = true;
            mTargets.push_back(std::move(target));
        }
    }
    ~Fight() {
        while (cUnit* unit = sUnit::spInstance->getLine(kShellLine).getTop()) {
            sUnit::spInstance->removeUnit(unit);
            delete unit;
        }
    }

    /// Fires shells until the line holds the fight's count; they start alive, their resources taken as
    /// loaded.
    void refill() {
        u32 bullets = 0, blasts = 0;
        for (cUnit* unit = sUnit::spInstance->getLine(kShellLine).getTop(); unit; unit = unit->getNext()) {
            if (unit->getState() != cUnit::StateAlive)
                continue;
            bullets += zeCast<uShellEffect00>(unit) ? 1 : 0;
            blasts += zeCast<uShellEffectA3>(unit) ? 1 : 0;
        }
        for (; bullets < mBullets; ++bullets)
            add(new (uVelderEffectEdit::allocUnit(sizeof(uShellEffect00)))
                    uShellEffect00(start(), aim(), nullptr, nullptr, 2));
        for (; blasts < mBlasts; ++blasts) {
            const ZeVector3 from = aim() - ZeVector3(0, 0, 400);
            add(new (uVelderEffectEdit::allocUnit(sizeof(uShellEffectA3)))
                    uShellEffectA3(from, aim(), nullptr, nullptr, &kBlastRow, 9, 0, 0, -1.0f));
        }
    }
    void frame(sVelderCollision& collision) {
        refill();
        collision.beginFrame();
        sUnit::spInstance->moveLine(kShellLine);
        for (auto& target : mTargets)
            target->mHit.update();
        collision.move();
        for (auto& target : mTargets)
            target->mHit.updateActive();
        sUnit::spInstance->moveLine3(kShellLine);
    }

private:
    void add(uShellEffect* shell) {
        shell->mControlStatus = 1;
        shell->setState(cUnit::StateAlive);
        sUnit::spInstance->addUnit(kShellLine, shell);
    }
    ZeVector3 start() { return {(mRandom.nextFloat() - 0.5f) * 3000.0f, 120.0f, 0.0f}; }
    ZeVector3 aim() {
        const uCharacter& target = *mTargets[mRandom.next() % kTargetNum];
        return target.getPos() + ZeVector3((mRandom.nextFloat() - 0.5f) * 200.0f, 100.0f, 0.0f);
    }

    u32 mBullets, mBlasts;
    ZeRandom mRandom;
    std::vector<std::unique_ptr<uCharacter>> mTargets;
};

// Five frames to warm up, then the best of five blocks of 30 frames, in microseconds a frame.
double time(Fight& fight, sVelderCollision& collision, BenchMain& main, u32 threads) {
    main.setFrameThreads(threads);
    collision.mMultiThreaded = threads > 1;
    sUnit::spInstance->getLine(kShellLine).setParallel(threads > 1);
    constexpr u32 kFrames = 30;
    for (u32 i = 0; i < 5; ++i)
        fight.frame(collision);
    double best = 0.0;
    for (u32 block = 0; block < 5; ++block) {
        const Clock::time_point begin = Clock::now();
        for (u32 i = 0; i < kFrames; ++i)
            fight.frame(collision);
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - begin).count() / kFrames;
        best = block == 0 || us < best ? us : best;
    }
    return best;
}

// Each case times the same fight on the main thread and then on four threads, over one collision world
// of the floor sized for the case's shells and targets.
int run() {
    BenchMain main;
    main.setMaxFps(1e6f);
    sUnit units;
    const SbcBuilder stage = floorStage();
    auto* mesh = new rCollision;
    if (!stage.load(*mesh)) {
        std::printf("the floor does not load\n");
        return 1;
    }
    std::printf("floor: %u triangles, %u targets\n", stage.getTriangleNum(), kTargetNum);
    std::printf("%-22s %14s %14s\n", "shells", "main thread us", "4 threads us");
    const struct {
        const char* mpName;
        u32 mBullets, mBlasts;
    } cases[] = {{"100 bullets", 100, 0}, {"1000 bullets", 1000, 0}, {"100 blasts", 0, 100}};
    for (const auto& c : cases) {
        sVelderCollision collision;
        collision.setNodeListSize(8, 4 * (c.mBullets + c.mBlasts + kTargetNum), 4 * (c.mBullets + c.mBlasts),
                                  0);
        collision.addList(mesh, 2, false);
        double us[2];
        {
            Fight fight(c.mBullets, c.mBlasts);
            us[0] = time(fight, collision, main, 1);
            us[1] = time(fight, collision, main, 4);
        }
        std::printf("%-22s %14.1f %14.1f\n", c.mpName, us[0], us[1]);
        collision.clearLists();
    }
    mesh->release();
    return 0;
}

}  // namespace

int main() {
    const BenchGameHeaps heaps;
    return run();
}
