/*
 * Checks how `cScrAdj` corrects a unit's wanted position against stage triangles and against the
 * tops of other units' boxes. Stage tests build a small mesh, hand `adjust` the old and the wanted
 * position, and read the result from the variable that held the wish; `mAdjVec` stays in the
 * adjuster and influences the next call. Box tests go through the collision tree: `updateObjAdj`
 * enters a query, the collision move records the winning face, and `applyObjAdj` places the unit
 * on it. An adjuster sleeps until `setup`, and its box query needs one starting update.
 */
#include "cScrAdj.h"
#include "ColQuery.h"
#include "CollisionTestSupport.h"
#include "ObjAdjSceneSupport.h"
#include "VelderTreeTestSupport.h"
#include "ZeProperty.h"
#include "ZeRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

constexpr f32 kRadius = 20.0f;
constexpr f32 kHeight = 100.0f;
constexpr u32 kType = 1;
const ZeQuaternion kUpright(0, 0, 0, 1);

/// A stage of a floor at 0 over x, z in [-500, 500], a wall across x = 100 facing -x, and what `extra`
/// adds, registered with type `type`.
struct Stage {
    explicit Stage(const std::function<void(SbcBuilder&)>& extra = {}, u32 type = kType,
                   bool hasFloor = true) {
        SbcBuilder builder;
        builder.addPart();
        if (hasFloor)
            addFloor(builder, 0, 0, 500, 0.0f);
        builder.addQuad(ZeVector3(100, -100, -500), ZeVector3(100, -100, 500), ZeVector3(100, 300, 500),
                        ZeVector3(100, 300, -500), 0x400);
        if (extra)
            extra(builder);
        mMesh = loadMesh(builder);
        EXPECT_NE(mCollision.addList(mMesh.get(), type, false), nullptr);
    }
    // The lists are cleared while `mMesh` still holds the mesh they were made from. Members are
    // destroyed after this body, `mCollision` before `mMesh`, so keep their order of declaration.
    ~Stage() { mCollision.clearLists(); }

    MeshRef mMesh;
    sCollision mCollision;
};

/// A box from `lo` to `hi` with its faces outward.
void addBox(SbcBuilder& builder, const ZeVector3& lo, const ZeVector3& hi) {
    const ZeVector3 c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z},
                            {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    // Corners 0 to 3 go round the bottom and 4 to 7 lie above them. The order in a quad decides
    // its facing: 4, 7, 6 runs along +z and then +x, whose cross product is +y, so the top faces
    // up. Reversing a quad would turn it inward.
    builder.addQuad(c[4], c[7], c[6], c[5]);
    builder.addQuad(c[0], c[1], c[2], c[3]);
    builder.addQuad(c[0], c[4], c[5], c[1]);
    builder.addQuad(c[1], c[5], c[6], c[2]);
    builder.addQuad(c[2], c[6], c[7], c[3]);
    builder.addQuad(c[3], c[7], c[4], c[0]);
}

cScrAdj setUp(bool isPrecise = false, u32 type = kType) {
    // Handed back by value, so the helper relies on a copied adjuster pointing `mpGeometry` at its
    // own capsule and not at the one of this local.
    cScrAdj adjuster;
    adjuster.setup(kRadius, kHeight, ZeVector3(), rCollision::kTypeMask, type);
    adjuster.mPreciseCheck = isPrecise;
    return adjuster;
}

}  // namespace

TEST(StageAdjust, setupRecordsAndCopies) {
    cScrAdj adjuster;
    EXPECT_TRUE(adjuster.mSleep);
    ZePropertyList list;
    adjuster.registerProperties(list);
    std::string names;
    for (const ZeProperty* entry = list.first(); entry; entry = entry->getNewer())
        names += std::string(entry->getName()) + ",";
    EXPECT_EQ(names,
              "mInitCalc,mSleep,mRadius,mHeight,mHitFlag,mPreciseCheck,mIsPreciseAdjust,mFloorMaterial,"
              "mCollisionAttr,mCollisionType,OfsX,OfsY,OfsZ,mAdjVec,mMoveVecOld,mHitPos,mHitPlane,"
              "mObjAdjFlag,mObjAdjMaterial,mObjAdjAdd,mObjAdjPlane,mObjAdjPos,mObjAdjLenMax,"
              "mpObjAdjTgtNode,");
    EXPECT_EQ(list.find("mObjAdjMaterial")->getU32(), 0xFFFFFFFFu);
    ZeVector3 position(1, 2, 3);
    EXPECT_EQ(adjuster.adjust(ZeVector3(), position, kUpright), 0u) << "asleep";
    EXPECT_TRUE(nearVector(position, ZeVector3(1, 2, 3)));

    EXPECT_EQ(adjuster.setup(10.0f, 0.25f, ZeVector3(1, 2, 3), 0x63000, 4), 0u);
    EXPECT_FALSE(adjuster.mSleep);
    EXPECT_EQ(adjuster.mHeight, 1.0f);
    EXPECT_EQ(adjuster.OfsY, 2.0f);
    EXPECT_EQ(adjuster.mCollisionAttr, 0x63000u);
    EXPECT_EQ(adjuster.mCollisionType, 4u);
    const cScrAdj::QueryNode& query = adjuster.mQueryNode;
    EXPECT_EQ(query.mpGeometry, &adjuster.mQueryCapsule);
    // The query capsule does not take the unit's size: its radius is 1 although 10 was given. Its
    // lower end at -10 is no measure of the radius either, as the box tests use radius 20 and
    // still count from -10.
    EXPECT_EQ(query.mY1, -10.0f);
    EXPECT_EQ(query.mRadius, 1.0f);
    EXPECT_EQ(query.mShape, cVelderTree::Node::ShapeCapsule);
    EXPECT_EQ(query.mGroup, 0u);
    EXPECT_TRUE(query.mEntry);
    EXPECT_EQ(adjuster.mQueryCapsule.mType, u32(kZeGeomCapsule));

    adjuster.mHitPos = ZeVector3(4, 5, 6);
    adjuster.mHitPlane = ZeVector4(0, 1, 0, -5);
    adjuster.mAdjVec = ZeVector3(7, 0, 0);
    TestTree tree;
    NodePtr pusher(tree.createObbNode(nullptr));
    EXPECT_EQ(adjuster.setObjAdj(&adjuster.mQueryNode, pusher.get(), 1, 9, ZeVector3(0, 1, 0),
                                 ZeVector3(1, 1, 1), 12.0f),
              pusher.get());
    EXPECT_TRUE(adjuster.mQueryNode.mResult);
    EXPECT_EQ(adjuster.mObjAdjFlag, 1u);
    EXPECT_EQ(adjuster.mObjAdjMaterial, 9u);
    EXPECT_EQ(adjuster.mFloorMaterial, 9);
    EXPECT_EQ(adjuster.mObjAdjPlane.y, 1.0f);
    // The plane keeps just the direction. With this normal, a plane through (1, 1, 1) would need w
    // = -1, but w stays 0; the point is stored apart in `mObjAdjPos`.
    EXPECT_EQ(adjuster.mObjAdjPlane.w, 0.0f);
    EXPECT_TRUE(nearVector(adjuster.mObjAdjPos, ZeVector3(1, 1, 1)));
    EXPECT_EQ(adjuster.mObjAdjLenMax, 12.0f);
    EXPECT_EQ(adjuster.mpObjAdjTgtNode, pusher.get());

    cScrAdj copy(adjuster);
    EXPECT_EQ(copy.mQueryNode.mpGeometry, &copy.mQueryCapsule);
    EXPECT_EQ(copy.mpObjAdjTgtNode, pusher.get());

    // The reset covers the box part. The stage results written by hand above have to survive it,
    // because both parts live in the same object.
    adjuster.resetObjAdj();
    EXPECT_EQ(adjuster.mObjAdjFlag, 0u);
    EXPECT_EQ(adjuster.mObjAdjMaterial, 0xFFFFFFFFu);
    EXPECT_EQ(adjuster.mpObjAdjTgtNode, nullptr);
    EXPECT_EQ(adjuster.mObjAdjLenMax, 0.0f);
    EXPECT_FALSE(adjuster.mQueryNode.mResult);
    EXPECT_TRUE(nearVector(adjuster.mHitPos, ZeVector3(4, 5, 6)));
    EXPECT_EQ(adjuster.mHitPlane.w, -5.0f);
    EXPECT_TRUE(nearVector(adjuster.mAdjVec, ZeVector3(7, 0, 0)));
}

TEST(StageAdjust, theGroundProbeGivesTheFloorPlaneOrTheHorizontalThroughTheTarget) {
    Stage stage;
    cScrAdj adjuster = setUp();
    ZeVector3 position(10, 0, 0);
    const u32 onFloor = adjuster.adjust(ZeVector3(0, 0, 0), position, kUpright);
    EXPECT_FALSE(onFloor & 0x80000000u);
    EXPECT_NEAR(position.y, 0.0f, 0.01f);
    EXPECT_NEAR(position.x, 10.0f, 0.01f);
    EXPECT_NEAR(adjuster.mHitPlane.y, 1.0f, 1e-5f);
    EXPECT_NEAR(adjuster.mHitPlane.w, 0.0f, 1e-4f);

    // x = 2010 lies far past the floor's edge at 500, so the probe finds nothing. Bit 31 is then
    // set in the return value but not in `mHitFlag`, and the plane is the horizontal at the wanted
    // height: y = 1, w = -40. The unit is not dropped.
    position = ZeVector3(2010, 40, 0);
    const u32 inTheAir = adjuster.adjust(ZeVector3(2000, 50, 0), position, kUpright);
    EXPECT_TRUE(inTheAir & 0x80000000u);
    EXPECT_FALSE(adjuster.mHitFlag & 0x80000000u);
    EXPECT_TRUE(nearVector(position, ZeVector3(2010, 40, 0)));
    EXPECT_EQ(adjuster.mHitPlane.y, 1.0f);
    EXPECT_EQ(adjuster.mHitPlane.w, -40.0f);
    EXPECT_TRUE(nearVector(adjuster.mHitPos, position));
}

TEST(StageAdjust, wallsStopTheCapsuleAndOpposingPushesAreDamped) {
    Stage stage([](SbcBuilder& builder) {
        // A second wall across z = 100 facing -z.
        builder.addQuad(ZeVector3(-500, -100, 100), ZeVector3(-500, 300, 100), ZeVector3(500, 300, 100),
                        ZeVector3(500, -100, 100), 0x400);
    });
    {
        cScrAdj adjuster = setUp();
        ZeVector3 position(95, 0, 0);
        adjuster.adjust(ZeVector3(50, 0, 0), position, kUpright);
        EXPECT_NEAR(position.x, 100.0f - kRadius, 0.05f);
        // The stored correction is the result less the wish: 80 - 95 = -15.
        EXPECT_NEAR(adjuster.mAdjVec.x, position.x - 95.0f, 1e-4f);
    }
    // Sliding along the second wall while last frame's correction pushed the other way.
    const struct {
        const char* mpName;
        ZeVector3 mLast;
        f32 mZ;
    } kCases[] = {{"the same way", {0, 0, -10}, 80.0f}, {"the other way", {0, 0, 10}, 82.5f}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpName);
        cScrAdj adjuster = setUp();
        // Stands for last frame's correction. The wall at 100 and the radius 20 ask for z = 80,
        // which is -5 from the wish. If the last correction pointed along +z, the new one is
        // halved to -2.5 and the unit ends at 82.5.
        adjuster.mAdjVec = c.mLast;
        ZeVector3 position(-40, 0, 85);
        adjuster.adjust(ZeVector3(-50, 0, 85), position, kUpright);
        EXPECT_NEAR(position.z, c.mZ, 0.05f);
    }
}

// At x = 80 a capsule of radius 20 touches the wall, so the whole move is lost. Beyond a certain
// length the unit is also set back against its move, by 2 in the simple path and by 10 in the
// precise one. The rows bracket that length: between 140 and 200 for the simple path, between 50
// and 100 for the precise one.
TEST(StageAdjust, aLongMoveThatEndsWhereItStartedIsNudgedBack) {
    Stage stage;
    const struct {
        bool mIsPrecise;
        f32 mMove;
        f32 mX;
    } kCases[] = {{false, 200, 78}, {false, 140, 80}, {true, 100, 70}, {true, 50, 80}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.mIsPrecise ? "precise " : "simple ") + std::to_string(c.mMove));
        cScrAdj adjuster = setUp(c.mIsPrecise);
        // Standing against the wall, asked through it.
        ZeVector3 position(80 + c.mMove, 0, 0);
        adjuster.adjust(ZeVector3(80, 0, 0), position, kUpright);
        EXPECT_NEAR(position.x, c.mX, 0.05f);
        EXPECT_TRUE(nearVector(adjuster.mMoveVecOld, ZeVector3(1, 0, 0)));
    }
}

TEST(StageAdjust, preciseChecksMarkTheFramesTheyCorrect) {
    // A thin beam at heights 100 to 200 whose front face is at x = 60, at z < 0.
    Stage stage(
        [](SbcBuilder& builder) { addBox(builder, ZeVector3(60, 100, -400), ZeVector3(70, 200, -100)); });
    const struct {
        const char* mpName;
        ZeVector3 mOld, mNew;
        bool mIsPrecise;
        bool mIsAdjusted;
        // 39 is the beam's front at 60 less the radius 20 and 1 more of clearance. Since 0 is used
        // as a mark, a row cannot ask for x = 0 itself.
        f32 mX;  // 0: anywhere past the beam's front
    } kCases[] = {
        {"an open move", {-50, 0, -200}, {-30, 0, -200}, true, false, -30},
        // The capsule's top would pass through the beam: the head check puts it back in front.
        {"the head under a beam", {10, 0, -200}, {95, 0, -200}, true, true, 39},
        {"the head under a beam, simple path", {10, 0, -200}, {95, 0, -200}, false, false, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpName);
        cScrAdj adjuster = setUp(c.mIsPrecise);
        ZeVector3 position = c.mNew;
        adjuster.adjust(c.mOld, position, kUpright);
        EXPECT_EQ(adjuster.mIsPreciseAdjust, c.mIsAdjusted);
        if (c.mX != 0) {
            EXPECT_NEAR(position.x, c.mX, 0.1f);
        } else {
            EXPECT_GT(position.x, 60.0f);
        }
        EXPECT_NEAR(position.y, 0.0f, 0.1f);
    }
}

// Two adjusters with the same settings walk the same path, one on the gathered triangles and one
// without them. Both carry state from step to step, so a small difference would spread; each step
// is compared at once and the first mismatch ends the test.
TEST(StageAdjust, theGatheredStageGivesTheAnswersOfWalkingItForEveryQuery) {
    // Besides the floor and the wall: a flight of steps, a raised platform with its edge, a low
    // ceiling to walk under, a ramp and a second part of posts.
    Stage stage([](SbcBuilder& builder) {
        for (u32 s = 0; s < 6; ++s)
            addBox(builder, ZeVector3(-400 + 40.0f * f32(s), 0, -400),
                   ZeVector3(-360 + 40.0f * f32(s), 15.0f * f32(s + 1), -250));
        addBox(builder, ZeVector3(-300, 0, 50), ZeVector3(-100, 60, 300));
        addBox(builder, ZeVector3(0, 110, -300), ZeVector3(90, 140, -100));
        builder.addQuad(ZeVector3(150, 0, -400), ZeVector3(150, 0, 0), ZeVector3(400, 120, 0),
                        ZeVector3(400, 120, -400));
        builder.addPart();
        for (u32 p = 0; p < 8; ++p) {
            const ZeVector3 at(-350 + 90.0f * f32(p), 0, 380 - 70.0f * f32(p % 3));
            addBox(builder, at, at + ZeVector3(20, 160, 20));
        }
    });
    ZeRandom random(90210);
    auto coordinate = [&](f32 range) { return (random.nextFloat() - 0.5f) * range; };
    u32 walks[2] = {};
    u32 corrected = 0;
    for (u32 walker = 0; walker < 300; ++walker) {
        cScrAdj adjuster[2] = {setUp(walker % 2 == 0), setUp(walker % 2 == 0)};
        ZeVector3 at(coordinate(900), random.nextFloat() * 80.0f, coordinate(900));
        // Each fifth walker is tilted and each second one precise. Both modes meet a tilt that
        // way: walker 0 is precise, walker 5 simple.
        const ZeQuaternion tilt = walker % 5 == 0 ? normalize(ZeQuaternion(0.1f, 0, 0.05f, 1)) : kUpright;
        for (u32 step = 0; step < 12; ++step) {
            // Mostly walking steps, now and then a long jump through whatever is in the way.
            const f32 stride = step % 6 == 5 ? 400.0f : 60.0f;
            const ZeVector3 wanted =
                at + ZeVector3(coordinate(stride), coordinate(40.0f), coordinate(stride));
            ZeVector3 position[2] = {wanted, wanted};
            u32 flags[2];
            for (u32 k = 0; k < 2; ++k) {
                stage.mCollision.mUseTriangleCache = k == 0;
                const u32 before = colQueryNum();
                flags[k] = adjuster[k].adjust(at, position[k], tilt);
                walks[k] += colQueryNum() - before;
            }
            SCOPED_TRACE(testing::Message() << "walker " << walker << " step " << step);
            ASSERT_EQ(flags[0], flags[1]);
            // Bytes are compared, with no tolerance: even the rounding must come out the same with
            // and without the cache. `memcmp` also tells 0 from -0.
            ASSERT_EQ(std::memcmp(&position[0], &position[1], sizeof(ZeVector3)), 0);
            ASSERT_EQ(std::memcmp(&adjuster[0].mHitPlane, &adjuster[1].mHitPlane, sizeof(ZeVector4)), 0);
            ASSERT_EQ(std::memcmp(&adjuster[0].mAdjVec, &adjuster[1].mAdjVec, sizeof(ZeVector3)), 0);
            ASSERT_EQ(adjuster[0].mIsPreciseAdjust, adjuster[1].mIsPreciseAdjust);
            corrected += lengthSq(adjuster[0].mAdjVec) > 1.0f;
            at = position[0];
        }
    }
    // The walks met the stage, and the gathered stage spared most of the walks.
    EXPECT_GT(corrected, 600u);
    EXPECT_LT(walks[0] * 2, walks[1]);
}

TEST(StageAdjust, sweepVariantsEndInTheirOwnFinalTests) {
    // The wall is of type 1 only; the adjuster's own type is 2, so its capsule move never meets it.
    Stage stage({}, 1, false);
    const struct {
        const char* mpName;
        bool mIsWallVariant;
        // 79 is the wall at 100 less the radius 20 and 1 of clearance, so the final test of the
        // wall variant meets a wall of type 1 although the adjuster has type 2. The plain variant
        // reaches its wish at 150 with no correction.
        f32 mX;
    } kCases[] = {{"the wall variant", true, 79}, {"the plain variant", false, 150}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpName);
        cScrAdj adjuster = setUp(false, 2);
        ZeVector3 position(150, 0, 0);
        const ZeVector3 old(50, 0, 0);
        c.mIsWallVariant ? adjuster.adjustSweepWall(old, position, kUpright)
                         : adjuster.adjustSweep(old, position, kUpright);
        EXPECT_NEAR(position.x, c.mX, 0.05f);
        EXPECT_NEAR(adjuster.mAdjVec.x, c.mX - 150.0f, 0.05f);
    }
    // With the wall in its own type the plain variant stops in front of it.
    cScrAdj adjuster = setUp(false, 1);
    ZeVector3 position(150, 0, 0);
    adjuster.adjustSweep(ZeVector3(50, 0, 0), position, kUpright);
    EXPECT_LE(position.x, 99.05f);
}

TEST(StageAdjust, unusableInputsLeaveTheUnitWhereItWas) {
    Stage stage;
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    const f32 inf = std::numeric_limits<f32>::infinity();
    const struct {
        const char* mpName;
        ZeVector3 mNew;
        ZeQuaternion mQuat;
    } kCases[] = {{"a NaN target", {nan, 0, 0}, kUpright},
                  {"an infinite target", {0, inf, 0}, kUpright},
                  {"a zero quaternion", {10, 0, 0}, {0, 0, 0, 0}}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpName);
        cScrAdj adjuster = setUp();
        ZeVector3 position = c.mNew;
        EXPECT_EQ(adjuster.adjust(ZeVector3(5, 0, 0), position, c.mQuat), 0u);
        EXPECT_TRUE(nearVector(position, ZeVector3(5, 0, 0)));
        // The refused call has put the old position into `position`, so the bad value does not
        // stay with the caller. The wish must be written again, or the second call would get a
        // usable one.
        position = c.mNew;
        EXPECT_EQ(adjuster.adjustSweep(ZeVector3(5, 0, 0), position, c.mQuat), 0u);
        EXPECT_TRUE(nearVector(position, ZeVector3(5, 0, 0)));
    }
    // A capsule of no size still moves.
    cScrAdj point;
    point.setup(0.0f, 0.0f, ZeVector3(), rCollision::kTypeMask, kType);
    ZeVector3 position(20, 0, 0);
    point.adjust(ZeVector3(10, 0, 0), position, kUpright);
    EXPECT_NEAR(position.x, 20.0f, 0.01f);
}

namespace {

/// A box owner whose carry move the test sets.
class Carrier : public PushedCharacter {
public:
    ZeVector3 getCarryMove(const cVelderTree::Node*, const cVelderTree::Node*, cUnit*, const ZeVector4&,
                           const ZeVector3&) const override {
        return mMove;
    }
    ZeVector3 mMove;
};

struct PushOut {
    ObjAdjScene mScene;
    uCharacter* mpRider = nullptr;

    explicit PushOut(u8 riderGroup = 1) {
        mpRider = mScene.make();
        mpRider->mGroup = riderGroup;
        mAdjuster.setup(kRadius, kHeight, ZeVector3(), rCollision::kTypeMask, kType);
        // Without this starting call, the update inside `collide` would be the first one and the
        // query would not be active in the tests' only collision frame.
        mAdjuster.updateObjAdj(mpRider, true);  // the first call only starts
        EXPECT_FALSE(mAdjuster.mIsQueryActive);
    }
    /// A box owned by a carrier, its top face at `top`, of half width 50 round (x, z), turned by `roll`
    /// radians about z.
    cObjAdjTree::Node* box(f32 top, u32 attr = 0, f32 x = 0, f32 roll = 0) {
        auto* owner = mScene.make<Carrier>();
        owner->mCharMaterial = 0x55;
        const f32 s = std::sin(roll * 0.5f), co = std::cos(roll * 0.5f);
        owner->setPos(ZeVector3(x, top, 0));
        owner->setQuat(ZeQuaternion(0, 0, s, co));
        // The box's top is y = 0 in its owner's space, so the owner's height is the height of the
        // face. The node is bound to the owner, and the matrices are brought up to date by hand
        // because the pose was set just above, outside a normal unit update.
        owner->uCoord::updateLocalMatrix();
        owner->uCoord::updateWorldMatrix();
        cObjAdjTree::Node* node = mScene.add(owner, 1, cVelderTree::Node::ShapeObb, ZeVector3(-50, -20, -50),
                                             ZeVector3(50, 0, 50), 0.0f, 0x1 | attr);
        node->mJnt0 = cVelderTree::Node::kJointOwner;
        // Refers to the owner of the box made last. A test that sets the winner's carry move has
        // to make the winning box last.
        mpCarrier = owner;
        return node;
    }
    /// The frame's query and collision move.
    void collide() {
        mScene.collide(true, [this] { mAdjuster.updateObjAdj(mpRider, true); });
    }

    cScrAdj mAdjuster;
    Carrier* mpCarrier = nullptr;
};

}  // namespace

TEST(StageAdjust, objectPushOutsStandTheUnitOnBoxTops) {
    // The rider stands at 0 and its group sets the highest top it can take: 25 for group 1, 100
    // for group 2. Attribute 0x4000 lifts that limit, shown by 60 for group 1. The last row turns
    // the box by 60 degrees, so it is refused although its owner is just 10 up.
    const struct {
        const char* mpName;
        u8 mGroup;
        f32 mTop;
        u32 mAttr;
        f32 mRoll;
        bool mIsStood;
    } kCases[] = {
        {"a human steps 25", 1, 25, 0, 0, true},          {"a human does not step 26", 1, 26, 0, 0, false},
        {"a mech climbs 100", 2, 100, 0, 0, true},        {"a mech does not climb 101", 2, 101, 0, 0, false},
        {"0x4000 at any height", 1, 60, 0x4000, 0, true}, {"a steep face", 1, 10, 0, 1.0471976f, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpName);
        PushOut scene(c.mGroup);
        cObjAdjTree::Node* node = scene.box(c.mTop, c.mAttr, 0, c.mRoll);
        scene.collide();
        cScrAdj& adjuster = scene.mAdjuster;
        EXPECT_EQ(adjuster.mObjAdjFlag, c.mIsStood ? 1u : 0u);
        if (!c.mIsStood)
            continue;
        EXPECT_EQ(adjuster.mpObjAdjTgtNode, node);
        EXPECT_NEAR(adjuster.mObjAdjPos.y, c.mTop, 0.01f);
        EXPECT_EQ(adjuster.mObjAdjMaterial, 0x55u);
        EXPECT_TRUE(adjuster.mQueryNode.mResult);
        ZeVector3 position(0, 0, 0);
        EXPECT_EQ(adjuster.applyObjAdj(position, 0), 1u);
        EXPECT_NEAR(position.y, c.mTop, 0.01f);
        EXPECT_NEAR(adjuster.mHitPos.y, c.mTop, 0.01f);
    }
}

TEST(StageAdjust, theHigherTopWinsAndCarriersCarry) {
    PushOut scene;
    scene.box(10);
    // Centred at x = 30 with half width 50, this box spans -20 to 80, so both boxes lie under the
    // rider at x = 0 and height has to decide.
    cObjAdjTree::Node* higher = scene.box(20, 0, 30);
    scene.collide();
    cScrAdj& adjuster = scene.mAdjuster;
    EXPECT_EQ(adjuster.mpObjAdjTgtNode, higher);
    EXPECT_NEAR(adjuster.mObjAdjLenMax, 30.0f, 0.01f) << "from the query's bottom at -10";

    ZeVector3 above(0, 30, 0);
    EXPECT_EQ(adjuster.applyObjAdj(above, 1), 0u) << "already above the face";
    EXPECT_TRUE(nearVector(above, ZeVector3(0, 30, 0)));

    scene.mpCarrier->mMove = ZeVector3(5, 1, -3);
    adjuster.updateCarrierMove();
    EXPECT_TRUE(nearVector(adjuster.mObjAdjAdd, ZeVector3(5, 1, -3)));
    ZeVector3 position(2, 0, 4);
    EXPECT_EQ(adjuster.applyObjAdj(position, 0), 1u);
    // The unit is set on the top at 20 and then carried: x is 2 + 5 = 7, y is 20 + 1 = 21, z is 4
    // - 3 = 1. Its own height of 0 is replaced, not added to.
    EXPECT_TRUE(nearVector(position, ZeVector3(7, 21, 1), 0.01f));
}
