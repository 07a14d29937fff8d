/*
 * Checks stage collision loading and the handling of physics bodies by running the real physics
 * object on files written to a test folder. A test writes a generated pack, and where needed a
 * table of material words, sets the stage number and triggers a load, then inspects body slots,
 * the world's body count, reference counts and ray hits. The later tests skip the files: they hand
 * a pack's bytes straight to the loader, or create bodies by hand and follow them through world
 * steps and world changes. The stage number is static state shared by the tests, so the fixture
 * resets it on the way out.
 */
#include "sVelderHavok.h"
#include "../character/ModelJointSupport.h"
#include "StagePack.h"
#include "VelderTestMain.h"
#include "ZeAllocator.h"
#include "ZeMemory.h"
#include "ZeTestFolder.h"
#include "aVelderGame.h"
#include "rHkCollision.h"
#include "rHkMaterial.h"
#include "sResource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

/// The main object with its physics world over a test data folder.
struct StageFixture {
    // Members are built in this order and destroyed in reverse: the folder outlives the main
    // object, and mpHavok below reads its singleton only after the main object has been
    // constructed. mpHavok is borrowed, so the destructor deletes mpMain alone.
    ZeTestFolder mFolder;
    VelderTestMain* mpMain = new VelderTestMain;
    sVelderHavok* mpHavok = zeCast<sVelderHavok>(sHavok::spInstance);

    StageFixture() { sResource::spInstance->setRootDirectory(mFolder.path().string().c_str()); }
    ~StageFixture() {
        // The stage number is static and would otherwise carry over into the next test. A failed
        // ASSERT returns from the test body early, but this destructor still runs.
        aVelderGame::mMissionStageNo = 0;
        delete mpMain;
    }

    // Places a file where the resource lookup finds it: "havs120.hkx" becomes
    // nativePC/havokdata/havs120.hkx under the root directory set in the constructor. The stream
    // is a temporary that closes at the end of the statement, so the file is complete before a
    // following load.
    void write(const std::string& name, const std::vector<u8>& bytes) {
        const std::filesystem::path path = mFolder.path() / "nativePC" / "havokdata" / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    /// Loads the stage data of mission stage `stage`.
    void load(u32 stage) {
        // The stage sits above the low byte: 0x120 is stored as 0x12000.
        aVelderGame::mMissionStageNo = stage << 8;
        mpHavok->loadStageCollision(-1);
    }
    // Counts the filled slots, looking at four body slots in each system. The generated pack fills
    // three: (0,0), (1,0) and (1,1).
    u32 stageBodyNum() const {
        u32 count = 0;
        for (u32 i = 0; i < sHavok::kStageSystemNum; ++i) {
            for (u32 j = 0; j < 4; ++j)
                count += mpHavok->getStageBody(i, j) ? 1 : 0;
        }
        return count;
    }
};

// Lays the words out in host byte order and appends `extraBytes` of 0xEE. Two words and 3 extra
// bytes give 11 bytes, so the third word is cut short; the filler is not zero, so a reader that
// used those leftover bytes would not return 0.
std::vector<u8> materialFile(std::vector<u32> words, u32 extraBytes = 0) {
    std::vector<u8> bytes(words.size() * 4 + extraBytes, 0xEE);
    std::memcpy(bytes.data(), words.data(), words.size() * 4);
    return bytes;
}

/// A model whose joints 0 and 51 are placed by `place`.
class JointModel : public uModel {
public:
    JointModel() { giveModelJoints(*this, 52); }
    // Writes the translation row of the joint's world matrix directly, so no matrix update of the
    // model is needed afterwards.
    void place(u32 joint, const ZeVector3& at) { getJoint(joint)->mWorldMat.setRow(3, at, 1.0f); }
};

}  // namespace

TEST(StagePhysics, aPackLoadsAsStageSystemsAndItsMeshReportsTheMaterialFile) {
    StageFixture fixture;
    const StagePack stage;
    fixture.write("havs120.hkx", stage.mImage);
    // Triangle 0 has material 0x0021, triangle 1 0x0022 (high bits kept by the stage ray); the file ends
    // within the word of triangle 2, so triangles 2 and 3 read 0.
    fixture.write("havs120.hkm", materialFile({0x0021, 0x50022}, 3));
    sVelderHavok& havok = *fixture.mpHavok;
    // The world can hold bodies of its own, so the stage's share is measured as a difference from
    // this count.
    const u32 before = havok.getWorld()->getBodyNum();
    fixture.load(0x120);

    ASSERT_NE(havok.getStageSystem(0), nullptr);
    ASSERT_NE(havok.getStageSystem(1), nullptr);
    EXPECT_EQ(havok.getStageSystem(2), nullptr);
    EXPECT_EQ(fixture.stageBodyNum(), 3u);
    EXPECT_EQ(havok.getWorld()->getBodyNum(), before + 3);
    for (const auto& [i, j] : {std::pair{0u, 0u}, {1u, 0u}, {1u, 1u}})
        EXPECT_EQ(havok.getStageBody(i, j)->getFilterWord(), 0x0FFFFF00u);
    EXPECT_EQ(havok.getStageBody(0, 0)->getShape()->getType(), u32(cPhysicsKit::HK_SHAPE_MOPP));
    EXPECT_EQ(havok.getStageBody(1, 1)->getMotionType(), u32(cPhysicsKit::MOTION_DYNAMIC));

    struct Ray {
        ZeVector3 mAt;  // game units
        s32 mMaterial;
    };
    // Each ray runs straight down from y 500 to y -500, one per triangle, and should meet the mesh
    // at y 0. A result of 0 is still a hit, with material 0; a miss returns -1.
    for (const Ray& ray : {Ray{{600, 0, -200}, 0x21}, Ray{{200, 0, 600}, 0x50022}, Ray{{-600, 0, 200}, 0},
                           Ray{{-200, 0, -600}, 0}}) {
        ZeVector3 point;
        EXPECT_EQ(
            havok.castRayFiltered(&point, ray.mAt + ZeVector3(0, 500, 0), ray.mAt - ZeVector3(0, 500, 0)),
            ray.mMaterial)
            << ray.mAt.x << " " << ray.mAt.z;
        EXPECT_NEAR(point.y, 0.0f, 0.5f);
    }
    // The stage box answers the stage ray; a game body with the default filter does not.
    EXPECT_EQ(havok.castRayFiltered(nullptr, {3000, 500, 0}, {3000, -500, 0}), 7);
    cPhysicsBody* game = havok.createBoxBody(0x33, {100, 100, 100}, 1.0f, {6000, 0, 0}, 2, 0, 0, 0.5f, 0.4f);
    ASSERT_EQ(game->getFilterWord(), 0x100u);
    EXPECT_EQ(havok.castRayFiltered(nullptr, {6000, 500, 0}, {6000, -500, 0}), -1);
    // The same segment without the filter finds the box and returns its 0x33, so the -1 above is
    // due to the filter and not to a misplaced body.
    EXPECT_EQ(havok.castRay(nullptr, {6000, 500, 0}, {6000, -500, 0}), 0x33);

    // The dynamic list falls onto the floor and comes to rest on it.
    for (u32 step = 0; step < 120; ++step)
        havok.move();
    ZeVector3 position;
    havok.getBodyPosition(position, havok.getStageBody(1, 1));
    // The two bounds belong together: the upper one shows the body came down, the lower one that
    // it did not sink through the level where the rays met the mesh.
    EXPECT_LT(position.y, 500.0f);
    EXPECT_GT(position.y, 0.0f);
}

TEST(StagePhysics, stageNamesFollowTheStageAndItsEventFlags) {
    StageFixture fixture;
    const StagePack stage;
    struct Case {
        u32 mStage;
        u32 mFlag4;
        u32 mFlag7;
        const char* mName;
    };
    // Stage 0x151 shares the files of 0x131, and bit 0x40000000 of flag word 7 adds "_2" for both.
    // Flag word 4 adds "a" for 0x205, while 0x2ab ignores both words. The number is printed in
    // lower-case hex.
    const Case cases[] = {
        {0x131, 0, 0, "havokdata\\havs131"},
        {0x151, 0, 0, "havokdata\\havs131"},
        {0x151, 0, 0x40000000, "havokdata\\havs131_2"},
        {0x131, 0, 0x40000000, "havokdata\\havs131_2"},
        {0x205, 0, 0, "havokdata\\havs205"},
        {0x205, 1, 0, "havokdata\\havs205a"},
        {0x2ab, 1, 0x40000000, "havokdata\\havs2ab"},
    };
    for (const Case& c : cases) {
        // The bits around the stage number are set to show that they do not reach the name: 0x131
        // gives 0xF001317F, and the name still ends in 131.
        aVelderGame::mMissionStageNo = 0xF0000000 | (c.mStage << 8) | 0x7F;
        fixture.mpMain->mMissionEventFlag[4] = c.mFlag4;
        fixture.mpMain->mMissionEventFlag[7] = c.mFlag7;
        char name[64];
        sVelderHavok::getStageName(name, sizeof(name));
        EXPECT_STREQ(name, c.mName) << std::hex << c.mStage;
    }

    // The name reaches the resource system: only the "_2" file exists.
    fixture.write("havs131_2.hkx", stage.mImage);
    // The flag has to be set before the load, because the name is built from it at that time. Flag
    // word 4 is still 1 from the last case, which makes no difference to stage 0x151.
    fixture.mpMain->mMissionEventFlag[7] = 0x40000000;
    fixture.load(0x151);
    ASSERT_NE(fixture.mpHavok->getStageCollision(), nullptr);
    EXPECT_STREQ(fixture.mpHavok->getStageCollision()->getPath(), "havokdata\\havs131_2");
    // No .hkm file was written for this name, and the bodies are made all the same.
    EXPECT_EQ(fixture.stageBodyNum(), 3u);
}

TEST(StagePhysics, clearingRemovesEveryStageBodyAndReleasesEachResourceOnce) {
    StageFixture fixture;
    const StagePack stage;
    fixture.write("havs120.hkx", stage.mImage);
    fixture.write("havs120.hkm", materialFile({1, 2, 3, 4}));
    sVelderHavok& havok = *fixture.mpHavok;
    const u32 before = havok.getWorld()->getBodyNum();
    fixture.load(0x120);
    cResource* collision = havok.getStageCollision();
    cResource* material = havok.getStageMaterial();
    ASSERT_NE(collision, nullptr);
    ASSERT_NE(material, nullptr);
    // These extra references keep both resources alive through the clear so that their counts can
    // be read afterwards. A count of 1 then means that exactly the physics object's own reference
    // was given back.
    collision->addRef();
    material->addRef();

    havok.clearStageCollision();
    EXPECT_EQ(fixture.stageBodyNum(), 0u);
    EXPECT_EQ(havok.getStageSystem(0), nullptr);
    EXPECT_EQ(havok.getWorld()->getBodyNum(), before);
    EXPECT_EQ(collision->getRefCount(), 1);
    EXPECT_EQ(material->getRefCount(), 1);
    EXPECT_EQ(havok.getStageCollision(), nullptr);
    EXPECT_EQ(havok.castRayFiltered(nullptr, {600, 500, -200}, {600, -500, -200}), -1);

    // Setting the stage takes a reference of its own to each and loads the pack again.
    havok.setStageCollision(zeCast<rHkCollision>(collision), zeCast<rHkMaterial>(material));
    EXPECT_EQ(collision->getRefCount(), 2);
    EXPECT_EQ(fixture.stageBodyNum(), 3u);
    // The ray that missed after the clear hits triangle 0 again and returns 1, the first word of
    // the material file, so both geometry and materials are back.
    EXPECT_EQ(havok.castRayFiltered(nullptr, {600, 500, -200}, {600, -500, -200}), 1);
    // Passing null for both works like a clear: the bodies go and the counts fall from 2 to 1,
    // leaving the references taken by this test.
    havok.setStageCollision(nullptr, nullptr);
    EXPECT_EQ(collision->getRefCount(), 1);
    EXPECT_EQ(material->getRefCount(), 1);
    EXPECT_EQ(fixture.stageBodyNum(), 0u);
    sResource::spInstance->release(collision);
    sResource::spInstance->release(material);
}

TEST(StagePhysics, missingFilesBadPacksAndDestroyedWorlds) {
    StageFixture fixture;
    sVelderHavok& havok = *fixture.mpHavok;
    const u32 before = havok.getWorld()->getBodyNum();
    // No files: no stage bodies, material 0.
    fixture.load(0x140);
    EXPECT_EQ(havok.getStageCollision(), nullptr);
    EXPECT_EQ(havok.getStageMaterial(), nullptr);
    EXPECT_EQ(fixture.stageBodyNum(), 0u);
    for (u32 step = 0; step < 3; ++step)
        havok.move();

    // A pack whose last body is bad adds nothing, though the bodies before it were good.
    StagePack stage;
    // Offsets in the image count from its first byte. The word at byte 20 locates the systems, and
    // the word 28 bytes past that locates the last body; if the first read gave 64, the second
    // would read at 92. Overwriting the first byte of that body spoils it alone, and the loader
    // must report the same offset as the place of the error.
    const u32 systems = *reinterpret_cast<const u32*>(stage.mImage.data() + 20);
    const u32 last = *reinterpret_cast<const u32*>(stage.mImage.data() + systems + 20 + 8);
    stage.mImage[last] = 3;
    fixture.write("havs141.hkx", stage.mImage);
    fixture.load(0x141);
    EXPECT_EQ(fixture.stageBodyNum(), 0u);
    EXPECT_EQ(havok.getWorld()->getBodyNum(), before);
    EXPECT_EQ(havok.getPackErrorOffset(), last);
    havok.clearStageCollision();

    // Mode 1 on a destroyed world makes the default world and loads nothing.
    fixture.write("havs142.hkx", StagePack().mImage);
    fixture.load(0x142);
    EXPECT_EQ(fixture.stageBodyNum(), 3u);
    havok.cleanup();
    for (u32 step = 0; step < 3; ++step)
        havok.move();
    ASSERT_EQ(havok.getWorld(), nullptr);
    EXPECT_EQ(fixture.stageBodyNum(), 0u);  // they went with the world
    havok.clearStageCollision();
    // The stage number is still 0x142 and its file still exists, so the null collision below shows
    // that this mode did not load it. The clear before this call drops the old resource, without
    // which that check would say nothing.
    havok.loadStageCollision(1);
    ASSERT_NE(havok.getWorld(), nullptr);
    EXPECT_TRUE(havok.isWorldActive());
    EXPECT_EQ(havok.getWorld()->getBodyNum(), 6u);
    EXPECT_EQ(havok.getStageCollision(), nullptr);

    // Without a world a pack's own settings make it.
    havok.destroyWorld();
    const StagePack withWorld;
    ASSERT_TRUE(havok.loadPhysicsData(withWorld.mImage.data(), u32(withWorld.mImage.size())));
    ASSERT_NE(havok.getWorld(), nullptr);
    // An absolute count works here because this world comes from the pack and holds the pack's
    // bodies alone, unlike the default world with its six.
    EXPECT_EQ(havok.getWorld()->getBodyNum(), 3u);
    // `withWorld` is declared after the fixture and so is destroyed first; the stage bodies are
    // taken out while its image still exists.
    havok.removeStageBodies();
}

TEST(StagePhysics, bodiesHeldWhileTheWorldIsRemadeAreGivenBackWithoutTouchingTheNewWorld) {
    StageFixture fixture;
    sVelderHavok& havok = *fixture.mpHavok;
    // Units keep handles of their bodies; the world goes and another one, built from a pack, takes its place.
    cPhysicsBody* held[8] = {};
    for (cPhysicsBody*& body : held) {
        body = havok.createSphereBody(0, 50.0f, 1.0f, {}, 0, 0.1f, 0.05f, 0.5f, 0.4f);
        ASSERT_NE(body, nullptr);
    }
    havok.destroyWorld();
    for (const cPhysicsBody* body : held)
        EXPECT_EQ(body->getWorld(), nullptr) << "out of every world, and still there";
    const StagePack stage;
    ASSERT_TRUE(havok.loadPhysicsData(stage.mImage.data(), u32(stage.mImage.size())));
    // Other units make bodies of the same kind in the new world.
    cPhysicsBody* fresh[8] = {};
    // Made with the same arguments as the held ones. Had the held bodies been freed along with
    // their world, these could have received the same memory, and giving back an old handle would
    // then take out a new body.
    for (cPhysicsBody*& body : fresh) {
        body = havok.createSphereBody(0, 50.0f, 1.0f, {}, 0, 0.1f, 0.05f, 0.5f, 0.4f);
        ASSERT_NE(body, nullptr);
    }
    // Three bodies from the pack and eight new spheres make 11, and giving back the held handles
    // must leave that number unchanged.
    const u32 bodies = havok.getWorld()->getBodyNum();
    const ZeAllocator& heap = *zeGetSlot(ZeHeapSlot::Default);
    // Iterates by reference because removeBody sets the handle it is given to null. The heap use
    // is sampled anew for each body, so every single removal has to free memory.
    for (cPhysicsBody*& body : held) {
        const u32 used = heap.getUsedSize();
        havok.removeBody(&body);
        EXPECT_EQ(body, nullptr);
        EXPECT_LT(heap.getUsedSize(), used) << "the body lived until its handle came back";
    }
    EXPECT_EQ(havok.getWorld()->getBodyNum(), bodies) << "the new world keeps every body";
    EXPECT_EQ(fixture.stageBodyNum(), 3u);
    for (cPhysicsBody* body : fresh)
        EXPECT_EQ(body->getWorld(), havok.getWorld());
    for (cPhysicsBody*& body : fresh)
        havok.removeBody(&body);
    havok.removeStageBodies();  // the pack goes before the world
}

TEST(StagePhysics, extraBodiesFollowTheirJointsTogether) {
    StageFixture fixture;
    sVelderHavok& havok = *fixture.mpHavok;
    JointModel model;
    model.place(0, {1000, 0, 0});
    model.place(51, {-1000, 0, 0});
    havok.createExtraBodies(&model);
    ASSERT_NE(havok.mpExtraBody[0], nullptr);
    ASSERT_NE(havok.mpExtraBody[1], nullptr);
    ZeVector3 a;
    ZeVector3 b;
    havok.getBodyPosition(a, havok.mpExtraBody[0]);
    havok.getBodyPosition(b, havok.mpExtraBody[1]);
    // Body 0 follows joint 0 and body 1 follows joint 51, each raised by a fixed height: 484 and
    // 420 above joints that stand at y 0.
    EXPECT_NEAR(a.x, 1000.0f, 0.01f);
    EXPECT_NEAR(a.y, 484.0f, 0.01f);
    EXPECT_NEAR(b.x, -1000.0f, 0.01f);
    EXPECT_NEAR(b.y, 420.0f, 0.01f);
    EXPECT_EQ(havok.mpExtraBody[0]->getMotionType(), u32(cPhysicsKit::MOTION_KEYFRAMED));
    EXPECT_NEAR(havok.mpExtraBody[0]->getShape()->getRadius(), 9.5f, 1e-4f);
    EXPECT_NEAR(havok.mpExtraBody[1]->getShape()->getRadius(), 5.0f, 1e-4f);
    EXPECT_EQ(havok.mpExtraBody[0]->getShape()->getUserData(), 13);

    model.place(0, {1000, 0, 2000});
    model.place(51, {-1000, 300, 0});
    havok.updateExtraBodies(&model);
    // The new places are read after a world step, with a tolerance of 1 instead of 0.01. Joint 51
    // was raised to y 300, so its body should reach 300 + 420 = 720.
    havok.move();
    havok.getBodyPosition(a, havok.mpExtraBody[0]);
    havok.getBodyPosition(b, havok.mpExtraBody[1]);
    EXPECT_NEAR(a.z, 2000.0f, 1.0f);
    EXPECT_NEAR(b.y, 720.0f, 1.0f);

    havok.removeExtraBodies();
    EXPECT_EQ(havok.mpExtraBody[0], nullptr);
    EXPECT_EQ(havok.mpExtraBody[1], nullptr);
    // Without a world neither body is made.
    havok.destroyWorld();
    havok.createExtraBodies(&model);
    EXPECT_EQ(havok.mpExtraBody[0], nullptr);
    EXPECT_EQ(havok.mpExtraBody[1], nullptr);
}

TEST(StagePhysics, extraBodiesOfAModelWithoutTheirJointsStandAtTheirOffsetsFromTheWorldOrigin) {
    StageFixture fixture;
    sVelderHavok& havok = *fixture.mpHavok;
    uModel model;
    // The model stands away from the origin on purpose: if its own position were used in place of
    // the joints it lacks, x would come out as 1000 and z as 2000 instead of 0.
    model.setPos(ZeVector3(1000.0f, 0.0f, 2000.0f));
    model.updateLocalMatrix();
    model.updateWorldMatrix();
    havok.createExtraBodies(&model);
    ASSERT_NE(havok.mpExtraBody[0], nullptr);
    ASSERT_NE(havok.mpExtraBody[1], nullptr);
    const ZeVector3 expected[2] = {{0.0f, 484.0f, 0.0f}, {0.0f, 420.0f, 0.0f}};
    for (u32 i = 0; i < 2; ++i) {
        ZeVector3 at;
        havok.getBodyPosition(at, havok.mpExtraBody[i]);
        EXPECT_NEAR(at.x, expected[i].x, 0.01f) << i;
        EXPECT_NEAR(at.y, expected[i].y, 0.01f) << i;
        EXPECT_NEAR(at.z, expected[i].z, 0.01f) << i;
    }
    havok.removeExtraBodies();
}
