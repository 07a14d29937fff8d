#include "Om86Family.h"
#include "OmPixelRig.h"
#include "uOm8604.h"

#include <string>

namespace {

using namespace pixel_rig;

class LitOm8604 : public uOm8604 {
    ZE_CLASS(LitOm8604, uOm8604)
public:
    void applyMaterial(cTrans* ctx, cMaterial* material) override {
        uOm8604::applyMaterial(ctx, material);
        writeAmbient(ctx);
    }
};

ZE_CLASS_DEFINE(LitOm8604, uOm8604, Unit)

constexpr u32 kBurstVariant = 3;  // pattern 2: of these fragments pieces 8 and 16 take bodies
constexpr u32 kJointNum = 20;
constexpr f32 kOm8604PixelIntactHalf = 20.0f;
constexpr f32 kOm8604PixelHalf = 15.0f;
const ZeVector3 kOm8604PixelAt(0.0f, 300.0f, 0.0f);

/// Where each joint of the structure stands from its origin: the intact parts' joints 0 and 1 on the left,
/// fragments 2 to 19 in three rows of six.
std::vector<ZeVector3> om8604PixelJointPlaces() {
    std::vector<ZeVector3> joints = {{-150.0f, 120.0f, 0.0f}, {-150.0f, 60.0f, 0.0f}};
    for (u32 k = 0; k + 2 < kJointNum; ++k)
        joints.push_back({-100.0f + 50.0f * f32(k % 6), 150.0f - 60.0f * f32(k / 6), 0.0f});
    return joints;
}

}  // namespace

/// The structure on the device: intact parts 0 and 1 white on joints 0 and 1, fragment p of part p on joint
/// p, pieces 8 and 16 red and green and the others, which the burst never takes, blue.
class Om8604PixelTest : public OmPixelRig {
protected:
    void SetUp() override {
        OmPixelRig::SetUp();
        const std::vector<std::string> textures = writeFourColourMaps();
        std::vector<JointSquare> squares = {{0, 0, {}, kOm8604PixelIntactHalf, 0},
                                            {1, 1, {}, kOm8604PixelIntactHalf, 0}};
        for (u8 p = uOm8604::kFirstPiece; p < kJointNum; ++p)
            squares.push_back({p, p, {}, kOm8604PixelHalf, p == 8 ? 1u : p == 16 ? 2u : 3u});
        writeFile("model\\om\\om8604\\om8604", "mod",
                  buildModel(jointSquares(textures, om8604PixelJointPlaces(), squares)));
        writeCollision("collision\\om\\om8604\\om8604", 2);
        writeSound("OM\\OM_8604\\OM_8604", 13);
        writeSound("MT\\MT_CONC\\MT_CONC", 1);
        writeEffects({uOm8604::kRightEffect, uOm8604::kLeftEffect, uOm8604::kDustEffect});
        // Heavy pieces: the push lifts them slowly, and they fall through the view.
        writePieces("tool\\Havok\\LinkCollision\\om8604_%03u", uOm8604::kPieceNum, 3000.0f);
        writeStagePhysics("havokdata\\havs223", {"havokdata\\havs223_1"});
        writeModel("model\\om\\om8606\\om8606");
        writeCollision("collision\\om\\om8606\\om8606");
    }
};

TEST_F(Om8604PixelTest,
       theBurstDrawsItsPiecesWhereTheirBodiesFallAndHidesTheIntactStructureAndTheUntakenPieces) {
    const std::vector<ZeVector3> joints = om8604PixelJointPlaces();
    const Rgb clear = pixel(showPicture(kOm8604PixelAt, false), kOm8604PixelAt);
    const Rgb white = {255, 255, 255}, red = {255, 0, 0}, green = {0, 255, 0};

    LitOm8604* s = place<LitOm8604>(kOm8604PixelAt);
    s->mUserWork[uOm8604::kVariantWord] = kBurstVariant;
    showPicture(kOm8604PixelAt, false);
    std::vector<u8> picture = showPicture(kOm8604PixelAt, false);
    ASSERT_EQ(s->getState(), cUnit::StateAlive);
    for (u32 j : {0u, 1u})
        EXPECT_TRUE(isNear(pixel(picture, kOm8604PixelAt + joints[j]), white)) << "intact part " << j;
    for (u32 p = uOm8604::kFirstPiece; p < kJointNum; ++p)
        EXPECT_TRUE(isNear(pixel(picture, kOm8604PixelAt + joints[p]), clear))
            << "piece " << p << " hidden while intact";

    s->requestAction(4, 0);
    picture = showPicture(kOm8604PixelAt, true);
    ASSERT_EQ(s->mRno3, uOm8604::PatternBurst);
    for (u32 p = uOm8604::kFirstPiece; p < kJointNum; ++p)
        EXPECT_EQ(s->mpPieceBody[p] != nullptr, p == 8 || p == 16) << p;
    ASSERT_NE(s->mpPieceBody[8], nullptr);
    ASSERT_NE(s->mpPieceBody[16], nullptr);

    // While the structure stands before its fade, each piece is drawn over its body; the pixel where the
    // piece started turns to the background once the body has left it; the intact parts and the untaken
    // pieces stay hidden wherever no falling piece covers them.
    const struct {
        u32 mPiece;
        Rgb mColour;
    } kPieces[] = {{8, red}, {16, green}};
    bool isStartLeft[2] = {};
    u32 frames = 0, drawnFrames = 0;
    while (s->getState() == cUnit::StateAlive && s->mFTimer0 > om86::kFadeFrames + 1.0f) {
        ZeVector3 bodies[2];
        for (u32 k = 0; k < 2; ++k) {
            const auto& piece = kPieces[k];
            SCOPED_TRACE(testing::Message() << "piece " << piece.mPiece << " in frame " << frames);
            const ZeVector3 at = bodyAt(*s, piece.mPiece);
            bodies[k] = at;
            if (std::abs(at.y - kOm8604PixelAt.y) < kViewHalf - 2.0f * kOm8604PixelHalf &&
                std::abs(at.x - kOm8604PixelAt.x) < kViewHalf - 2.0f * kOm8604PixelHalf) {
                EXPECT_TRUE(isNear(pixel(picture, at), piece.mColour)) << "at its body";
                ++drawnFrames;
            }
            const ZeVector3 start = kOm8604PixelAt + joints[piece.mPiece];
            if (length(at - start) > 3.0f * kOm8604PixelHalf) {
                EXPECT_TRUE(isNear(pixel(picture, start), clear)) << "where it started";
                isStartLeft[k] = true;
            }
        }
        for (u32 p = 0; p < kJointNum; ++p) {
            const ZeVector3 spot = kOm8604PixelAt + joints[p];
            if (p == 8 || p == 16 || length(spot - bodies[0]) < 3.0f * kOm8604PixelHalf ||
                length(spot - bodies[1]) < 3.0f * kOm8604PixelHalf)
                continue;
            EXPECT_TRUE(isNear(pixel(picture, spot), clear)) << "part " << p << " in frame " << frames;
        }
        picture = showPicture(kOm8604PixelAt, true);
        ++frames;
    }
    EXPECT_GT(drawnFrames, 20u) << "the pieces were seen falling";
    EXPECT_TRUE(isStartLeft[0]) << "piece 8 fell away from where it started";
    EXPECT_TRUE(isStartLeft[1]) << "piece 16 fell away from where it started";
}
