#include "Om86Family.h"
#include "OmPixelRig.h"
#include "uOm8637.h"

namespace {

using namespace pixel_rig;

class LitOm8637 : public uOm8637 {
    ZE_CLASS(LitOm8637, uOm8637)
public:
    void applyMaterial(cTrans* ctx, cMaterial* material) override {
        uOm8637::applyMaterial(ctx, material);
        writeAmbient(ctx);
    }
};

ZE_CLASS_DEFINE(LitOm8637, uOm8637, Unit)

constexpr f32 kOm8637PixelHalf = 20.0f;
constexpr u32 kPlateNum = 3;  // of the model's 20, the ones drawn
const ZeVector3 kOm8637PixelAt(0.0f, 30.0f,
                               0.0f);  // the plates start 60 above where their bodies rest on the floor
const ZeVector3 kCentre(0.0f, 0.0f, 0.0f);

/// The intact part 0 on joint 0 below and left of the object's origin; plates 1 to 3 of parts 1 to 3 in a
/// row above it; the other plates' joints far out of the view, without a square.
std::vector<ZeVector3> om8637PixelJointPlaces() {
    std::vector<ZeVector3> joints = {{-160.0f, -100.0f, 0.0f}};
    for (u32 p = 1; p < uOm8637::kPieceNum; ++p)
        joints.push_back(p <= kPlateNum ? ZeVector3(-100.0f + 100.0f * f32(p - 1), 50.0f, 0.0f)
                                        : ZeVector3(1000.0f + 100.0f * f32(p), 50.0f, 0.0f));
    return joints;
}

}  // namespace

/// The structure on the device: intact part 0 white, plates 1 to 3 red, green and blue, over the floor.
class Om8637PixelTest : public OmPixelRig {
protected:
    void SetUp() override {
        OmPixelRig::SetUp();
        const std::vector<std::string> textures = writeFourColourMaps();
        std::vector<JointSquare> squares = {{0, 0, {}, kOm8637PixelHalf, 0}};
        for (u8 p = 1; p <= kPlateNum; ++p)
            squares.push_back({p, p, {}, kOm8637PixelHalf, p});
        writeFile("scr\\stage2\\s223\\om8637", "mod",
                  buildModel(jointSquares(textures, om8637PixelJointPlaces(), squares)));
        writeCollision("collision\\om\\om8637\\om8637", 7);
        writeSound("OM\\om_8637\\om_8637", 13);
        writeSound("MT\\MT_HAVOK_HARD_METAL\\MT_HAVOK_HARD_METAL", 1);
        writeEffects({uOm8637::kBreakEffect, 0});
        writeBoxLayout("tool\\Havok\\LinkCollision\\om8637_00", {25.0f, 25.0f, 25.0f}, 1.0f);
    }
};

TEST_F(Om8637PixelTest, thePlatesFallOnTheirBodiesStayWhereTheBodiesLeftThemAndSinkWithTheObject) {
    const std::vector<ZeVector3> joints = om8637PixelJointPlaces();
    const Rgb clear = pixel(showPicture(kCentre, false), kCentre);
    const Rgb white = {255, 255, 255};
    const Rgb colours[kPlateNum + 1] = {white, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};

    LitOm8637* s = place<LitOm8637>(kOm8637PixelAt);
    showPicture(kCentre, false);
    std::vector<u8> picture = showPicture(kCentre, false);
    ASSERT_EQ(s->getState(), cUnit::StateAlive);
    EXPECT_TRUE(isNear(pixel(picture, kOm8637PixelAt + joints[0]), white)) << "intact";
    for (u32 p = 1; p <= kPlateNum; ++p)
        EXPECT_TRUE(isNear(pixel(picture, kOm8637PixelAt + joints[p]), clear))
            << "plate " << p << " hidden while intact";

    s->requestAction(4, 0);
    ZeVector3 rest[kPlateNum + 1];
    ZeVector3 objectAtRemoval;
    bool isRemoved = false;
    u32 fallFrames = 0, sinkFrames = 0;
    while (s->getState() == cUnit::StateAlive && s->mRno0 != uCharacter::RoutineDie) {
        picture = showPicture(kCentre, true);
        SCOPED_TRACE(testing::Message() << "timer " << s->mFTimer0);
        EXPECT_TRUE(isNear(pixel(picture, kOm8637PixelAt + joints[0]), clear)) << "the intact part hidden";
        if (s->mpPieceBody[1]) {
            // Drawn over the bodies, which fall to the floor.
            for (u32 p = 1; p <= kPlateNum; ++p) {
                ASSERT_NE(s->mpPieceBody[p], nullptr) << p;
                rest[p] = bodyAt(*s, p);
                EXPECT_TRUE(isNear(pixel(picture, rest[p]), colours[p])) << "plate " << p << " at its body";
            }
            ++fallFrames;
            continue;
        }
        if (!isRemoved) {
            isRemoved = true;
            objectAtRemoval = s->getPos();
        }
        // Without bodies the plates keep their places in the object, which sinks.
        const ZeVector3 sunk = s->getPos() - objectAtRemoval;
        for (u32 p = 1; p <= kPlateNum; ++p)
            EXPECT_TRUE(isNear(pixel(picture, rest[p] + sunk), colours[p])) << "plate " << p << " kept";
        sinkFrames += sunk.y < 0.0f ? 1 : 0;
    }
    EXPECT_GT(fallFrames, 150u);
    EXPECT_GT(sinkFrames, 10u);
    const ZeVector3 sunk = s->getPos() - objectAtRemoval;
    EXPECT_LT(sunk.y, -2.0f * kOm8637PixelHalf) << "the object sank";
    for (u32 p = 1; p <= kPlateNum; ++p) {
        EXPECT_LT(rest[p].y, kOm8637PixelAt.y + joints[p].y - 2.0f * kOm8637PixelHalf)
            << "plate " << p << " fell";
        EXPECT_TRUE(isNear(pixel(picture, rest[p]), clear)) << "plate " << p << " left where the body was";
    }
}
