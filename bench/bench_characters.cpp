// Characters through the whole unit pass: N fighters of a 40-joint model playing one looping motion, half
// standing and half walking on a floor of 20,000 triangles with a physics world under it, each frame their
// chain of steps (culling with its area probe, timers, the routine, the motion, the move, the stage adjust,
// the transforms and the collision volumes) and their post-move pass, both through the unit manager. Timed
// against N plain model units playing the same motion on the same line, on 1 and 4 job threads, in
// microseconds per frame, with the ratio. The collision step between the two passes is timed apart, and the
// characters run a second time without their stage adjusters, whose sweeps take most of their frame.
// Then N fighters walking a 20-node route of a path system (action 118) against the same N standing
// (action 0), on one job thread.
// The search case: N humans on line 12, half of them enemies, each looking for the nearest enemy human
// (without and with the line of sight) and asking whether it sees it, against a plain walk of the line
// reading each position.
// The controller case: N enemy-controlled fighters each driven by an enemy controller with a trivial think,
// against the same fighters without controllers, on one job thread.
// The human case: N humans running and firing with their aim-blended leg and upper-body layers (motion lists
// holding every motion of the run and fire tables) against N plain fighters playing one motion, on one job
// thread.
// The mech case: N piloted mechs walking with their walk motions and an action change every 30 frames (so
// that the after-glow layers store and fade), and N hover-dashing, against N plain walking fighters, on one
// job thread.
// The creature case: N two-clawed creatures with their two feelers of sixteen spring points, half walking
// and half turning in place through the creature-common routines, against N plain walking fighters, on one
// job thread; then the feelers' own step alone over the same creatures.
// Everything comes from the game's heaps, as in the game, but the units from a larger heap in the "Unit"
// slot, with room for 1,000 characters.
#include "BenchGameHeaps.h"
#include "BenchMain.h"
#include "BenchModels.h"
#include "BenchScratch.h"
#include "BenchWindow.h"
#include "MotionBuilder.h"
#include "SbcBuilder.h"
#include "ZeHeapAllocator.h"
#include "ZeMemoryStream.h"
#include "cCharParam.h"
#include "cPathMesh.h"
#include "cPhysicsPack.h"
#include "cThink.h"
#include "rCollision.h"
#include "rModel.h"
#include "rMotionList.h"
#include "sAreaHit.h"
#include "sBattle.h"
#include "sHavok.h"
#include "sPathFind.h"
#include "sRender.h"
#include "sShader.h"
#include "sUnit.h"
#include "sVelderCollision.h"
#include "uCtrlEnemy.h"
#include "uFighter.h"
#include "uGh00.h"
#include "uHuman.h"
#include "uRigant.h"
#include "uWeapon.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr u32 kJointNum = 40;
constexpr u32 kFrameNum = 60;
constexpr u32 kLine = 12;
constexpr u32 kCells = 100;  // 100 x 100 cells of two triangles
constexpr f32 kCellSize = 80.0f;
constexpr f32 kHalf = kCells * kCellSize * 0.5f;
constexpr f32 kWalkSpeed = 3.0f;
constexpr u32 kRounds = 5;

f32 heightAt(f32 x, f32 z) { return 40.0f * std::sin(x * 0.002f) * std::cos(z * 0.0017f); }

/// A spine of eight joints with four limbs of eight hanging from it.
std::string characterModel(u32 jointNum = kJointNum) {
    return spineModel(jointNum, ZeVector3(0.0f, 10.0f, 1.0f));
}

/// One looping motion: a packed rotation per frame on every joint; `count` copies of it for a bank.
std::string motionList(u32 count = 1) {
    using namespace motion_file;
    EntryDesc motion;
    motion.mFrameNum = kFrameNum;
    motion.mLoopFrame = 0;
    for (u32 j = 0; j < kJointNum; ++j) {
        std::vector<u32> keys;
        for (u32 f = 0; f < kFrameNum; ++f)
            keys.push_back(packed32((j * 37 + f * 5) & 0x1FF, (j * 11 + f * 3) & 0x1FF, 0x400, 0));
        motion.mTracks.push_back(
            {rMotion::KindRotationPacked32, rMotion::UsageRotation, 2, u8(j), 1.0f, words<u32>(keys)});
    }
    return buildLmt(std::vector<EntryDesc>(count, motion));
}

/// The rolling floor of 20,000 triangles.
SbcBuilder floorMesh() {
    const auto corner = [](u32 i, u32 j) {
        const f32 x = -kHalf + f32(i) * kCellSize, z = -kHalf + f32(j) * kCellSize;
        return ZeVector3(x, heightAt(x, z), z);
    };
    SbcBuilder builder;
    for (u32 ti = 0; ti < 4; ++ti) {
        for (u32 tj = 0; tj < 4; ++tj) {
            builder.addPart();
            for (u32 i = ti * kCells / 4; i < (ti + 1) * kCells / 4; ++i) {
                for (u32 j = tj * kCells / 4; j < (tj + 1) * kCells / 4; ++j)
                    builder.addQuad(corner(i, j), corner(i, j + 1), corner(i + 1, j + 1), corner(i + 1, j));
            }
        }
    }
    return builder;
}

/// The stage's physics: a fixed floor under the whole mesh, 1 m below it.
std::vector<u8> stagePack() {
    cPhysicsPackWriter writer;
    writer.setWorld({{0.0f, -9.8f, 0.0f}, 15000.0f, 0.1f, 4, 0, 1});
    const f32 h = kHalf * sHavok::kToWorld;
    const ZeFloat3 vertices[] = {{-h, -1, -h}, {-h, -1, h}, {h, -1, h}, {h, -1, -h}};
    const u32 indices[] = {0, 1, 2, 0, 2, 3};
    const u32 mesh = writer.mesh(vertices, 4, indices, 2);
    writer.addBody(writer.addSystem(), cPhysicsPackWriter::BodyDesc{}, mesh);
    return writer.finish();
}

/// A fighter that stands, or walks round the floor turning a little each frame.
class BenchFighter : public uFighter {
public:
    void initRoutine() override {
        uFighter::initRoutine();
        mRno0 = RoutineUpdate;
    }
    void modeAction() override {
        if (!mIsWalking)
            return;
        mHeading += 0.01f;
        mSpd = ZeVector3(std::cos(mHeading), 0.0f, std::sin(mHeading)) * kWalkSpeed;
    }

    bool mIsWalking = false;
    f32 mHeading = 0.0f;
};

/// A piloted mech that walks, or hover-dashes, round the floor and changes its action every 30 frames.
class BenchMech : public uRigant {
public:
    bool bindResources() override { return true; }
    void initRoutine() override {
        uRigant::initRoutine();
        mRno0 = RoutineUpdate;
    }
    void modeAction() override {
        if (++mFrames % 30 == 0)
            requestActionForce(0, mIsHovering ? 27 : 11);
        mHeading += 0.01f;
        mMoveVec = ZeVector3(std::cos(mHeading), 0.0f, std::sin(mHeading));
        mSpd = mMoveVec * kWalkSpeed;
        if (mIsHovering) {
            mIsNowHover = true;
            updateHoverDashMotion();
        } else {
            updateMoveMotion();
        }
    }

    bool mIsHovering = false;
    u32 mFrames = 0;
    f32 mHeading = 0.0f;
};

/// A two-clawed creature without files: it walks (action 241) or turns (240) toward a point ahead.
class BenchCreature : public uGh00 {
public:
    bool bindResources() override { return true; }
    void initRoutine() override {
        uGh00::initRoutine();
        requestAction(0, mIsWalking ? 241 : 240);
    }
    void modeAction() override {
        mHeading += 0.01f;
        mMoveVec = ZeVector3(std::cos(mHeading), 0.0f, std::sin(mHeading));
        mTargetPos = getPos() + mMoveVec * 1000.0f;
        if (mIsWalking)
            mSpd = mMoveVec * kWalkSpeed;
    }

    bool mIsWalking = false;
    f32 mHeading = 0.0f;
};

/// The enemy think of the bench fighters' unit code: it asks for nothing.
class BenchThink : public cThink {
    ZE_CLASS(BenchThink, cThink)
public:
    bool think(uCharacter* character) override {
        ++mThinkNum;
        return character != nullptr;
    }
    u32 mThinkNum = 0;
};
ZE_CLASS_DEFINE_EX(BenchThink, cThink, Unit, u32(uControl::FamilyEnemy) << 24 | 0x01FFFF, 0)

constexpr u32 kRouteNodes = 20;

/// A fighter that runs the route walk to one end of the route and back, or stands.
class RouteFighter : public uFighter {
public:
    void initRoutine() override {
        uFighter::initRoutine();
        mRno0 = RoutineUpdate;
    }
    bool hasRunSpeed() const override { return true; }
    void afterAction() override {
        if (mRno2 != 118 || mRno3 != 3)
            return;
        mIsBack = !mIsBack;
        setGoalPos(mIsBack ? mStart : mEnd);
        requestActionForce(0, 118);
    }

    ZeVector3 mStart;
    ZeVector3 mEnd;
    bool mIsBack = false;
};

/// One path mesh: a chain of nodes across the floor, each linked to its neighbours, with links long enough
/// to be found from anywhere on it.
void buildRoute(sPathFind& paths) {
    paths.setPathMeshNum(1);
    cPathMesh* mesh = paths.getPathMesh(0);
    mesh->createNodes(kRouteNodes);
    for (u32 i = 0; i < kRouteNodes; ++i) {
        const f32 x = -kHalf + 1000.0f + f32(i) * (2.0f * kHalf - 2000.0f) / f32(kRouteNodes - 1);
        const f32 z = 600.0f * std::sin(f32(i));
        const ZeVector3 p(x, heightAt(x, z), z);
        mesh->getNode(i)->setRegion(p - ZeVector3(50.0f, 50.0f, 50.0f), p + ZeVector3(50.0f, 50.0f, 50.0f));
    }
    for (u32 i = 0; i < kRouteNodes; ++i) {
        cPathNode* node = mesh->getNode(i);
        const u32 links = (i > 0) + (i + 1 < kRouteNodes);
        node->setLinkNum(links);
        u32 slot = 0;
        if (i > 0)
            node->setLink(slot++, mesh->getNode(i - 1), 20000.0f);
        if (i + 1 < kRouteNodes)
            node->setLink(slot, mesh->getNode(i + 1), 20000.0f);
    }
}

/// A human that only stands where it was put.
class BenchHuman : public uHuman {};

/// A gun that only records its shot requests.
class BenchGun : public uWeapon {
public:
    BenchGun() {
        static const cWeaponParam kRecords[cWeaponParam::RecordNum] = {};
        setParamTable(kRecords);
    }
};

/// A human of the bench's own set that runs and fires all the time.
class BenchRunner : public uHuman {
public:
    bool bindResources() override { return true; }
    void initRoutine() override {
        uHuman::initRoutine();
        mRno0 = RoutineUpdate;
        requestAction(ModeMove, 2);
    }
    void modeAction() override {
        mHeading += 0.01f;
        mTargetPos = getPos() + ZeVector3(std::cos(mHeading), 0.2f, std::sin(mHeading)) * 500.0f;
        mMotSeq[0] |= 1u << 28;  // the body motion allows upper-body work
        mShotReq |= 1;
        uHuman::modeAction();
        mSpd = ZeVector3(std::cos(mHeading), 0.0f, std::sin(mHeading)) * kWalkSpeed;
    }

    f32 mHeading = 0.0f;
};

/// The search case over `count` humans: microseconds per frame of the searches without and with the
/// sight flag, and of the plain walk.
void benchSearches(u32 count, u32 frames) {
    std::unique_ptr<cCharParam[]> senses(new cCharParam[count]);  // outlives the units
    auto units = std::make_unique<sUnit>();
    const u32 side = u32(std::ceil(std::sqrt(f32(count))));
    const f32 spacing = (2.0f * kHalf - 2000.0f) / f32(side);
    for (u32 i = 0; i < count; ++i) {
        cCharParam& block = senses[i];
        block.mViewRange = 3000;
        block.mViewAngle = 2048;
        block.mDetectionRange = 300;
        block.mTerritory = -1;
        auto* human = new BenchHuman;
        const f32 x = -kHalf + 1000.0f + (f32(i % side) + 0.5f) * spacing;
        const f32 z = -kHalf + 1000.0f + (f32(i / side) + 0.5f) * spacing;
        human->setPos(ZeVector3(x, heightAt(x, z) + 100.0f, z));
        human->mGroup = uCharacter::GroupHuman;
        human->mControlStatus = i % 2 ? uCharacter::ControlEnemy : uCharacter::ControlNpc;
        human->mpCharParam = &block;
        human->setState(cUnit::StateAlive);
        human->setTrans(true);
        human->setDrawEnable(true);
        units->addUnit(kLine, human);
    }
    double best[3] = {1e30, 1e30, 1e30};
    u32 seen = 0;
    ZeVector3 sum;
    for (u32 round = 0; round < kRounds; ++round) {
        for (u32 kind = 0; kind < 3; ++kind) {
            const Clock::time_point at = Clock::now();
            for (u32 f = 0; f < frames; ++f) {
                for (cUnit* unit = units->getLine(kLine).getTop(); unit; unit = unit->getNext()) {
                    auto* human = static_cast<uCharacter*>(unit);
                    if (kind == 2) {
                        sum = sum + human->getPos();
                        continue;
                    }
                    f32 distance = 0.0f;
                    uCharacter* found = uCharacter::findNearestHuman(human, distance, kind == 1, false);
                    seen += human->canSee(found, false, false) ? 1 : 0;
                }
            }
            const double us = std::chrono::duration<double, std::micro>(Clock::now() - at).count() / frames;
            best[kind] = std::min(best[kind], us);
        }
    }
    std::printf("%5u humans: findNearestHuman and canSee %9.1f us, with the sight flag %9.1f us; plain walk "
                "%6.1f us; ratios %.1f and %.1f (%u seen, sum %.0f)\n",
                count, best[0], best[1], best[2], best[0] / best[2], best[1] / best[2], seen, sum.x);
}

struct Timing {
    double mMove = 0.0;
    double mPost = 0.0;
    double mCollision = 0.0;
};

/// An enemy of family `group` over the model and its motions, loaded.
void dressEnemy(uCharacter& unit, rModel* model, rMotionList* list, u8 group) {
    unit.setModel(model);
    unit.setMotionList(list, 0);
    unit.mUCharFlag0 |= uCharacter::Flag0MotionLoaded;
    unit.mGroup = group;
    unit.mControlStatus = uCharacter::ControlEnemy;
}

/// `count` units on the line, on a grid within the floor.
template <class Make>
void addUnits(sUnit& units, u32 count, Make make) {
    const u32 side = u32(std::ceil(std::sqrt(f32(count))));
    const f32 spacing = (2.0f * kHalf - 2000.0f) / f32(side);
    for (u32 i = 0; i < count; ++i) {
        const f32 x = -kHalf + 1000.0f + (f32(i % side) + 0.5f) * spacing;
        const f32 z = -kHalf + 1000.0f + (f32(i / side) + 0.5f) * spacing;
        uModel* unit = make(i);
        unit->setPos(ZeVector3(x, heightAt(x, z), z));
        unit->setMotion(0, 0, 0.0f, f32(i % kFrameNum), 1.0f, 0);
        units.addUnit(kLine, unit);
    }
}

// Six frames to warm up, then the mean over `frames` frames of the unit, collision and post-move passes,
// in microseconds a frame.
Timing timeFrames(BenchMain& main, sUnit& units, sVelderCollision& collision, u32 threads, u32 frames) {
    main.setJobThreadNum(threads);
    main.moveOneFrame();
    const auto frame = [&](Timing* timing) {
        collision.beginFrame();
        Clock::time_point at = Clock::now();
        units.move();
        Clock::time_point next = Clock::now();
        if (timing)
            timing->mMove += std::chrono::duration<double, std::micro>(next - at).count();
        collision.move();
        at = Clock::now();
        if (timing)
            timing->mCollision += std::chrono::duration<double, std::micro>(at - next).count();
        units.move3();
        if (timing)
            timing->mPost += std::chrono::duration<double, std::micro>(Clock::now() - at).count();
    };
    for (u32 i = 0; i < 6; ++i)
        frame(nullptr);
    Timing timing;
    for (u32 i = 0; i < frames; ++i)
        frame(&timing);
    timing.mMove /= frames;
    timing.mPost /= frames;
    timing.mCollision /= frames;
    return timing;
}

template <class T>
bool loadFrom(T& resource, std::string& bytes, const char* path) {
    ZeMemoryStream stream(bytes.data(), u32(bytes.size()), ZeMemoryStream::AccessRead);
    resource.setPath(path);
    return resource.load(stream);
}

/// The systems the characters reach, too large for the stack.
struct Systems {
    sVelderCollision mCollision;
    sHavok mHavok;
    sBattle mBattle;
    sAreaHit mAreaHit;
};

}  // namespace

int main() {
    const BenchGameHeaps heaps;
    BenchScratch scratch;
    openBenchWindow();
    auto render = std::make_unique<sRender>();
    render->resetDevice();
    auto shader = std::make_unique<sShader>();
    ZeHeapAllocator unitHeap("Unit", 3, 0x8000000);
    zeSetSlot(ZeHeapSlot::Unit, &unitHeap);
    auto main = std::make_unique<BenchMain>();
    main->setMaxFps(1e6f);

    std::string modelBytes = characterModel(), listBytes = motionList();
    auto model = std::make_unique<rModel>();
    auto list = std::make_unique<rMotionList>();
    if (!loadFrom(*model, modelBytes, "bench\\fighter") || !loadFrom(*list, listBytes, "bench\\fighter")) {
        std::printf("the model or the motion list did not load\n");
        return 1;
    }
    auto systems = std::make_unique<Systems>();
    sVelderCollision& collision = systems->mCollision;
    const SbcBuilder floor = floorMesh();
    auto* mesh = new rCollision;
    if (!floor.load(*mesh) || !collision.addList(mesh, 1, false)) {
        std::printf("the floor did not load\n");
        return 1;
    }
    const std::vector<u8> pack = stagePack();
    if (!systems->mHavok.loadPhysicsData(pack.data(), u32(pack.size()))) {
        std::printf("the stage pack did not load: %s\n", systems->mHavok.getPackError());
        return 1;
    }
    std::printf("logical processors: %u; %u joints, floor of %u triangles\n",
                main->getCPULogicalProcessorNum(), kJointNum, floor.getTriangleNum());

    for (u32 count : {100u, 400u, 1000u}) {
        const u32 frames = count == 1000 ? 60 : 200;
        Timing characters[2][2], models[2];
        for (auto& pair : characters) {
            for (Timing& t : pair)
                t.mMove = t.mPost = t.mCollision = 1e30;
        }
        for (Timing& t : models)
            t.mMove = 1e30;
        for (u32 adjusted = 0; adjusted < 2; ++adjusted) {
            auto units = std::make_unique<sUnit>();
            addUnits(*units, count, [&](u32 i) {
                auto* fighter = new BenchFighter;
                dressEnemy(*fighter, model.get(), list.get(), uCharacter::GroupHuman);
                fighter->mIsWalking = i % 2 == 1;
                fighter->mHeading = f32(i) * 0.7f;
                if (adjusted)
                    fighter->mScrAdj.setup(30.0f, 150.0f, ZeVector3(), rCollision::kTypeMask, 1);
                return fighter;
            });
            for (u32 round = 0; round < kRounds; ++round) {
                for (u32 k = 0; k < 2; ++k) {
                    const Timing t = timeFrames(*main, *units, collision, k ? 4 : 1, frames);
                    Timing& best = characters[adjusted][k];
                    best.mMove = std::min(best.mMove, t.mMove);
                    best.mPost = std::min(best.mPost, t.mPost);
                    best.mCollision = std::min(best.mCollision, t.mCollision);
                }
            }
        }
        {
            auto units = std::make_unique<sUnit>();
            addUnits(*units, count, [&](u32) {
                auto* unit = new uModel;
                unit->setModel(model.get());
                unit->setMotionList(list.get(), 0);
                return unit;
            });
            for (u32 round = 0; round < kRounds; ++round) {
                for (u32 k = 0; k < 2; ++k) {
                    const Timing t = timeFrames(*main, *units, collision, k ? 4 : 1, frames);
                    models[k].mMove = std::min(models[k].mMove, t.mMove);
                }
            }
        }
        for (u32 adjusted = 2; adjusted-- > 0;) {
            for (u32 k = 0; k < 2; ++k) {
                const Timing& t = characters[adjusted][k];
                const double pass = t.mMove + t.mPost;
                std::printf("%5u characters%s, %u thread%s: move %8.1f us + post-move %7.1f us = %8.1f us "
                            "(collision step %7.1f us); plain models %8.1f us; ratio %.2f\n",
                            count, adjusted ? "" : " without stage adjust", k ? 4 : 1, k ? "s" : " ", t.mMove,
                            t.mPost, pass, t.mCollision, models[k].mMove, pass / models[k].mMove);
            }
        }
    }
    {
        constexpr u32 kMechNum = 200;
        double best[3] = {1e30, 1e30, 1e30};
        for (u32 kind = 0; kind < 3; ++kind) {
            auto units = std::make_unique<sUnit>();
            addUnits(*units, kMechNum, [&](u32 i) -> uModel* {
                uCharacter* unit = nullptr;
                if (kind == 0) {
                    auto* fighter = new BenchFighter;
                    fighter->mIsWalking = true;
                    fighter->mHeading = f32(i) * 0.7f;
                    unit = fighter;
                } else {
                    auto* mech = new BenchMech;
                    mech->mIsHovering = kind == 2;
                    mech->mHeading = f32(i) * 0.7f;
                    mech->mFrames = i;
                    unit = mech;
                }
                dressEnemy(*unit, model.get(), list.get(), uCharacter::GroupMech);
                return unit;
            });
            for (u32 round = 0; round < kRounds; ++round) {
                const Timing t = timeFrames(*main, *units, collision, 1, 200);
                best[kind] = std::min(best[kind], t.mMove + t.mPost);
            }
        }
        std::printf(
            "%5u mechs, 1 thread: walking with after-glow %8.1f us (ratio %.2f); hover-dashing %8.1f us "
            "(ratio %.2f); plain fighters %8.1f us\n",
            kMechNum, best[1], best[1] / best[0], best[2], best[2] / best[0], best[0]);
    }

    {
        // Every common creature motion number the two-clawed creature plays is in the bank.
        constexpr u32 kCreatureNum = 200;
        std::string creatureBytes = characterModel(60), bankBytes = motionList(256);
        auto creatureModel = std::make_unique<rModel>();
        auto creatureBank = std::make_unique<rMotionList>();
        if (!loadFrom(*creatureModel, creatureBytes, "bench\\creature") ||
            !loadFrom(*creatureBank, bankBytes, "bench\\creature")) {
            std::printf("the creature model or motion list did not load\n");
            return 1;
        }
        double best[2] = {1e30, 1e30}, feelers = 1e30;
        for (u32 creatures = 0; creatures < 2; ++creatures) {
            auto units = std::make_unique<sUnit>();
            std::vector<BenchCreature*> made;
            addUnits(*units, kCreatureNum, [&](u32 i) -> uModel* {
                uCharacter* unit = nullptr;
                if (creatures) {
                    auto* creature = new BenchCreature;
                    creature->mIsWalking = i % 2 == 0;
                    creature->mHeading = f32(i) * 0.7f;
                    made.push_back(creature);
                    unit = creature;
                } else {
                    auto* fighter = new BenchFighter;
                    fighter->mIsWalking = true;
                    fighter->mHeading = f32(i) * 0.7f;
                    unit = fighter;
                }
                unit->setModel(creatures ? creatureModel.get() : model.get());
                unit->setMotionList(creatures ? creatureBank.get() : list.get(), 0);
                // Creatures far from the camera would stop: every unit of the case runs.
                unit->mUCharFlag0 |= uCharacter::Flag0MotionLoaded | uCharacter::Flag0NoCull;
                unit->mGroup = uCharacter::GroupCreature;
                unit->mControlStatus = uCharacter::ControlEnemy;
                return unit;
            });
            for (u32 round = 0; round < kRounds; ++round) {
                const Timing t = timeFrames(*main, *units, collision, 1, 200);
                best[creatures] = std::min(best[creatures], t.mMove + t.mPost);
            }
            for (u32 round = 0; creatures && round < kRounds; ++round) {
                const Clock::time_point at = Clock::now();
                for (u32 f = 0; f < 200; ++f) {
                    for (BenchCreature* creature : made) {
                        creature->mAntenna.mEntry = true;
                        creature->mAntenna.update(*creature);
                    }
                }
                const double us =
                    std::chrono::duration<double, std::micro>(Clock::now() - at).count() / 200.0;
                feelers = std::min(feelers, us);
            }
        }
        std::printf("%5u creatures with feelers, 1 thread: walking and turning %8.1f us (ratio %.2f); the "
                    "feelers alone %7.1f us (%.0f %%); plain fighters %8.1f us\n",
                    kCreatureNum, best[1], best[1] / best[0], feelers, 100.0 * feelers / best[1], best[0]);
    }

    {
        // Banks 0 and 2 hold every motion number the run and fire tables play.
        std::string bankBytes = motionList(256);
        auto bank0 = std::make_unique<rMotionList>();
        auto bank2 = std::make_unique<rMotionList>();
        if (!loadFrom(*bank0, bankBytes, "bench\\human0") || !loadFrom(*bank2, bankBytes, "bench\\human2")) {
            std::printf("the human motion lists did not load\n");
            return 1;
        }
        for (u32 count : {100u, 400u, 1000u}) {
            const u32 frames = count == 1000 ? 60 : 200;
            double best[2] = {1e30, 1e30};
            std::vector<std::unique_ptr<BenchGun>> guns;
            for (u32 humans = 0; humans < 2; ++humans) {
                auto units = std::make_unique<sUnit>();
                addUnits(*units, count, [&](u32 i) -> uModel* {
                    uCharacter* unit = nullptr;
                    if (humans) {
                        auto* human = new BenchRunner;
                        human->mHeading = f32(i) * 0.7f;
                        guns.push_back(std::make_unique<BenchGun>());
                        BenchGun* gun = guns.back().get();
                        gun->mGroup = uCharacter::GroupWeapon;
                        gun->mReaction = 2;
                        gun->setState(cUnit::StateAlive);
                        human->mpWp[0] = gun;
                        unit = human;
                    } else {
                        auto* fighter = new BenchFighter;
                        fighter->mIsWalking = true;
                        fighter->mHeading = f32(i) * 0.7f;
                        unit = fighter;
                    }
                    unit->setModel(model.get());
                    unit->setMotionList(bank0.get(), 0);
                    unit->setMotionList(bank2.get(), 2);
                    unit->mUCharFlag0 |= uCharacter::Flag0MotionLoaded;
                    unit->mGroup = uCharacter::GroupHuman;
                    unit->mControlStatus = uCharacter::ControlEnemy;
                    return unit;
                });
                for (u32 round = 0; round < kRounds; ++round) {
                    const Timing t = timeFrames(*main, *units, collision, 1, frames);
                    best[humans] = std::min(best[humans], t.mMove + t.mPost);
                }
                units.reset();
                guns.clear();
            }
            std::printf(
                "%5u humans running and firing, 1 thread: %8.1f us; plain fighters %8.1f us; ratio %.2f\n",
                count, best[1], best[0], best[1] / best[0]);
        }
    }

    auto paths = std::make_unique<sPathFind>();
    buildRoute(*paths);
    const ZeVector3 routeStart = paths->getPathMesh(0)->getNode(0)->mPos;
    const ZeVector3 routeEnd = paths->getPathMesh(0)->getNode(kRouteNodes - 1)->mPos;
    cCharParam patrol;
    patrol.mPatrolArea = 100000;
    for (u32 count : {100u, 400u, 1000u}) {
        const u32 frames = count == 1000 ? 60 : 200;
        double best[2] = {1e30, 1e30};
        for (u32 walking = 0; walking < 2; ++walking) {
            auto units = std::make_unique<sUnit>();
            addUnits(*units, count, [&](u32 i) {
                auto* fighter = new RouteFighter;
                dressEnemy(*fighter, model.get(), list.get(), uCharacter::GroupHuman);
                fighter->mpCharParam = &patrol;
                fighter->mStart = routeStart;
                fighter->mEnd = routeEnd;
                fighter->mIsBack = i % 2 == 1;
                fighter->setGoalPos(fighter->mIsBack ? routeStart : routeEnd);
                if (walking)
                    fighter->requestAction(0, 118);
                return fighter;
            });
            for (u32 round = 0; round < kRounds; ++round) {
                const Timing t = timeFrames(*main, *units, collision, 1, frames);
                best[walking] = std::min(best[walking], t.mMove + t.mPost);
            }
        }
        std::printf(
            "%5u fighters, 1 thread: walking a %u-node route %8.1f us; standing %8.1f us; ratio %.2f\n",
            count, kRouteNodes, best[1], best[0], best[1] / best[0]);
    }
    paths.reset();

    for (u32 count : {100u, 400u, 1000u}) {
        const u32 frames = count == 1000 ? 60 : 200;
        double best[2] = {1e30, 1e30};
        for (u32 driven = 0; driven < 2; ++driven) {
            auto units = std::make_unique<sUnit>();
            addUnits(*units, count, [&](u32 i) {
                auto* fighter = new BenchFighter;
                dressEnemy(*fighter, model.get(), list.get(), uCharacter::GroupHuman);
                fighter->mIsWalking = i % 2 == 1;
                fighter->mHeading = f32(i) * 0.7f;
                if (driven) {
                    uControl* controller = uControl::create(uControl::TypeEnemy);
                    controller->mpChar = fighter;
                    controller->bindThink();
                    units->addUnit(uControl::LinePlayerCtrl, controller);
                }
                return fighter;
            });
            for (u32 round = 0; round < kRounds; ++round) {
                const Timing t = timeFrames(*main, *units, collision, 1, frames);
                best[driven] = std::min(best[driven], t.mMove + t.mPost);
            }
        }
        std::printf("%5u enemy fighters, 1 thread: with controllers %8.1f us; without %8.1f us; ratio %.2f\n",
                    count, best[1], best[0], best[1] / best[0]);
    }

    for (u32 count : {200u, 1000u})
        benchSearches(count, count == 1000 ? 4 : 20);
    collision.clearLists();
    mesh->release();
    systems.reset();
    zeSetSlot(ZeHeapSlot::Unit, nullptr);
    return 0;
}
