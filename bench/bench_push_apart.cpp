// Push-apart in a crowd: fighters about one body radius apart, each with two capsule nodes and the swept
// fighter node. One frame is every set's update, the collision move, every resolve and every push, timed
// on 1 and 4 job threads, on 1 thread with the contact pass scanning every target instead of its grid, and
// against a loop that tests every pair of nodes of different owners with the same shape test and pair
// callback, then resolves and pushes the same way. Everything comes from the game's heaps, as in the game.
#include "BenchGameHeaps.h"
#include "BenchMain.h"
#include "ZeCollide.h"
#include "ZeGeometry.h"
#include "ZeRandom.h"
#include "cObjAdj.h"
#include "rObjAdj.h"
#include "sVelderCollision.h"
#include "uFighter.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Node = cObjAdjTree::Node;

constexpr f32 kBodyRadius = 25.0f;
constexpr f32 kSpacing = kBodyRadius * 3.0f;  // one body radius between neighbours

/// Legs and chest capsules of the crowd's data, on the owner's own matrix.
rObjAdj* makeData() {
    auto* data = new rObjAdj;
    data->resizeNodes(2);
    for (u32 i = 0; i < 2; ++i) {
        auto* node = static_cast<rObjAdj::Node*>(data->getNode(i));
        node->mShape = 1;
        node->mJnt0 = -1;
        node->mJnt1 = -1;
        node->mY0 = 20.0f + 60.0f * f32(i);
        node->mY1 = node->mY0 + 50.0f;
        node->mRadius = kBodyRadius;
        node->mWeight = 80.0f + 40.0f * f32(i);
    }
    return data;
}

class Crowd {
public:
    Crowd(u32 count, rObjAdj* data) {
        const u32 side = u32(std::ceil(std::sqrt(f32(count))));
        for (u32 i = 0; i < count; ++i) {
            auto unit = std::make_unique<uFighter>();
            place(*unit, ZeVector3((f32(i % side) - f32(side) * 0.5f) * kSpacing, 0,
                                   (f32(i / side) - f32(side) * 0.5f) * kSpacing));
            unit->mObjAdj.setup(unit.get(), data);
            unit->mObjAdj.enterAll();
            unit->mObjAdj.update(true);  // the first update only starts
            mUnits.push_back(std::move(unit));
        }
    }

    /// Everyone steps towards the middle a little, as a crowd presses together.
    void walk(ZeRandom& random) {
        for (auto& unit : mUnits) {
            const ZeVector3 at = unit->getPos();
            const ZeVector3 step = ZeVector3(-at.x, 0, -at.z) * 0.002f +
                                   ZeVector3(random.nextFloat() - 0.5f, 0, random.nextFloat() - 0.5f) * 4.0f;
            place(*unit, at + step);
        }
    }
    void update() {
        for (auto& unit : mUnits)
            unit->mObjAdj.update(true);
    }
    /// Every query node against every node of every other owner, with the collision move's test.
    void testEveryPair() {
        for (auto& unit : mUnits) {
            for (u32 i = 0; i < unit->mObjAdj.getNum(); ++i) {
                Node* a = unit->mObjAdj.getNode(i);
                if (!a || !a->mActiveOld || a->mType != Node::TypeSoft)
                    continue;
                const ZeCapsule& capsule = zeCast<ZeGeomCapsule>(a->mpGeometry)->mCapsule;
                for (auto& other : mUnits) {
                    if (other.get() == unit.get())
                        continue;
                    for (u32 k = 0; k < other->mObjAdj.getNum(); ++k) {
                        Node* b = other->mObjAdj.getNode(k);
                        if (!b || !b->mActiveOld)
                            continue;
                        ZeContact contact;
                        if (!testCapsuleCapsule(capsule, zeCast<ZeGeomCapsule>(b->mpGeometry)->mCapsule,
                                                &contact))
                            continue;
                        contact.dist = -contact.dist;
                        cObjAdj::pairCallback(&unit->mObjAdj, sCollision::EventContact, a, b, &contact, 0);
                    }
                }
            }
        }
    }
    void resolveAndPush() {
        for (auto& unit : mUnits)
            unit->mObjAdj.resolve();
        for (auto& unit : mUnits) {
            ZeVector3 at = unit->getPos();
            if (unit->mObjAdj.applyPush(at, ZeVector3()))
                place(*unit, at);
        }
    }
    /// Where everyone stands, folded into one number.
    u64 fold() const {
        u64 out = 0;
        for (const auto& unit : mUnits)
            out = out * 31 + u64(s64(unit->getPos().x * 8.0f)) * 7 + u64(s64(unit->getPos().z * 8.0f));
        return out;
    }

private:
    static void place(uFighter& unit, const ZeVector3& at) {
        unit.setPos(at);
        unit.uCoord::updateLocalMatrix();
        unit.uCoord::updateWorldMatrix();
    }

    std::vector<std::unique_ptr<uFighter>> mUnits;
};

enum Mode { OneThread, FourThreads, Scan, Brute, ModeNum };

/// Microseconds per frame of a fresh crowd, the best of five blocks of `frames` frames after two to warm up
/// (the first sweeps every fighter's swept node in from the origin), so that other programs' bursts on a
/// busy machine show less; `fold` is where the crowd stands after its fifth frame, which every mode must
/// agree on. The walk between frames is not timed. One thread runs the collision move on the calling thread.
double time(u32 count, rObjAdj* data, sVelderCollision& collision, BenchMain& main, Mode mode, u32 frames,
            u64& fold) {
    collision.mMultiThreaded = mode == FourThreads;
    collision.mUseTargetGrid = mode != Scan;
    main.setFrameThreads(mode == FourThreads ? 4 : 1);
    Crowd crowd(count, data);
    ZeRandom random(count);
    u32 frame = 0;
    const auto step = [&] {
        crowd.walk(random);
        const Clock::time_point start = Clock::now();
        collision.beginFrame();
        crowd.update();
        if (mode == Brute)
            crowd.testEveryPair();
        else
            collision.move();
        crowd.resolveAndPush();
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        if (++frame == 5)
            fold = crowd.fold();
        return us;
    };
    step();
    step();
    double best = 0.0;
    for (u32 block = 0; block < 5; ++block) {
        double us = 0.0;
        for (u32 i = 0; i < frames; ++i)
            us += step();
        us /= frames;
        best = block == 0 || us < best ? us : best;
    }
    return best;
}

int run() {
    BenchMain main;
    rObjAdj* data = makeData();
    std::printf("%-6s %12s %12s %12s %12s %9s %9s\n", "N", "1 thread us", "4 threads us", "scan us",
                "brute us", "scan/1", "brute/4");
    for (const u32 count : {64u, 256u, 1024u}) {
        sVelderCollision collision;
        // The game sizes the push-apart list for its own scenes; the crowd needs room for all of its nodes.
        collision.setNodeListSize(2, count * 3, count * 3, 0);
        double us[ModeNum];
        u64 folds[ModeNum] = {};
        const u32 frames = count >= 1024 ? 10 : 30;
        for (u32 m = 0; m < ModeNum; ++m)
            us[m] = time(count, data, collision, main, Mode(m), m == Brute && count >= 1024 ? 1 : frames,
                         folds[m]);
        const bool isSame = folds[OneThread] == folds[Brute] && folds[FourThreads] == folds[Brute] &&
                            folds[Scan] == folds[Brute];
        std::printf("%-6u %12.1f %12.1f %12.1f %12.1f %9.2f %9.2f%s\n", count, us[OneThread], us[FourThreads],
                    us[Scan], us[Brute], us[Scan] / us[OneThread], us[Brute] / us[FourThreads],
                    isSame ? "" : "  (pushes differ!)");
    }
    data->release();
    return 0;
}

}  // namespace

int main() {
    const BenchGameHeaps heaps;
    return run();
}
