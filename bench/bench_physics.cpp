// The game's physics world against the rigid-body engine alone: 500 boxes and spheres falling onto a mesh
// of 20,000 triangles, half of them with contact listeners, for 300 steps, the engine taking as many
// sub-steps of each step as the game's world; and 10,000 ray casts.
#include "ZeRandom.h"
#include "sHavok.h"
#include "uHavokModel.h"

#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr u32 kBodies = 500;
constexpr u32 kSteps = 300;
constexpr u32 kRays = 10000;
constexpr u32 kGrid = 100;   // 100 x 100 cells of two triangles
constexpr f32 kCell = 0.5f;  // metres

double seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// A unit that counts its contact records.
class CountingModel : public uHavokModel {
public:
    void onPhysicsContact(const void*, u32) override { ++mRecords; }
    u32 mRecords = 0;
};

// Three floats a vertex and three indices a triangle. Both worlds are built from the same one, so
// they collide with identical ground.
struct Mesh {
    std::vector<f32> mVertices;
    std::vector<u32> mIndices;
};

// A square grid of `kGrid` cells a side centred on the origin, two triangles a cell, its heights up to
// 0.4 off flat in a repeating pattern.
Mesh makeMesh() {
    Mesh mesh;
    // -100 * 0.5 * 0.5 = -25, so the grid runs from -25 to 25 metres on both axes.
    const f32 origin = -f32(kGrid) * kCell * 0.5f;
    // 100 cells need 101 lines of vertices, hence <= here and < in the index loops: 10,201
    // vertices in all.
    for (u32 z = 0; z <= kGrid; ++z) {
        for (u32 x = 0; x <= kGrid; ++x) {
            mesh.mVertices.push_back(origin + f32(x) * kCell);
            // The remainder is 0 to 4, so heights go from 0 to 0.4 in steps of 0.1; x = 1, z = 0
            // gives 7 % 5 = 2 and a height of 0.2.
            mesh.mVertices.push_back(0.1f * f32((x * 7 + z * 13) % 5));
            mesh.mVertices.push_back(origin + f32(z) * kCell);
        }
    }
    for (u32 z = 0; z < kGrid; ++z) {
        for (u32 x = 0; x < kGrid; ++x) {
            // A row holds kGrid + 1 = 101 vertices, so cell x = 0, z = 1 has a = 101, b = 102, c =
            // 202 and d = 203.
            const u32 a = z * (kGrid + 1) + x;
            const u32 b = a + 1;
            const u32 c = a + kGrid + 1;
            const u32 d = c + 1;
            // Both triangles are wound so that their normals point up, towards the falling bodies.
            mesh.mIndices.insert(mesh.mIndices.end(), {a, c, b, b, c, d});
        }
    }
    return mesh;
}

/// Body i's position in metres.
btVector3 place(u32 i) {
    // Twenty bodies a row, five rows a layer, five layers. Body 125 has column 5, layer 1 and row
    // 1, so it starts at (-6, 3.5, -1.8). The gaps of 1.2 and 1.5 exceed the bodies' 0.4 width, so
    // none overlap at the start.
    return btVector3(f32(i % 20) * 1.2f - 12.0f, 2.0f + f32(i / 100) * 1.5f, f32((i / 20) % 5) * 1.2f - 3.0f);
}

}  // namespace

int main() {
    const Mesh mesh = makeMesh();

    // Through the game's physics world.
    double gameStep = 0.0;
    double gameRays = 0.0;
    u32 records = 0;
    u32 subSteps = 0;
    {
        auto havok = std::make_unique<sHavok>();
        cPhysicsShape* shape =
            cPhysicsShape::createMesh(mesh.mVertices.data(), u32(mesh.mVertices.size() / 3),
                                      mesh.mIndices.data(), u32(mesh.mIndices.size() / 3));
        cPhysicsBodyInfo info;
        info.mpShape = shape;
        info.mMotionType = cPhysicsKit::MOTION_FIXED;
        havok->lock();
        havok->addBody(info, 0x0FFFFF00);
        havok->unlock();
        // Sized once and never grown, because the listeners registered below keep pointers to its
        // elements.
        std::vector<CountingModel> units(kBodies / 2);
        for (u32 i = 0; i < kBodies; ++i) {
            // Body positions and sizes are passed to the game in hundredths of a metre: its 20.0
            // is the engine's 0.2. The mesh vertices go in as metres.
            const btVector3 p = place(i) * 100.0f;
            const ZeVector3 position(p.x(), p.y(), p.z());
            cPhysicsBody* body =
                i % 2 ? havok->createBoxBody(0, {20.0f, 20.0f, 20.0f}, 1.0f, position, 0, 0.1f, 0.05f, 0.5f,
                                             0.4f)
                      : havok->createSphereBody(0, 20.0f, 1.0f, position, 0, 0.1f, 0.05f, 0.5f, 0.4f);
            // Picks bodies 0, 1, 4, 5, 8, 9 and so on: 250 of them, spheres and boxes alike. Each
            // picked pair shares one unit, as 4 and 5 both take units[2]; the highest index used
            // is 248.
            if (i % 4 < 2)
                havok->addContactListener(body, &units[i / 2], 0, 0);
        }
        const auto start = std::chrono::steady_clock::now();
        for (u32 step = 0; step < kSteps; ++step)
            havok->move();
        gameStep = seconds(start) / kSteps;
        // The engine's run below needs this count to divide its steps the same way, so the game's
        // world has to run first.
        subSteps = havok->getWorld()->getSubStepNum();
        for (const CountingModel& unit : units)
            records += unit.mRecords;

        // Both ray loops start from seed 5, so they draw the same numbers. The rays start within
        // 20 metres of the centre, inside the grid, and cross every ground height from above.
        ZeRandom random(5);
        const auto rayStart = std::chrono::steady_clock::now();
        for (u32 i = 0; i < kRays; ++i) {
            const ZeVector3 from((random.nextFloat() - 0.5f) * 4000.0f, 1000.0f,
                                 (random.nextFloat() - 0.5f) * 4000.0f);
            ZeVector3 point;
            havok->castRay(&point, from, {from.x, -100.0f, from.z});
        }
        // The total for all the rays, unlike gameStep, which is a mean per step.
        gameRays = seconds(rayStart);
    }

    // The same scene in the engine alone.
    double engineStep = 0.0;
    double engineRays = 0.0;
    {
        btDefaultCollisionConfiguration configuration;
        btCollisionDispatcher dispatcher(&configuration);
        btAxisSweep3 broadphase(btVector3(-7500, -7500, -7500), btVector3(7500, 7500, 7500));
        btSequentialImpulseConstraintSolver solver;
        btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
        world.setGravity(btVector3(0, -9.8f, 0));
        // Bullet's default is 10 iterations; this changes the solver's cost, so it bears directly
        // on the ratio.
        world.getSolverInfo().m_numIterations = 4;
        // Bullet's index array refers to this memory without copying it, so both vectors must
        // outlive meshShape.
        std::vector<int> indices(mesh.mIndices.begin(), mesh.mIndices.end());
        std::vector<f32> vertices = mesh.mVertices;
        btTriangleIndexVertexArray array(int(indices.size() / 3), indices.data(), 3 * sizeof(int),
                                         int(vertices.size() / 3), vertices.data(), 3 * sizeof(f32));
        btBvhTriangleMeshShape meshShape(&array, true);
        // A mass of 0 makes the body static in Bullet.
        btRigidBody ground(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &meshShape));
        world.addRigidBody(&ground);
        btBoxShape box(btVector3(0.2f, 0.2f, 0.2f));
        btSphereShape ball(0.2f);
        // The world keeps raw pointers to the bodies, so each is allocated on its own and stays
        // put while the vector grows.
        std::vector<std::unique_ptr<btRigidBody>> bodies;
        for (u32 i = 0; i < kBodies; ++i) {
            btCollisionShape* shape = i % 2 ? static_cast<btCollisionShape*>(&box) : &ball;
            btVector3 inertia;
            shape->calculateLocalInertia(1.0f, inertia);
            btRigidBody::btRigidBodyConstructionInfo ci(1.0f, nullptr, shape, inertia);
            // With no motion state given, the body takes its starting place from this transform.
            ci.m_startWorldTransform.setOrigin(place(i));
            ci.m_linearDamping = 0.1f;
            ci.m_angularDamping = 0.05f;
            bodies.push_back(std::make_unique<btRigidBody>(ci));
            // Bullet puts resting bodies to sleep; without this, later steps would get cheaper as
            // the pile settles.
            bodies.back()->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(bodies.back().get());
        }
        const auto start = std::chrono::steady_clock::now();
        for (u32 step = 0; step < kSteps; ++step) {
            // A maximum of 0 sub-steps makes Bullet advance by exactly the time passed, without
            // splitting or interpolating it. The calls of one step together cover 1 / kFps
            // seconds.
            for (u32 i = 0; i < subSteps; ++i)
                world.stepSimulation(1.0f / sHavok::kFps / f32(subSteps), 0);
        }
        engineStep = seconds(start) / kSteps;

        ZeRandom random(5);
        const auto rayStart = std::chrono::steady_clock::now();
        for (u32 i = 0; i < kRays; ++i) {
            const btVector3 from((random.nextFloat() - 0.5f) * 40.0f, 10.0f,
                                 (random.nextFloat() - 0.5f) * 40.0f);
            const btVector3 to(from.x(), -1.0f, from.z());
            btCollisionWorld::ClosestRayResultCallback hit(from, to);
            world.rayTest(from, to, hit);
        }
        engineRays = seconds(rayStart);
        // The bodies are destroyed before the world, whose destructor still visits whatever it
        // lists, so they are taken out first.
        for (auto& body : bodies)
            world.removeRigidBody(body.get());
        world.removeRigidBody(&ground);
    }

    // A ratio above 1 means the game's world is slower. Its time includes the contact listeners,
    // which the engine's scene does not have.
    std::printf("physics step of %u sub-steps, %u bodies on %u triangles: game %.1f us, engine %.1f us, "
                "ratio %.2f (%u records)\n",
                subSteps, kBodies, kGrid * kGrid * 2, gameStep * 1e6, engineStep * 1e6, gameStep / engineStep,
                records);
    std::printf("%u ray casts: game %.1f us, engine %.1f us, ratio %.2f\n", kRays, gameRays * 1e6,
                engineRays * 1e6, gameRays / engineRays);
    return 0;
}
