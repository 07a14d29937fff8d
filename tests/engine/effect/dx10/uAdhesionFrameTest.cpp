// The adhesion unit on the device through real frames: a projected part colours the model's primitive
// where its projection covers it and nowhere else.
#include "ModelSquare.h"
#include "uAdhesion.h"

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
    const std::vector<u8> before = show();
    ASSERT_FALSE(before.empty());
    const Rgb plain = pixel(before, 0.25f, 0.0f), clear = pixel(before, -0.8f, 0.8f);

    writeBaseMap({255, 0, 0, 255}, {255, 0, 0, 255});
    rTexture* red = load<rTexture>("texture\\base");
    ASSERT_NE(red, nullptr);
    // u = 2 (x + 0.5), v = y + 0.5: the texture over the left half of the square, nothing beyond it.
    uAdhesion::Part part;
    part.mpTexture = red;
    part.mProj.m[0][0] = 2.0f;
    part.mProj.m[3][0] = 1.0f;
    part.mProj.m[1][1] = 1.0f;
    part.mProj.m[3][1] = 0.5f;
    mpAdhesion->addProjectedPart(part, -1);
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
