// Loading a stage pack of a 200,000-triangle mesh through the physics world against building the same
// mesh directly in the rigid-body engine: the pack reader's own cost over the engine's tree build.
#include "cPhysicsPack.h"
#include "sHavok.h"

#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// 317 * 317 * 2 = 200,978 triangles, just over the 200,000 of the heading.
constexpr u32 kGrid = 317;   // 317 x 317 cells of two triangles
constexpr f32 kCell = 0.5f;  // metres
constexpr u32 kRuns = 5;

double seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
    std::vector<ZeFloat3> vertices;
    std::vector<u32> indices;
    // Centres the grid: -317 * 0.5 * 0.5 = -79.25 metres.
    const f32 origin = -f32(kGrid) * kCell * 0.5f;
    // Runs to kGrid inclusive, as 317 cells need 318 vertices a side. The heights step between 0
    // and 0.4, so the surface is not flat.
    for (u32 z = 0; z <= kGrid; ++z) {
        for (u32 x = 0; x <= kGrid; ++x)
            vertices.push_back(
                {origin + f32(x) * kCell, 0.1f * f32((x * 7 + z * 13) % 5), origin + f32(z) * kCell});
    }
    for (u32 z = 0; z < kGrid; ++z) {
        for (u32 x = 0; x < kGrid; ++x) {
            // Vertex a is a corner of the cell and c the one in the next row. The first cell has a
            // = 0 and c = 318, giving triangles (0, 318, 1) and (1, 318, 319).
            const u32 a = z * (kGrid + 1) + x;
            const u32 c = a + kGrid + 1;
            indices.insert(indices.end(), {a, c, a + 1, a + 1, c, c + 1});
        }
    }
    const u32 triangles = u32(indices.size() / 3);
    cPhysicsPackWriter writer;
    writer.addBody(writer.addSystem(), {},
                   writer.mesh(vertices.data(), u32(vertices.size()), indices.data(), triangles));
    const std::vector<u8> image = writer.finish();

    double pack = 0.0;
    {
        // One world serves all runs and is made outside the clock. The bodies are removed after
        // each reading, so their removal is not counted and the next load does not pile up on
        // them.
        auto havok = std::make_unique<sHavok>();
        for (u32 run = 0; run < kRuns; ++run) {
            const auto start = std::chrono::steady_clock::now();
            if (!havok->loadPhysicsData(image.data(), u32(image.size()))) {
                std::printf("the pack did not load: %s\n", havok->getPackError());
                return 1;
            }
            pack += seconds(start);
            havok->removeStageBodies();
        }
    }

    double engine = 0.0;
    for (u32 run = 0; run < kRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        // Bullet's index-vertex array keeps pointers and copies nothing, so both copies have to
        // outlive the shape. Making them is part of the measured time.
        std::vector<f32> copy(&vertices[0].x, &vertices[0].x + vertices.size() * 3);
        std::vector<int> index(indices.begin(), indices.end());
        btTriangleIndexVertexArray array(int(triangles), index.data(), 3 * sizeof(int), int(vertices.size()),
                                         copy.data(), 3 * sizeof(f32));
        // The constructor builds the bounding volume tree, which is the main work timed here. The
        // flag asks for quantised nodes.
        btBvhTriangleMeshShape shape(&array, true);
        btRigidBody body(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &shape));
        // The clock is read before the locals go out of scope, so tearing them down is not
        // counted.
        engine += seconds(start);
    }

    std::printf(
        "stage pack of %u triangles (%zu bytes): loadPhysicsData %.1f ms, engine alone %.1f ms, ratio %.2f\n",
        triangles, image.size(), pack / kRuns * 1e3, engine / kRuns * 1e3, pack / engine);
    return 0;
}
