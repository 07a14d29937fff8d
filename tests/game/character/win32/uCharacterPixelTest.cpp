/*
 * Draws a character of two flat squares and compares the shown pixel at the centre of each with an
 * expected colour. Each test first takes a plain frame as its reference, then changes
 * transparency, draw flags, the dissolve sphere or the local player's camera, and expects the
 * plain colour blended over the clear colour at a known alpha. The units are never moved, so the
 * tests themselves call the matrix and transparency updates that a frame depends on.
 */
#include "ModelSquare.h"
#include "ModelUnitTestSupport.h"
#include "cPlayer.h"
#include "sAreaManager.h"
#include "sCamera.h"
#include "sShaderNames.h"
#include "sUnit.h"
#include "uCamera.h"
#include "uCharacter.h"
#include "uCtrlCamera.h"
#include "uVelderCamera.h"

#include <cstring>
#include <vector>

namespace {

/// Two squares facing +z of half size 0.5 at x = -0.5 (material 0) and x = 0.5 (material 1), of the vertex
/// kind without joints, their base coordinates over the whole base map "texture\base".
ModelDesc twoSquares() {
    ModelDesc d;
    d.mTextures = {"texture\\base"};
    for (u32 m = 0; m < 2; ++m) {
        // Both materials are alike, so a difference between the squares can come only from what a
        // test changes on the character.
        cModelData::Material material = modelMaterial(sShader::hashName("tCvMaterialStandard"), 2, 2, {1});
        material.mBaseMapAlpha = 1.0f;
        material.mFresnelFactor = 0.0f;
        d.mMaterials.push_back(material);
    }
    for (u32 i = 0; i < 2; ++i) {
        const f32 x = i == 0 ? -0.5f : 0.5f;
        // Each square owns four vertices in a row: square 0 has 0 to 3, square 1 has 4 to 7. The
        // vertices must be appended in the same order as the primitives.
        const u16 first = u16(4 * i);
        cModelData::Primitive primitive = modelPrimitive(u16(i), u16(i), first, 4, first, first + 3, 1);
        primitive.mStride[1] = 4;
        if (i > 0)
            primitive.mBatch = 0xFE;
        d.mPrimitives.push_back(primitive);
        cModelData::Bound bound = {};
        const f32 sphere[4] = {x, 0.0f, 0.0f, 1.0f};
        const f32 min[3] = {x - 0.5f, -0.5f, 0.0f}, max[3] = {x + 0.5f, 0.5f, 0.0f};
        std::memcpy(bound.mSphere, sphere, sizeof(sphere));
        std::memcpy(bound.mMin, min, sizeof(min));
        std::memcpy(bound.mMax, max, sizeof(max));
        // The oriented box is an identity rotation moved to x, with no depth because the square is
        // flat.
        for (u32 k = 0; k < 3; ++k)
            bound.mObb[k][k] = 1.0f;
        bound.mObb[3][0] = x;
        bound.mObb[3][3] = 1.0f;
        bound.mExtent[0] = bound.mExtent[1] = 0.5f;
        d.mBounds.push_back(bound);
        addSquareVertices(d, {x, 0.0f, 0.0f}, 0.5f);
    }
    d.mVertexNum = 8;
    d.mLightGroup = 3;
    // Encloses both squares with room to spare: their farthest corner, (1, 0.5), lies about 1.12
    // from the origin.
    const f32 sphere[4] = {0.0f, 0.0f, 0.0f, 2.5f};
    const f32 lo[3] = {-1.0f, -0.5f, 0.0f}, hi[3] = {1.0f, 0.5f, 0.0f};
    std::memcpy(d.mSphere, sphere, sizeof(sphere));
    std::memcpy(d.mBoxMin, lo, sizeof(lo));
    std::memcpy(d.mBoxMax, hi, sizeof(hi));
    return d;
}

/// A character lit by a constant ambient light of 1 in every channel.
class LitCharacter : public uCharacter {
    ZE_CLASS(LitCharacter, uCharacter)
public:
    void applyMaterial(cTrans* ctx, cMaterial* material) override {
        // The base goes first, so that the constant ambient written after it is the one that
        // stays.
        uCharacter::applyMaterial(ctx, material);
        ctx->setArray(gCvSHc, 7, mAmbient);
    }
    // Only w is set, once for each colour channel, so the light does not depend on the normal. The
    // array length must match the 7 passed above.
    ZeVector4 mAmbient[7] = {{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {}, {}, {}, {}};
};

ZE_CLASS_DEFINE(LitCharacter, uCharacter, Unit)

using Rgb = ShownRgb;

constexpr Rgb kClear{64, 64, 64};  // the viewport's clear colour as shown

// Allows 3 levels of difference in each channel for rounding along the way to the shown picture.
void expectColour(const Rgb& actual, const Rgb& expected, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, 3) << what << " red";
    EXPECT_NEAR(actual.g, expected.g, 3) << what << " green";
    EXPECT_NEAR(actual.b, expected.b, 3) << what << " blue";
}

/// `a` over `b` at alpha t.
Rgb over(const Rgb& a, const Rgb& b, f32 t) {
    // The added 0.5 rounds to nearest, as the cast alone would cut off: 200 over 64 at 0.3 gives
    // 104.8 and so 105, not 104.
    return {s32(f32(a.r) * t + f32(b.r) * (1.0f - t) + 0.5f),
            s32(f32(a.g) * t + f32(b.g) * (1.0f - t) + 0.5f),
            s32(f32(a.b) * t + f32(b.b) * (1.0f - t) + 0.5f)};
}

/// Frames of the camera system's main viewport with a character of the two squares on a drawn line.
class CharacterPixelTest : public ParallelCameraFrame {
protected:
    void SetUp() override {
        gZeRegistry.setPath(ZeRegistry::KindPath, mFolder.file("config.ini").c_str());
        set("GRAPHICS", "HDR", "LOW");
        ParallelCameraFrame::SetUp();
        // One colour over the whole map, so the result does not hang on which texel a pixel
        // samples.
        writeBaseMap({200, 100, 50, 255}, {200, 100, 50, 255});
        mpModel = loadModel("chara\\squares", twoSquares());
        ASSERT_NE(mpModel, nullptr);
        mModels.push_back(mpModel);
        mpCharacter = new LitCharacter;
        mpCharacter->setModel(mpModel);
        mpCharacter->mUCharFlag0 |= uCharacter::Flag0NoCull;
        // Drawn without moving: the character's pipeline needs the game's systems.
        mpCharacter->setState(cUnit::StateAlive);
        mpCharacter->setTrans(true);
        mpCharacter->setDrawEnable(true);
        mpUnits->addUnit(10, mpCharacter);
    }
    /// One frame shown; the pixels at the centres of the left and the right square.
    std::pair<Rgb, Rgb> show() {
        // Nothing moves the unit, so its world matrix has to be brought up to date by hand before
        // the frame.
        mpCharacter->updateWorldMatrix();
        frame();
        const std::vector<u8> picture = shownFrame();
        return {pixel(picture, -0.5f, 0.0f), pixel(picture, 0.5f, 0.0f)};
    }

    // Kept so that a test can put the same model on a second character.
    rModel* mpModel = nullptr;
    LitCharacter* mpCharacter = nullptr;  // owned by the unit system
};

TEST_F(CharacterPixelTest, transparencyPerMaterialOpacityAndTheDrawGatesShowOnTheDevice) {
    LitCharacter& c = *mpCharacter;
    // The lit colour is measured rather than written down; later expectations are blends of it.
    const auto [plain, plainRight] = show();
    EXPECT_GT(plain.r, kClear.r + 20) << "the squares draw";
    expectColour(plainRight, plain, "both materials alike");

    c.getRenderInfo().setTransparency(0.5f);
    const auto [half, halfRight] = show();
    expectColour(half, over(plain, kClear, 0.5f), "at 0.5 over the clear");

    // Back to opaque first, so that the right square can vanish only through its material's own
    // opacity, which runs from 0 to 255.
    c.getRenderInfo().setTransparency(1.0f);
    c.mMaterialTransparency[1] = 0;
    const auto [kept, gone] = show();
    expectColour(kept, plain, "material 0 draws");
    expectColour(gone, kClear, "material 1 of opacity 0 is invisible");
    c.mMaterialTransparency[1] = 255;

    const struct {
        const char* mpWhat;
        u32 mFlag0, mFlag1;
        u8 mControl;
        f32 mWait;
    } hidden[] = {
        {"culled", uCharacter::Flag0Culling, 0, 0, 0.0f},
        {"flag-1 bit 18", 0, 1u << 18, 0, 0.0f},
        {"a waiting enemy", 0, 0, uCharacter::ControlEnemy, 100.0f},
    };
    // Each row is applied alone and undone after its frame; a flag column of 0 leaves that word
    // untouched. The draw after the loop shows that nothing lingers.
    for (const auto& h : hidden) {
        SCOPED_TRACE(h.mpWhat);
        c.mUCharFlag0 |= h.mFlag0;
        c.mUCharFlag1 |= h.mFlag1;
        c.mControlStatus = h.mControl;
        c.mGroup = uCharacter::GroupHuman;
        c.mDrawWaitTimer = h.mWait;
        const auto [left, right] = show();
        expectColour(left, kClear, "left");
        expectColour(right, kClear, "right");
        c.mUCharFlag0 &= ~h.mFlag0;
        c.mUCharFlag1 &= ~h.mFlag1;
        c.mControlStatus = 0;
        c.mDrawWaitTimer = 0.0f;
    }
    expectColour(show().first, plain, "drawn again");
}

TEST_F(CharacterPixelTest, theDissolveSphereSectionsTheModelAndShowsTheGlassAtItsTransparency) {
    LitCharacter& c = *mpCharacter;
    const auto [plain, plainRight] = show();
    ASSERT_GT(plain.r, kClear.r + 20) << "the plain draw";
    ASSERT_FALSE(c.isDissolving());

    // A sphere over the whole model keeps it, in the glass look at the ice transparency.
    c.mSphereCenter = {0.0f, 0.0f, 0.0f};
    c.mSphereRadius = 100.0f;
    c.mSphereBandWidth = 0.0f;
    c.mIceTransparency = 0.3f;
    const auto [glass, glassRight] = show();
    expectColour(glass, over(plain, kClear, 0.3f), "left");
    expectColour(glassRight, over(plainRight, kClear, 0.3f), "right");

    // A small sphere about the left square cuts the right one away.
    c.mSphereCenter = {-0.5f, 0.0f, 0.0f};
    // The sphere reaches x = 0.1. The left sample lies at its centre, while the right one, at x =
    // 0.5, is 1.0 away and falls outside.
    c.mSphereRadius = 0.6f;
    const auto [inside, outside] = show();
    expectColour(inside, over(plain, kClear, 0.3f), "inside the sphere");
    expectColour(outside, kClear, "outside the sphere");
}

TEST_F(CharacterPixelTest, anEnemyFadesNearTheLocalCameraAndAHeldWeaponTakesOnlyItsHoldersTransparency) {
    LitCharacter& c = *mpCharacter;
    const auto [plain, plainRight] = show();
    ASSERT_GT(plain.r, kClear.r + 20) << "the plain draw";

    // The local player's camera, away from the drawing camera.
    sAreaManager areas;
    areas.mpPlayer[0] = new cPlayer;
    cPlayer* slot = cPlayer::activate(0);
    ASSERT_NE(slot, nullptr);
    // The camera unit only points at this local, so the pointer is cleared at the end of the test,
    // before the local goes away.
    uVelderCamera view;
    auto* camera = new uCtrlCamera(0);
    mpUnits->addUnit(cPlayer::kCameraLine, camera);
    camera->mpCam = &view;
    slot->mpCtrlCam = camera;

    c.mControlStatus = uCharacter::ControlEnemy;
    c.mGroup = uCharacter::GroupHuman;
    c.mUCharFlag0 |= uCharacter::Flag0NearFade;
    c.mTransparency = 1.0f;
    // The distance is along z from the origin: at 40 the enemy is gone, at 225 half faded, at 500
    // fully shown.
    const struct { f32 mDistance, mAlpha; } fades[] = {{225.0f, 0.5f}, {40.0f, 0.0f}, {500.0f, 1.0f}};
    for (const auto& f : fades) {
        SCOPED_TRACE(f.mDistance);
        view.mCameraPos = ZeVector3(0.0f, 0.0f, f.mDistance);
        // Must follow the camera's move and precede the frame, since showing a frame does not
        // itself recompute the fade.
        c.updateTransparency();
        const auto [left, right] = show();
        expectColour(left, over(plain, kClear, f.mAlpha), "left");
        expectColour(right, over(plainRight, kClear, f.mAlpha), "right");
        EXPECT_EQ(c.getState(), cUnit::StateAlive) << "hidden from the draw only";
    }

    // A weapon on the enemy at 0.5 (its own 0.8) draws at 0.4 where its own near fade would give 0.2.
    view.mCameraPos = ZeVector3(0.0f, 0.0f, 225.0f);
    // The loop ended at 500 with full opacity; this brings the holder back to 0.5 before the
    // weapon reads it.
    c.updateTransparency();
    // Hides the enemy itself, so that the sampled pixels hold the weapon alone over the clear
    // colour.
    c.mUCharFlag1 |= uCharacter::Flag1NoDraw;
    auto* gun = new LitCharacter;
    gun->setModel(mpModel);
    gun->mUCharFlag0 |= uCharacter::Flag0NoCull | uCharacter::Flag0NearFade;
    gun->setState(cUnit::StateAlive);
    gun->setTrans(true);
    gun->setDrawEnable(true);
    gun->setParent(&c, -1);
    gun->mTransparency = 0.8f;
    mpUnits->addUnit(10, gun);
    // Runs after the holder's update and the parent link, as it needs both: 0.8 * 0.5 = 0.4.
    // Fading the weapon by its own distance as well would halve that to 0.2.
    gun->updateTransparency();
    gun->updateWorldMatrix();
    const auto [held, heldRight] = show();
    expectColour(held, over(plain, kClear, 0.4f), "the weapon, left");
    expectColour(heldRight, over(plainRight, kClear, 0.4f), "the weapon, right");
    // Unlinks the weapon while both units are still alive, so neither teardown order leaves it
    // with a dead parent.
    gun->setParent(nullptr, -1);
    camera->mpCam = nullptr;
    cPlayer::resetAll();
}

}  // namespace
