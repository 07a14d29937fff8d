// Ragdolls: 50 models of 12 joints, each joint on a body of a constraint layout linked to its parent's by a
// ball-and-socket, falling onto a fixed box. Per frame, the physics step of the world against the mapping
// of every ragdoll's bodies onto its joints with the world matrices rebuilt, in the same run.
#include "ZeMemory.h"
#include "rHavokConstraintLayout.h"
#include "sHavok.h"
#include "uHavokModel.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The layout and the bodies come from these counts. The joint numbers are stored as u8 and s8, so
// kJoints must stay below 128.
constexpr u32 kRagdolls = 50;
constexpr u32 kJoints = 12;
constexpr u32 kFrames = 300;
constexpr f32 kBone = 20.0f;  // centimetres between joints

/// A chain of joints along x, each the child of the one before.
class Ragdoll : public uHavokModel {
public:
    Ragdoll() {
        // This is raw storage, so it holds no objects until the loop constructs a Joint in each
        // place.
        mpJoint = static_cast<Joint*>(zeAlloc(ZeHeapSlot::Unit, sizeof(Joint) * kJoints, 32));
        for (u32 j = 0; j < kJoints; ++j) {
            new (&mpJoint[j]) Joint();
            mpJoint[j].mNo = u8(j);
            // Joint 0 is the root, and every other joint's parent has a lower number. At rest
            // joint 11 lies 11 * 20 = 220 cm along x from the root.
            mpJoint[j].mParent = j == 0 ? kNoJoint : u8(j - 1);
            mpJoint[j].mTrans = j == 0 ? ZeVector3() : ZeVector3(kBone, 0.0f, 0.0f);
        }
        mJointNum = kJoints;
        // The map has no initial value, so all 256 places are written: 0 to 11 map to themselves,
        // 12 to 255 to kNoJoint.
        for (u32 i = 0; i < 256; ++i)
            mMap[i] = i < kJoints ? u8(i) : kNoJoint;
        // This points into the object itself, so a ragdoll must stay at its address. Main holds
        // each by unique_ptr, and the vector moves only pointers as it grows.
        mpJointMap = mMap;
    }
    // Call this after setPos or setAngle and before the bodies are made, so that the matrices show
    // the new placement.
    void rebuild() {
        uCoord::updateLocalMatrix();
        updateWorldMatrix();
    }

    // Filled by createJointBodies, read by applyBodiesToJoints each frame, and handed back through
    // removeBody at the end.
    cPhysicsBody* mpBodies[kJoints] = {};

private:
    u8 mMap[256];
};

double since(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

}  // namespace

int main() {
    auto havok = std::make_unique<sHavok>();
    havok->createBoxBody(0, {3000.0f, 50.0f, 3000.0f}, 0.0f, {0.0f, -50.0f, 0.0f}, 2, 0.1f, 0.05f, 0.5f,
                         0.1f);

    rHavokConstraintLayout layout;
    if (!layout.resizeInfo(kJoints)) {
        std::printf("the layout could not be made\n");
        return 1;
    }
    for (u32 j = 0; j < kJoints; ++j) {
        rHavokConstraintLayout::LayoutInfo& e = *layout.getInfo(j);
        e.mShape = rHavokConstraintLayout::ShapeBox;
        e.mReference = s8(j);
        e.mSize = {kBone * 0.4f, 4.0f, 4.0f};
        e.mSetPos = {kBone * 0.5f, 0.0f, 0.0f};
        e.mMass = 1.0f;
        e.mFriction = 0.5f;
        e.mLinearDamping = 0.1f;
        e.mAngularDamping = 0.05f;
        // The root has nothing to hang from, so it gets no constraint. Joint 5, for example, is
        // linked to parent 4 with its pivot at (20, 0, 0).
        e.mConstraint =
            j == 0 ? rHavokConstraintLayout::ConstraintNone : rHavokConstraintLayout::ConstraintBallSocket;
        e.mParent = s8(j == 0 ? 0 : j - 1);
        e.mPivot = j == 0 ? ZeVector3() : ZeVector3(kBone, 0.0f, 0.0f);  // the joint, at the parent's end
        // Every slot gets a filler value first, then slot 0 takes this entry's own joint and its
        // parent, -1 for the root.
        for (u32 k = 0; k < 8; ++k) {
            e.mReferenceList[k] = -1;
            e.mParentList[k] = 0;
        }
        e.mReferenceList[0] = s8(j);
        e.mParentList[0] = s8(j == 0 ? -1 : j - 1);
    }

    std::vector<std::unique_ptr<Ragdoll>> ragdolls;
    for (u32 i = 0; i < kRagdolls; ++i) {
        auto ragdoll = std::make_unique<Ragdoll>();
        // A grid of ten by five, 400 apart, at three heights. Ragdoll 23 starts at (-800, 270,
        // -200).
        ragdoll->setPos(
            {f32(i % 10) * 400.0f - 2000.0f, 150.0f + f32(i % 3) * 60.0f, f32(i / 10) * 400.0f - 1000.0f});
        ragdoll->setAngle({0.3f * f32(i % 5), 0.7f * f32(i), 0.0f});
        ragdoll->rebuild();
        if (!havok->createJointBodies(ragdoll.get(), &layout, ragdoll->mpBodies)) {
            std::printf("the joint bodies could not be made\n");
            return 1;
        }
        ragdolls.push_back(std::move(ragdoll));
    }

    double step = 0.0;
    double mapping = 0.0;
    for (u32 frame = 0; frame < kFrames; ++frame) {
        Clock::time_point at = Clock::now();
        havok->move();
        step += since(at);
        at = Clock::now();
        // Mapping follows the step, so it works on the poses this frame's physics has just
        // produced.
        for (auto& ragdoll : ragdolls) {
            ragdoll->applyBodiesToJoints(&layout, ragdoll->mpBodies);
            ragdoll->updateWorldMatrix();
        }
        mapping += since(at);
    }
    step /= kFrames;
    mapping /= kFrames;
    std::printf(
        "%u ragdolls of %u bodies, %u frames: mapping and world update %.1f us per frame; physics step "
        "%.1f us per frame; ratio %.3f\n",
        kRagdolls, kJoints, kFrames, mapping, step, mapping / step);
    for (auto& ragdoll : ragdolls) {
        // The loop variable is a reference, so removeBody gets the address of the ragdoll's own
        // slot and not of a copy.
        for (cPhysicsBody*& body : ragdoll->mpBodies)
            havok->removeBody(&body);
    }
    return 0;
}
