// The adhesion unit on the device through real frames: a projected part colours the model's primitive
// where its projection covers it and nowhere else, and a triangle part moves with the model.
#include "ModelSquare.h"
#include "sPrim.h"
#include "uAdhesion.h"

// Puts the model and the adhesion unit into the unit lists and leaves them there: this class
// deletes neither. It reserves room for one projected part, which has to happen before a part is
// added.
class AdhesionFrame : public ModelSquareFrame {
protected:
    void SetUp() override {
        ModelSquareFrame::SetUp();
        mpTarget = new uModel();
        mpTarget->setModel(mpModel);
        mpUnits->addUnit(10, mpTarget);
        mpAdhesion = new uAdhesion();
        mpUnits->addUnit(11, mpAdhesion);
        ASSERT_TRUE(mpAdhesion->reserveParts(1, 0));
        mpAdhesion->setTarget(mpTarget);
    }

    uModel* mpTarget = nullptr;
    uAdhesion* mpAdhesion = nullptr;
};

TEST_F(AdhesionFrame, aRedProjectedPartColoursThePrimitiveWhereItsProjectionCoversItOnly) {
    // This frame has no part yet and serves as the reference for the pixels that must not change.
    const std::vector<u8> before = show();
    ASSERT_FALSE(before.empty());
    const Rgb plain = pixel(before, 0.25f, 0.0f), clear = pixel(before, -0.8f, 0.8f);

    writeBaseMap({255, 0, 0, 255}, {255, 0, 0, 255});
    rTexture* red = load<rTexture>("texture\\base");
    ASSERT_NE(red, nullptr);
    // u = 2 (x + 0.5), v = y + 0.5: the texture over the left half of the square, nothing beyond it.
    uAdhesion::Part part;
    // The translation sits in row 3, so u = 2x + 1: x = -0.5 gives 0 and x = 0 gives 1. The sample
    // at x = 0.25 gets u = 1.5, outside the texture.
    part.mpTexture = red;
    part.mProj.m[0][0] = 2.0f;
    part.mProj.m[3][0] = 1.0f;
    part.mProj.m[1][1] = 1.0f;
    part.mProj.m[3][1] = 0.5f;
    mpAdhesion->addProjectedPart(part, -1);
    // The part holds its own reference, so the test can give up the one from load before drawing.
    red->release();
    const std::vector<u8> after = show();
    ASSERT_FALSE(after.empty());
    const Rgb covered = pixel(after, -0.25f, 0.0f), uncovered = pixel(after, 0.25f, 0.0f),
              outside = pixel(after, -0.8f, 0.8f);
    EXPECT_GT(covered.r, 240);
    EXPECT_LT(covered.g, 10);
    EXPECT_LT(covered.b, 10);
    EXPECT_NEAR(uncovered.r, plain.r, 2) << "beyond the projection the model shows as before";
    EXPECT_NEAR(uncovered.g, plain.g, 2);
    EXPECT_NEAR(outside.r, clear.r, 2) << "nothing drawn off the model";
    EXPECT_NEAR(outside.g, clear.g, 2);
}

TEST_F(AdhesionFrame, aTrianglePartFollowsTheModelWhenItMoves) {
    // Triangle parts are drawn through the primitive batch, so the sPrim must live through all the
    // frames below.
    sPrim prim;
    writeBaseMap({255, 0, 0, 255}, {255, 0, 0, 255});
    rTexture* red = load<rTexture>("texture\\base");
    ASSERT_NE(red, nullptr);
    // Replaces the fixture's reservation, which has no room for triangles.
    ASSERT_TRUE(mpAdhesion->reserveParts(0, 1));
    // The lower left half of the square, a little in front of it.
    uAdhesion::TrianglePart triangle;
    triangle.mPart.mpTexture = red;
    triangle.mCorner[0] = {-0.5f, -0.5f, 0.1f};
    triangle.mCorner[1] = {0.5f, -0.5f, 0.1f};
    triangle.mCorner[2] = {-0.5f, 0.5f, 0.1f};
    triangle.mNormal = {0.0f, 0.0f, 1.0f};
    triangle.mTangent = {1.0f, 0.0f, 0.0f};
    mpAdhesion->addTrianglePart(triangle);
    red->release();
    // The batch is reset before each frame. After each change two frames are run and the second is
    // the one examined.
    auto picture = [&] {
        prim.resetFrame();
        return show();
    };
    picture();
    const std::vector<u8> before = picture();
    ASSERT_FALSE(before.empty());
    // The long edge runs along x + y = 0, so (-0.3, -0.3) is inside the triangle and (0.3, 0.3) is
    // on the bare half of the model.
    const Rgb inside = pixel(before, -0.3f, -0.3f), above = pixel(before, 0.3f, 0.3f);
    EXPECT_GT(inside.r, 240) << "the triangle";
    EXPECT_LT(inside.g, 10);
    EXPECT_LT(above.r, 10) << "the model's other half";

    mpTarget->setPos({0.5f, 0.0f, 0.0f});
    picture();
    const std::vector<u8> after = picture();
    ASSERT_FALSE(after.empty());
    // The model moved by 0.5, so x = 0.2 now shows what was at -0.3. The square spans 0 to 1 after
    // the move, which leaves the old sample point empty.
    const Rgb moved = pixel(after, 0.2f, -0.3f), left = pixel(after, -0.3f, -0.3f);
    EXPECT_GT(moved.r, 240) << "moved with the model";
    EXPECT_LT(moved.g, 10);
    EXPECT_NEAR(left.r, 64, 2) << "the clear colour where it was";
}
