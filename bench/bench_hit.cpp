// Hit detection in a crowd: every character carries 12 damage volumes and swings 2 capsule attacks with a
// new attack id every frame. One frame is every hit set's update, the collision move and every resolve,
// timed on 1 and 4 job threads, on 1 thread with the contact pass scanning every target instead of its
// grid, and against a loop that tests every attack against every damage node of every other character with
// the same shape tests and pair rules, then resolves the same way. Two runs:
// without stage tests, and with them against the collision benchmarks' stage of about 200,000 triangles.
// Everything comes from the game's heaps, as in the game.
#include "BenchGameHeaps.h"
#include "BenchMain.h"
#include "CollisionBenchScene.h"
#include "ZeCollide.h"
#include "ZeGeometry.h"
#include "cHitParam.h"
#include "cHitUniqueID.h"
#include "sVelderCollision.h"
#include "uCharacter.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Node = cHitTree::Node;

constexpr u32 kDamageNodes = 12;
constexpr u32 kAttacks = 2;
constexpr f32 kSpacing = 70.0f;
constexpr u32 kStageAttr = 0x1000;  // a face type the stage tests look for

/// A crowd on a square grid around the stage's middle, standing on the terrain.
class Crowd {
public:
    Crowd(u32 count, bool isStageTested) {
        const u32 side = u32(std::ceil(std::sqrt(f32(count))));
        ZeRandom random(977 + count);
        for (u32 i = 0; i < count; ++i) {
            auto character = std::make_unique<uCharacter>();
            character->mControlStatus = u8(1 + i % 3);
            character->mGroup = u8(1 + i % 3);
            const f32 x = (f32(i % side) - f32(side) * 0.5f) * kSpacing;
            const f32 z = (f32(i / side) - f32(side) * 0.5f) * kSpacing;
            const ZeVector3 feet(x, bench::terrainHeight(x, z), z);
            character->setPos(feet);
            cHit& set = character->mHit;
            set.init(character.get(), kDamageNodes + kAttacks, true);
            for (u32 n = 0; n < kDamageNodes; ++n) {
                const bool isSphere = n % 2 == 0;
                Node* node = set.addNode(1, isSphere ? 0 : 1);
                const f32 height = 20.0f + f32(n) * 12.0f;
                const f32 angle = f32(n) * 1.9f;
                const ZeVector3 p0 =
                    feet + ZeVector3(std::cos(angle) * 12.0f, height, std::sin(angle) * 12.0f);
                node->setPoint(0, p0);
                node->setPoint(1, isSphere ? p0 : p0 + ZeVector3(0, 25, 0));
                node->mRadius = 20.0f + random.nextFloat() * 20.0f;
                node->mEntry = true;
            }
            for (u32 a = 0; a < kAttacks; ++a) {
                Node* node = set.addNode(0, 1);
                node->mAttr = (isStageTested ? 0 : 0x100) | (a == 0 ? 0x1 : 0);
                node->mRadius = 15.0f;
                node->mEntry = true;
                node->getAtckParam()->mParam.Point = 10 + s32(a);
                mAttacks.push_back(node);
            }
            mCharacters.push_back(std::move(character));
        }
    }

    /// This frame's swings: from the chest round the character, each with a new attack id.
    void swing(u32 frame) {
        for (size_t i = 0; i < mAttacks.size(); ++i) {
            Node* node = mAttacks[i];
            const ZeVector3 chest = mCharacters[i / kAttacks]->getPos() + ZeVector3(0, 90, 0);
            const f32 angle = f32(frame) * 0.7f + f32(i) * 2.3f;
            node->setPoint(0, chest);
            node->setPoint(1, chest + ZeVector3(std::cos(angle) * 110.0f, -60.0f, std::sin(angle) * 110.0f));
            node->mUniqueID = cHitUniqueID::newId();
        }
    }
    void update() {
        for (auto& character : mCharacters)
            character->mHit.update();
    }
    void resolve() {
        for (auto& character : mCharacters)
            character->mHit.updateActive();
    }
    /// Every attack against every damage node of every other character, the collision move's shape
    /// tests and pair callback included.
    void testEveryPair() {
        for (Node* attack : mAttacks) {
            if (!attack->mActiveOld)
                continue;
            const ZeCapsule& capsule = zeCast<ZeGeomCapsule>(attack->mpGeometry)->mCapsule;
            for (auto& character : mCharacters) {
                if (character.get() == attack->mpUnit)
                    continue;
                for (u32 n = 0; n < kDamageNodes; ++n) {
                    Node* damage = character->mHit.getNode(n);
                    ZeContact contact;
                    const ZeGeometry* shape = damage->mpGeometry;
                    const bool isMet =
                        shape->mType == kZeGeomSphere
                            ? testCapsuleSphere(nullptr, capsule, zeCast<ZeGeomSphere>(shape)->mSphere,
                                                &contact)
                            : testCapsuleCapsule(capsule, zeCast<ZeGeomCapsule>(shape)->mCapsule, &contact);
                    if (isMet)
                        cHit::testContactPair(attack, damage, contact.point);
                }
            }
        }
    }
    /// What the frame hurt, folded into one number.
    u64 fold() const {
        u64 out = 0;
        for (const auto& character : mCharacters) {
            for (u32 n = 0; n < kDamageNodes; ++n)
                out = out * 31 + u64(character->mHit.getNode(n)->getDmgParam()->mNum);
        }
        return out;
    }

private:
    std::vector<std::unique_ptr<uCharacter>> mCharacters;
    std::vector<Node*> mAttacks;
};

enum Mode { OneThread, FourThreads, Scan, Brute, ModeNum };

/// Microseconds per frame, the best of five blocks of `frames` frames after two to warm up, so that other
/// programs' bursts on a busy machine show less; `fold` gathers what the first three frames hurt, which
/// every mode must agree on. One thread runs the collision move on the calling thread.
double time(Crowd& crowd, sVelderCollision& collision, BenchMain& main, Mode mode, u32 frames, u64& fold) {
    collision.mMultiThreaded = mode == FourThreads;
    collision.mUseTargetGrid = mode != Scan;
    main.setFrameThreads(mode == FourThreads ? 4 : 1);
    double best = 0.0;
    u32 frame = 0;
    const auto step = [&] {
        crowd.swing(frame);
        collision.beginFrame();
        crowd.update();
        if (mode == Brute)
            crowd.testEveryPair();
        else
            collision.move();
        crowd.resolve();
        if (frame >= 2 && frame < 5)
            fold = fold * 31 + crowd.fold();
        ++frame;
    };
    step();
    step();
    for (u32 block = 0; block < 5; ++block) {
        const Clock::time_point start = Clock::now();
        for (u32 i = 0; i < frames; ++i)
            step();
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count() / frames;
        best = block == 0 || us < best ? us : best;
    }
    return best;
}

int run() {
    BenchMain main;
    const SbcBuilder stage = bench::stage(kStageAttr);
    auto* mesh = new rCollision;
    if (!stage.load(*mesh)) {
        std::printf("the stage does not load\n");
        return 1;
    }
    std::printf("stage: %u triangles; %u damage nodes and %u capsule attacks per character\n",
                stage.getTriangleNum(), kDamageNodes, kAttacks);
    std::printf("%-6s %-9s %12s %12s %12s %12s %9s %9s\n", "N", "stage", "1 thread us", "4 threads us",
                "scan us", "brute us", "scan/1", "brute/4");
    for (const bool isStageTested : {false, true}) {
        for (const u32 count : {32u, 128u, 512u}) {
            sVelderCollision collision;
            // The game sizes the damage list for its own scenes; the crowd needs room for all of its nodes.
            collision.setNodeListSize(8, count * kDamageNodes, count * kAttacks, 0);
            if (isStageTested)
                collision.addList(mesh, 2, false);
            Crowd crowd(count, isStageTested);
            double us[ModeNum];
            u64 folds[ModeNum] = {};
            const u32 frames = count >= 512 ? 10 : 40;
            for (u32 m = 0; m < ModeNum; ++m)
                us[m] =
                    time(crowd, collision, main, Mode(m), m == Brute && count >= 512 ? 3 : frames, folds[m]);
            const bool isSame = folds[OneThread] == folds[Brute] && folds[FourThreads] == folds[Brute] &&
                                folds[Scan] == folds[Brute];
            std::printf("%-6u %-9s %12.1f %12.1f %12.1f %12.1f %9.2f %9.2f%s\n", count,
                        isStageTested ? "tested" : "off", us[OneThread], us[FourThreads], us[Scan], us[Brute],
                        us[Scan] / us[OneThread], us[Brute] / us[FourThreads],
                        isSame ? "" : "  (hits differ!)");
            collision.clearLists();
        }
    }
    mesh->release();
    return 0;
}

}  // namespace

int main() {
    const BenchGameHeaps heaps;
    return run();
}
