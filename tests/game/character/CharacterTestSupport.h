#pragma once
// The main object on its test clock for the character members' tests, with a frame step the test sets and
// a frame of its units, and the collision tests' floor meshes.
#include "CollisionTestSupport.h"
#include "VelderTestMain.h"
#include "sApp.h"
#include "sInfoManager.h"
#include "sUnit.h"
#include "sVelderCollision.h"

#include <cmath>

/// The main object without a renderer; the frame step and the turbo switch are the test's.
class CharacterMain : public VelderTestMain {
public:
    CharacterMain() { mIsUseTurbo = true; }
    void setDelta(f32 delta) { mDeltaTime = delta; }
    cInfoGame& game() { return getInfoManager()->mGame; }
};

inline CharacterMain* makeCharacterMain() {
    sApp::spMainWindow = nullptr;  // the device tests of this program leave their window behind
    return new CharacterMain;
}

/// One frame of the unit manager under `main`: the moves, the collision step and the post-move pass.
inline void unitFrame(const sVelderMain& main) {
    sVelderCollision* collision = main.getCollision();
    collision->beginFrame();
    sUnit::spInstance->move();
    collision->move();
    sUnit::spInstance->move3();
}

/// The collision system over one mesh, for the length of a test.
struct StaticWorld {
    explicit StaticWorld(const SbcBuilder& builder) : mMesh(loadMesh(builder)) {
        EXPECT_NE(mSystem.addList(mMesh.get(), 1, false), nullptr);
    }
    MeshRef mMesh;
    sCollision mSystem;
};

inline bool nearVec(const ZeVector3& a, const ZeVector3& b, f32 tolerance) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
           std::fabs(a.z - b.z) <= tolerance;
}
