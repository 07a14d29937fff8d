#pragma once
// A small stage pack: system 0 a fixed mesh floor of four triangles 20 m square at y = 0, system 1 a fixed
// box away from the floor and a dynamic list above it of a sphere, a capsule and a convex block, with the
// offsets of its records.
#include "cPhysicsPack.h"

#include <vector>

struct StagePack {
    std::vector<u8> mImage;
    u32 mMesh = 0;
    u32 mBox = 0;
    u32 mList = 0;
    u32 mConvex = 0;

    explicit StagePack(bool world = true) {
        cPhysicsPackWriter writer;
        if (world)
            writer.setWorld({{0.0f, -9.8f, 0.0f}, 15000.0f, 0.1f, 4, 0, 1});
        // Triangles 0-3 around the origin: towards +x, +z, -x and -z.
        const ZeFloat3 vertices[] = {{0, 0, 0}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}, {-10, 0, -10}};
        const u32 indices[] = {0, 2, 1, 0, 2, 3, 0, 4, 3, 0, 1, 4};
        mMesh = writer.mesh(vertices, 5, indices, 4);
        mBox = writer.box({1.0f, 1.0f, 1.0f}, 0.05f);
        const ZeFloat4 block[] = {{-1, -1, -1, 0}, {1, -1, -1, 0}, {1, 1, -1, 0}, {-1, 1, -1, 0},
                                  {-1, -1, 1, 0},  {1, -1, 1, 0},  {1, 1, 1, 0},  {-1, 1, 1, 0}};
        mConvex = writer.convex(block, 8);
        const cPhysicsPackWriter::ChildDesc children[] = {
            {writer.sphere(0.5f), {0, 2, 0}, {0, 0, 0, 1}},
            {writer.capsule({0, 0, 0}, {0, 1, 0}, 0.3f), {1, 0, 0}, {0, 0, 0.7071068f, 0.7071068f}},
            {mConvex, {}, {0, 0, 0, 1}},
        };
        mList = writer.list(children, 3);
        const u32 floor = writer.addSystem();
        cPhysicsPackWriter::BodyDesc fixed;
        fixed.mUserData = 7;
        writer.addBody(floor, fixed, mMesh);
        const u32 props = writer.addSystem();
        fixed.mPosition = {30.0f, 1.0f, 0.0f};
        writer.addBody(props, fixed, mBox);
        cPhysicsPackWriter::BodyDesc dynamic;
        dynamic.mMotionType = cPhysicsPack::MOTION_DYNAMIC;
        dynamic.mMass = 5.0f;
        dynamic.mPosition = {-6.0f, 5.0f, -3.0f};
        writer.addBody(props, dynamic, mList);
        mImage = writer.finish();
    }
};
