// The stage adjuster over a stage of 20,000 triangles with walls: 200 units walk each frame, half with
// the precise checks, half standing on push-apart boxes through the object push-out. Prints the time of
// one adjust call next to one raw segment test plus capsule move of the same unit (the adjuster's floor
// of work), and the time of the object push-out of a unit on a box.
#include "SbcBuilder.h"
#include "ZeRandom.h"
#include "cObjAdj.h"
#include "cScrAdj.h"
#include "rCollision.h"
#include "sMain.h"
#include "sVelderCollision.h"
#include "uCharacter.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Two triangles a cell give 100 * 100 * 2 = 20,000, the figure in the heading.
constexpr u32 kCells = 100;  // 100 x 100 cells of two triangles
constexpr f32 kCellSize = 40.0f;
// 100 * 40 * 0.5 = 2000, so the stage spans -2000 to 2000 on x and z.
constexpr f32 kHalf = kCells * kCellSize * 0.5f;
constexpr u32 kUnits = 200;
constexpr u32 kFrames = 200;
constexpr f32 kRadius = 25.0f;
constexpr f32 kHeight = 120.0f;

// Gives heights from -60 to 60. The mesh corners and the starting positions both use it, so a unit
// starts at ground level without a query against the mesh.
f32 heightAt(f32 x, f32 z) { return 60.0f * std::sin(x * 0.004f) * std::cos(z * 0.003f); }

/// Rolling ground with a low wall every 400 units along x.
SbcBuilder stage() {
    SbcBuilder builder;
    const auto corner = [](u32 i, u32 j) {
        const f32 x = -kHalf + f32(i) * kCellSize, z = -kHalf + f32(j) * kCellSize;
        return ZeVector3(x, heightAt(x, z), z);
    };
    // Splits the grid into sixteen parts of 25 x 25 cells. With ti = 1, i runs from 25 to 49, so
    // the parts meet without gaps or shared cells.
    for (u32 ti = 0; ti < 4; ++ti) {
        for (u32 tj = 0; tj < 4; ++tj) {
            builder.addPart();
            for (u32 i = ti * kCells / 4; i < (ti + 1) * kCells / 4; ++i) {
                for (u32 j = tj * kCells / 4; j < (tj + 1) * kCells / 4; ++j) {
                    // Every tenth column is a wall, 10 * 40 = 400 units apart, and every third
                    // cell along z is left open. The lift raises only the j + 1 edge, so a wall
                    // cell is a steep slope climbing 150 over 40 units. Each quad works out its
                    // own corners, so its neighbours stay on the ground.
                    const bool isWall = i % 10 == 0 && j % 3 != 0;
                    const ZeVector3 lift(0, isWall ? 150.0f : 0.0f, 0);
                    builder.addQuad(corner(i, j), corner(i, j + 1) + lift, corner(i + 1, j + 1) + lift,
                                    corner(i + 1, j));
                }
            }
        }
    }
    return builder;
}

class BenchMain : public sMain {};

// The unit sits behind a pointer, so its address stays the same wherever the vector keeps the
// walker. mPos is the bench's own position, and the timed loops work from it.
struct Walker {
    std::unique_ptr<uCharacter> mpUnit = std::make_unique<uCharacter>();
    cScrAdj mAdjuster;
    ZeVector3 mPos;
    ZeVector3 mDir;
    bool mIsOnBox = false;
};

}  // namespace

int main() {
    BenchMain main;
    const SbcBuilder builder = stage();
    auto* mesh = new rCollision;
    if (!builder.load(*mesh)) {
        std::printf("the stage does not load\n");
        return 1;
    }
    sVelderCollision collision;
    collision.addList(mesh, 1, false);
    std::printf("stage: %u triangles; %u units, half precise, half on boxes\n", builder.getTriangleNum(),
                kUnits);

    // The fixed seed gives the same positions and directions on every run, so timings can be
    // compared.
    ZeRandom random(5150);
    std::vector<Walker> walkers(kUnits);
    auto box = std::make_unique<uCharacter>();
    // One node for each odd unit, kUnits / 2 = 100 in all. A change to the parity rule below has
    // to change this number too.
    box->mObjAdj.init(box.get(), kUnits / 2);
    box->mObjAdj.update(true);  // the first update only starts
    for (u32 i = 0; i < kUnits; ++i) {
        Walker& w = walkers[i];
        const f32 x = (random.nextFloat() - 0.5f) * 2.0f * (kHalf - 400.0f);
        const f32 z = (random.nextFloat() - 0.5f) * 2.0f * (kHalf - 400.0f);
        const f32 angle = random.nextFloat() * 6.2831853f;
        w.mPos = ZeVector3(x, heightAt(x, z), z);
        // A unit vector times 8: a walker asks for 8 units a frame, level, and leaves the height
        // to the adjuster.
        w.mDir = ZeVector3(std::cos(angle), 0, std::sin(angle)) * 8.0f;
        w.mAdjuster.setup(kRadius, kHeight, ZeVector3(), rCollision::kTypeMask, 1);
        // Parity picks the role. Even units walk with the precise checks and odd ones stand on a
        // box, so every adjust call that is timed is a precise one.
        w.mAdjuster.mPreciseCheck = i % 2 == 0;
        w.mIsOnBox = i % 2 == 1;
        w.mpUnit->mGroup = 1;
        w.mpUnit->setPos(w.mPos);
        w.mAdjuster.updateObjAdj(w.mpUnit.get(), true);  // the first query only starts
        if (w.mIsOnBox) {
            cObjAdjTree::Node* node = box->mObjAdj.addNode(1, cVelderTree::Node::ShapeObb);
            // The two points lie 60 to each side, 30 below and 20 above, so the unit's position is
            // inside the box and there is something to push out.
            node->setPoint(0, w.mPos + ZeVector3(-60, -30, -60));
            node->setPoint(1, w.mPos + ZeVector3(60, 20, 60));
            node->mAttr = 0x1;
            node->mEntry = true;
        }
    }

    double adjustUs = 0.0, rawUs = 0.0, pushOutUs = 0.0;
    // Gathers the results of all timed calls and is printed at the end, so the optimiser cannot
    // drop the calls as unused.
    u64 fold = 0;
    const ZeQuaternion upright(0, 0, 0, 1);
    for (u32 frame = 0; frame < kFrames; ++frame) {
        Clock::time_point start = Clock::now();
        collision.beginFrame();
        box->mObjAdj.update(true);
        for (Walker& w : walkers) {
            if (w.mIsOnBox) {
                w.mpUnit->mOldPos = w.mPos;
                w.mAdjuster.updateObjAdj(w.mpUnit.get(), true);
            }
        }
        // The queries are set up before this step and read after it, which is why the walkers are
        // visited twice. The time of the whole sequence counts as push-out.
        collision.move();
        for (Walker& w : walkers) {
            if (w.mIsOnBox)
                fold += w.mAdjuster.applyObjAdj(w.mPos, 0);
        }
        pushOutUs += std::chrono::duration<double, std::micro>(Clock::now() - start).count();

        start = Clock::now();
        for (Walker& w : walkers) {
            if (w.mIsOnBox)
                continue;
            // The old position is kept for two uses: adjust needs both ends of the step, and the
            // distance really covered shows whether the walker was stopped.
            const ZeVector3 old = w.mPos;
            w.mPos = old + w.mDir;
            fold = fold * 31 + w.mAdjuster.adjust(old, w.mPos, upright);
            // A walker that is stopped turns round.
            if (length(w.mPos - old) < 1.0f)
                w.mDir = -w.mDir;
        }
        adjustUs += std::chrono::duration<double, std::micro>(Clock::now() - start).count();

        start = Clock::now();
        for (Walker& w : walkers) {
            if (w.mIsOnBox)
                continue;
            const ZeVector3 up(0, kRadius, 0), top(0, kRadius + kHeight, 0);
            // The capsule's axis runs from 25 to 145 above the feet, so with the radius it covers
            // 0 to 170. The moved capsule is a local, and the walker stays where adjust left it.
            ZeCapsule moved(w.mPos + w.mDir + up, w.mPos + w.mDir + top, kRadius);
            ZeVector3 hit;
            ZePlane plane;
            fold += collision.checkSegment(
                ZeLineSegment(w.mPos + ZeVector3(0, 50, 0), w.mPos - ZeVector3(0, 10, 0)), &hit, &plane,
                nullptr, 1, rCollision::kTypeMask);
            sCollision::MoveParam param;
            param.mMode = 1;
            param.mListMask = 1;
            fold += collision.moveCapsule(ZeCapsule(w.mPos + up, w.mPos + top, kRadius), moved, 0, param,
                                          rCollision::kTypeMask, true);
        }
        rawUs += std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    }
    // 200 frames * 100 units = 20,000. It divides all three sums, since walkers and box units are
    // each half of the units.
    const double calls = f64(kFrames) * (kUnits / 2);
    std::printf("%-36s %10.3f us\n", "adjust, per call", adjustUs / calls);
    std::printf("%-36s %10.3f us\n", "checkSegment + moveCapsule, per call", rawUs / calls);
    std::printf("%-36s %10.2f\n", "ratio", adjustUs / rawUs);
    std::printf("%-36s %10.3f us  (fold %llu)\n", "object push-out, per unit on a box", pushOutUs / calls,
                static_cast<unsigned long long>(fold));
    // The list is dropped before the mesh it refers to is released.
    collision.clearLists();
    box->mObjAdj.release();
    mesh->release();
    return 0;
}
