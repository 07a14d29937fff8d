/*
 * Draws the prop uOm860e and reads pixels back to check which parts are visible before and during
 * its burst. Part 0 and the three pieces carry plain, distinct colours, so a single pixel tells
 * which part covers a spot. The background colour is measured before the prop is placed and serves
 * as the sign of nothing drawn. Each showPicture() call advances the prop as well as drawing it,
 * so the loop over the flight counts pictures as frames.
 */
#include "OmPixelRig.h"
#include "uOm860e.h"

#include <cstdio>
#include <string>

namespace {

using namespace pixel_rig;

class LitOm860e : public uOm860e {
    ZE_CLASS(LitOm860e, uOm860e)
public:
    // The ambient light is written after the base class has applied the material, so that the base
    // call cannot replace it.
    void applyMaterial(cTrans* ctx, cMaterial* material) override {
        uOm860e::applyMaterial(ctx, material);
        writeAmbient(ctx);
    }
};

ZE_CLASS_DEFINE(LitOm860e, uOm860e, Unit)

constexpr u32 kShotLine = 17;
// The sizes make the test points unambiguous. The intact square reaches 40 from the centre, so it
// covers (30, -30), while the first piece, centred on x = -10, ends at x = 10 and the second
// starts at y = 10. The centre itself lies under the first piece.
constexpr f32 kOm860ePixelIntactHalf = 40.0f;
constexpr f32 kPieceHalf = 20.0f;
const ZeVector3 kOm860ePixelAt(0.0f, 300.0f, 0.0f);
// Joint 0 the reference at the origin; the three pieces on joints 1 to 3, the first over the centre.
const std::vector<ZeVector3> kJoints = {
    {0.0f, 0.0f, 0.0f}, {-10.0f, 0.0f, 0.0f}, {50.0f, 30.0f, 0.0f}, {-60.0f, -60.0f, 0.0f}};
// A point of the intact part that no piece covers at the burst.
const ZeVector3 kIntactPoint(30.0f, -30.0f, 0.0f);

}  // namespace

/// The prop on the device: intact part 0 white around the centre, pieces of parts 2 to 4 red, green and
/// blue.
class Om860ePixelTest : public OmPixelRig {
protected:
    void SetUp() override {
        OmPixelRig::SetUp();
        const std::vector<std::string> textures = writeFourColourMaps();
        // The entries pair joint, part and colour: joint 1 carries part 2 in red, joint 2 part 3
        // in green, joint 3 part 4 in blue. Part 1 has no square, so nothing is drawn for it.
        const std::vector<JointSquare> squares = {{0, 0, {}, kOm860ePixelIntactHalf, 0},
                                                  {1, 2, {}, kPieceHalf, 1},
                                                  {2, 3, {}, kPieceHalf, 2},
                                                  {3, 4, {}, kPieceHalf, 3}};
        writeFile("model\\om\\om860e\\om860e", "mod", buildModel(jointSquares(textures, kJoints, squares)));
        writeCollision("collision\\om\\om860e\\om860e");
        for (u32 v = 1; v <= uOm860e::kVariantNum; ++v) {
            char path[64];
            std::snprintf(path, sizeof(path), "model\\om\\om860e\\om860e_BM-%02u", v);
            // Variant maps are magenta, a colour no check expects, so a variant chosen by mistake
            // would show up.
            writeColourMap(path, {255, 0, 255, 255});
        }
        writeBoxLayout("tool\\Havok\\LinkCollision\\om860e", {10.0f, 10.0f, 10.0f}, 2.0f);
        writeSound("MT\\MT_HAVOK_HARD_METAL\\MT_HAVOK_HARD_METAL", 1);
        writeSound("OM\\om_860e\\om_860e", 14);
        writeSound("WP_COMMON\\WP_COMMON_00\\WP_COMMON_00", 13);
        writeEffects({214});
    }
    void TearDown() override {
        takeEffects(kShotLine);
        OmPixelRig::TearDown();
    }
};

TEST_F(Om860ePixelTest, theBurstHidesTheIntactPartAndItsPiecesFlyFromTheCentreWhereTheirJointsGo) {
    const Rgb clear = pixel(showPicture(kOm860ePixelAt, false), kOm860ePixelAt);
    const Rgb white = {255, 255, 255};
    const Rgb colours[4] = {white, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};

    LitOm860e* prop = place<LitOm860e>(kOm860ePixelAt);
    prop->mKind = 0;
    showPicture(kOm860ePixelAt, false);
    std::vector<u8> picture = showPicture(kOm860ePixelAt, false);
    ASSERT_EQ(prop->getState(), cUnit::StateAlive);
    EXPECT_TRUE(isNear(pixel(picture, kOm860ePixelAt), white)) << "intact at the centre";
    EXPECT_TRUE(isNear(pixel(picture, kOm860ePixelAt + kIntactPoint), white));
    // Piece 1 is left out because it lies within the intact square, where white is expected.
    // Pieces 2 and 3 have their centres outside it, at x = 50 and x = -60, so the background must
    // show there.
    for (u32 j : {2u, 3u})
        EXPECT_TRUE(isNear(pixel(picture, kOm860ePixelAt + kJoints[j]), clear))
            << "piece " << j << " hidden while intact";

    prop->requestAction(4, 0);
    picture = showPicture(kOm860ePixelAt, false);
    ASSERT_EQ(prop->mRno1, 4);
    EXPECT_TRUE(isNear(pixel(picture, kOm860ePixelAt + kIntactPoint), clear)) << "the intact part is hidden";
    for (u32 j = 1; j < 4; ++j)
        EXPECT_TRUE(isNear(pixel(picture, kOm860ePixelAt + kJoints[j]), colours[j]))
            << "piece " << j << " where it starts";

    // Each frame of the flight draws the pieces where their joints fly; the centre turns to the background
    // as the piece over it leaves and stays so.
    u32 frames = 0;
    s32 clearFrom = -1;
    // Stops one frame short of the burst's length, so the prop is still alive for the checks after
    // the loop.
    while (prop->getState() == cUnit::StateAlive && frames < u32(uOm860e::kBurstFrames) - 1) {
        picture = showPicture(kOm860ePixelAt, false);
        ++frames;
        for (u32 j = 1; j < 4; ++j) {
            const ZeVector3 at = prop->getJoint(j)->mWorldMat.translation();
            // A piece is sampled only while its centre is at least 40 inside the edge of the view,
            // twice its half size, so no pixel is read from outside the picture.
            if (std::abs(at.x - kOm860ePixelAt.x) < kViewHalf - 2.0f * kPieceHalf &&
                std::abs(at.y - kOm860ePixelAt.y) < kViewHalf - 2.0f * kPieceHalf) {
                EXPECT_TRUE(isNear(pixel(picture, at), colours[j]))
                    << "piece " << j << " in frame " << frames;
            }
        }
        EXPECT_TRUE(isNear(pixel(picture, kOm860ePixelAt + kIntactPoint), clear)) << frames;
        const bool isCentreClear = isNear(pixel(picture, kOm860ePixelAt), clear);
        if (isCentreClear && clearFrom < 0)
            clearFrom = s32(frames);
        // clearFrom keeps the first frame with a free centre. Once it is set, a covered centre in
        // a later frame fails.
        EXPECT_FALSE(clearFrom >= 0 && !isCentreClear) << "the centre covered again in frame " << frames;
    }
    EXPECT_GT(clearFrom, 0) << "the piece left the centre within the flight";
    EXPECT_EQ(prop->getState(), cUnit::StateAlive) << "still flying";
    EXPECT_GT(length(prop->getJoint(1)->mWorldMat.translation() - (kOm860ePixelAt + kJoints[1])),
              2.0f * kPieceHalf);
}
