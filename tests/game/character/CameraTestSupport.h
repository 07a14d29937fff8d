#pragma once
// The camera tests: the character families' fixture with a stage of static collision the camera's
// queries see, a game camera unit, and shapes to build the stage from.
#include "CharacterWorldSupport.h"
#include "SbcBuilder.h"
#include "cPlayer.h"
#include "uCtrlCamera.h"
#include "uVelderCamera.h"

#include <cmath>
#include <memory>

/// The yaw of a direction, +Z toward +X.
inline f32 yawOf(const ZeVector3& v) { return std::atan2(v.x, v.z); }
inline f32 flatLength(const ZeVector3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

class CameraTest : public CharacterFamilyTest {
public:
    /// Faces the camera's queries see.
    static constexpr u32 kCameraFace = 0x1000;

    void SetUp() override {
        CharacterFamilyTest::SetUp();
        mpMain->setDelta(1.0f);
    }
    void TearDown() override {
        clearStage();
        CharacterFamilyTest::TearDown();
    }
    /// The mesh as a list the camera queries (and the characters' queries) meet.
    void addCameraStage(const SbcBuilder& builder) {
        mpCameraMesh = std::make_unique<MeshRef>(loadMesh(builder));
        EXPECT_NE(mpMain->getCollision()->addList(mpCameraMesh->get(), 3, false), nullptr);
    }
    void clearStage() {
        mpMain->getCollision()->clearLists();
        mpCameraMesh.reset();
    }
    /// A square of half size `half` in the plane y = `height`, facing up or down.
    static void addFloorTo(SbcBuilder& builder, f32 height, f32 half, bool facingUp) {
        const ZeVector3 a(-half, height, -half), b(half, height, -half), c(half, height, half),
            d(-half, height, half);
        if (facingUp)
            builder.addQuad(a, d, c, b, kCameraFace);
        else
            builder.addQuad(a, b, c, d, kCameraFace);
    }
    /// A square of half size `half` in the plane z = `depth`, facing -z or +z.
    static void addWallTo(SbcBuilder& builder, f32 depth, f32 half, bool facingMinusZ) {
        const ZeVector3 a(-half, -half, depth), b(half, -half, depth), c(half, half, depth),
            d(-half, half, depth);
        if (facingMinusZ)
            builder.addQuad(a, d, c, b, kCameraFace);
        else
            builder.addQuad(a, b, c, d, kCameraFace);
    }

protected:
    /// A controller of the local player on line 8 with its camera unit.
    static uCtrlCamera* makeCamera() {
        auto* camera = new uCtrlCamera(0);
        EXPECT_TRUE(sUnit::spInstance->addUnit(cPlayer::kCameraLine, camera));
        EXPECT_NE(camera->createCamera(), nullptr);
        return camera;
    }
    /// A controller following a new character of `T` at `position`, `flag0` set in its flags.
    template <typename T>
    uCtrlCamera* follow(T*& character, const ZeVector3& position = {}, u32 flag0 = 0) {
        character = place<T>(12, position);
        character->mUCharFlag0 |= flag0;
        uCtrlCamera* camera = makeCamera();
        camera->setupForChar(character, 255, 0.0f);
        return camera;
    }
    static void step(uCtrlCamera* camera, u32 frames = 1) {
        for (u32 i = 0; i < frames; ++i) {
            camera->move();
            camera->move3();
        }
    }
    static uCamera& unit(uCtrlCamera* camera) { return *camera->mpCam; }

    std::unique_ptr<MeshRef> mpCameraMesh;
};
