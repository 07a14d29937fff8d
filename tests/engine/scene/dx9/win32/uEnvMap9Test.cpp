// The environment map in the Direct3D 9 program: its cubes and face target in this program's formats, the
// blur's four turns per level reading the level below first, quads as two-primitive strips, the face cameras'
// planes and the copy's target size, the periodic blend's factors and the rendering thread's mark of the
// cleared buffer cubes, and the alternate-frame renders from one centre.
#include "FilterTestContext.h"
#include "cTransTechnique.h"
#include "rTexture.h"
#include "sShaderNames.h"
#include "sUnit.h"
#include "uEnvMap.h"

#include <d3d9.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

/// A unit of the face pass: it keeps the frustum planes and the eye each face's draw sees.
class PlaneProbe : public cUnit {
public:
    // The face pass draws the unit once per face, so entry f of both lists belongs to face f.
    // Draws in other pass kinds return early and leave the lists untouched.
    void draw(cTrans* context) override {
        const cTrans::Block& block = context->getBlock();
        if (block.getPassKind() != cTrans::Block::PassEnvMapFace)
            return;
        std::array<ZePlane, 6> planes;
        // The planes are copied out because the block describes the pass being drawn, while the
        // tests look at the faces after the whole draw has returned.
        std::copy(block.mPlane, block.mPlane + 6, planes.begin());
        mPlanes.push_back(planes);
        // Row 3 of the inverse view matrix is its translation, which with row vectors is the
        // camera's position in the world.
        mEyes.push_back(block.mViewI.row(3));
    }
    std::vector<std::array<ZePlane, 6>> mPlanes;
    std::vector<ZeVector3> mEyes;
};

// The sign tells the side: positive on the inner side of a frustum plane, negative behind it.
// Callers compare with zero alone, so the normals need not have unit length.
f32 distance(const ZePlane& plane, const ZeVector3& p) {
    return plane.nx * p.x + plane.ny * p.y + plane.nz * p.z + plane.dist;
}

}  // namespace

// Each test makes a map with makeEnvMap, draws it into a new recording and reads the recorded
// draws back, using bound and boundFloat for the constants that a draw's shaders received.
class EnvMap9 : public FilterTest {
protected:
    void SetUp() override {
        FilterTest::SetUp();
        // The lookups need mpShader, so they come after the base class's SetUp.
        mBlur = mpShader->getTechnique("tCvEnvmapCubicBlur");
        mBlend = mpShader->getTechnique("tCvEnvmapBlend");
    }
    // Every draw under test gets its own start, which is why the counts expected per frame below
    // do not add up over frames.
    cTrans& recording() { return start(0x80000, 0x10000); }
    FilterPtr<uEnvMap> makeEnvMap() {
        auto env = makeFilter<uEnvMap>("uEnvMap");
        // Cleared before init; the tests that care about the centre then place it themselves
        // through mCenterPos.
        env->mCameraTarget = false;
        env->init();
        return env;
    }
    /// The float4 a draw's shaders were given for `parameter`; zero when none of them reads it.
    ZeVector4 bound(const cTrans::DrawHeader& draw, u32 parameter) const {
        using T = cTrans::Technique;
        // The values lie in one flat array, the vertex shader's references first and the pixel
        // shader's straight after. The pointer therefore steps on for each reference, matching or
        // not, and is not rewound between the two shaders; a null shader takes up no slots.
        const uintptr_t* value = draw.mpShader->mpValue;
        const T* technique = draw.mpShader->mpTechnique;
        const T::Shader* shaders[] = {technique->getShaderAt(T::StageVertex, draw.mpShader->mVertex),
                                      technique->getShaderAt(T::StagePixel, draw.mpShader->mPixel)};
        for (const T::Shader* shader : shaders) {
            for (u32 r = 0; shader && r < shader->getReferenceNum(); ++r, ++value) {
                // The low 16 bits of a reference hold the parameter's index. For a float4 the slot
                // holds an address, and a null one is passed over so that the other shader's slot
                // can still answer.
                if ((shader->mpReferences[r] & 0xFFFF) == parameter && *value)
                    return *reinterpret_cast<const ZeVector4*>(*value);
            }
        }
        return {};
    }
    /// The float a draw's shaders were given for `parameter`; 0 when none of them reads it.
    f32 boundFloat(const cTrans::DrawHeader& draw, u32 parameter) const {
        using T = cTrans::Technique;
        const uintptr_t* value = draw.mpShader->mpValue;
        const T* technique = draw.mpShader->mpTechnique;
        const T::Shader* shaders[] = {technique->getShaderAt(T::StageVertex, draw.mpShader->mVertex),
                                      technique->getShaderAt(T::StagePixel, draw.mpShader->mPixel)};
        for (const T::Shader* shader : shaders) {
            for (u32 r = 0; shader && r < shader->getReferenceNum(); ++r, ++value) {
                if ((shader->mpReferences[r] & 0xFFFF) == parameter) {
                    // A float parameter is stored in the slot itself, as its bit pattern in the
                    // low 32 bits, so it is copied out bit by bit and not followed as an address.
                    // Zero is a valid value here, hence no null check as in bound.
                    const u32 bits = u32(*value);
                    f32 out;
                    std::memcpy(&out, &bits, 4);
                    return out;
                }
            }
        }
        return 0.0f;
    }
    u32 mBlur = 0, mBlend = 0;
};

TEST_F(EnvMap9, theCubesAreEightBitRenderTargetsRestoredBlackAndTheFaceTargetHalfFloat) {
    auto env = makeEnvMap();
    ASSERT_NE(env->getShader(), nullptr) << "the package of this program's folder";
    ASSERT_NE(env->getCubeMap(), nullptr) << "the default cube";
    // The interval is set before the two periodic cubes are asked for, so that the loop can hold
    // them to the same rules as the working cube.
    env->setUpdateInterval(2);
    const cTrans::CubeTexture* const cubes[] = {env->getWorkingCube(), env->getPeriodicCube(0),
                                                env->getPeriodicCube(1)};
    for (const cTrans::CubeTexture* cube : cubes) {
        ASSERT_NE(cube, nullptr);
        EXPECT_EQ(cube->getFormat(), u32(D3DFMT_A8R8G8B8));
        EXPECT_EQ(cube->getFlags(), 0x84u);
        EXPECT_EQ(cube->getClearColor(), 0xFF000000u);
        EXPECT_EQ(cube->getWidth(), 128u);
        // A full chain down to one texel: 128, 64, 32, 16, 8, 4, 2, 1.
        EXPECT_EQ(cube->getLevelCount(), 8u);
    }
    ASSERT_NE(env->getFaceTarget(), nullptr);
    EXPECT_EQ(env->getFaceTarget()->getFormat(), u32(D3DFMT_A16B16G16R16F));
    EXPECT_EQ(env->getFaceTarget()->getWidth(), 128u);
}

TEST_F(EnvMap9, theCubeSamplersClampEveryAxisWithoutABorderColour) {
    const struct {
        const char* mpName;
        u32 mFilter;
    } kSamplers[] = {{"CvSamplerEnvmapCubeMap", sShader::FilterLinear},
                     {"CvSamplerEnvmapCubeMapSource0", sShader::FilterPoint},
                     {"CvSamplerEnvmapCubeMapSource1", sShader::FilterPoint}};
    // Each sampler is first given a border colour that is not zero. The zero found afterwards thus
    // proves that making the map rewrites the whole sampler state, rather than that nobody had
    // touched it.
    for (const auto& sampler : kSamplers)
        mpShader->getParameterDesc(mpShader->getParameter(sampler.mpName, sShader::TypeSampler, 1))
            .setBorderColor(0xFF00FF00);
    auto env = makeEnvMap();
    for (const auto& sampler : kSamplers) {
        const sShader::ParameterDesc& desc =
            mpShader->getParameterDesc(mpShader->getParameter(sampler.mpName, sShader::TypeSampler, 1));
        EXPECT_EQ(desc.getAddressU(), u32(sShader::AddressClamp)) << sampler.mpName;
        EXPECT_EQ(desc.getAddressV(), u32(sShader::AddressClamp)) << sampler.mpName;
        EXPECT_EQ(desc.getAddressW(), u32(sShader::AddressClamp)) << sampler.mpName;
        EXPECT_EQ(desc.getMinFilter(), sampler.mFilter) << sampler.mpName;
        EXPECT_EQ(desc.getMagFilter(), sampler.mFilter) << sampler.mpName;
        EXPECT_EQ(desc.getMipFilter(), u32(sShader::FilterPoint)) << sampler.mpName;
        EXPECT_EQ(desc.getBorderColor(), 0u) << sampler.mpName;
    }
}

TEST_F(EnvMap9, eachLevelBlursInFourPassesOfSixFacesDrawnAsTwoPrimitiveStrips) {
    auto env = makeEnvMap();
    // Asks for a one-off render, so a single draw holds the six face copies and the complete blur
    // chain.
    env->setTrans(true);
    env->draw(&recording());
    const std::vector<u32> blurs = drawsOf(mBlur);
    // 7 levels x 4 passes x 6 faces = 168 draws. Level 0 is not blurred; it is the source for
    // level 1.
    EXPECT_EQ(blurs.size(), 7u * 4 * 6) << "levels 7 to 1, four passes of six faces";
    const std::vector<u32> copies = drawsOf(tCvRGBICopy);
    EXPECT_EQ(copies.size(), 6u);
    for (const std::vector<u32>* draws : {&blurs, &copies}) {
        // The low byte of mTopologyCount is the topology and the bits above it the count. A
        // four-vertex quad strip has to show 2 there, not 4.
        for (u32 item : *draws)
            ASSERT_EQ(record<cTrans::DrawRecord>(item).mTopologyCount >> 8, 2u) << "primitives, not vertices";
    }
}

TEST_F(EnvMap9, thePeriodicBlendWaitsForTheMarkOfTheClearedBuffersThenRendersOncePerInterval) {
    auto env = makeEnvMap();
    env->setUpdateInterval(4);
    env->draw(&recording());
    EXPECT_TRUE(drawsOf(mBlend).empty()) << "the first frame clears";
    env->draw(&recording());
    EXPECT_TRUE(drawsOf(mBlend).empty()) << "and keeps clearing until the rendering thread marks them";
    // Runs the callbacks queued by the clearing frames; they set the valid marks that the blend
    // waits for.
    runCallbacks();
    ASSERT_TRUE(env->isCubeValid(0) && env->isCubeValid(1));
    // What is expected just before each draw. The two clearing frames already used up counters 0
    // and 1, so the list starts at 2. After 3 the counter wraps to 0 and the current buffer flips
    // from 0 to 1; that frame alone renders the six faces.
    struct Frame {
        bool mFaces;
        u32 mCounter;
        u32 mBuffer;
    } const frames[] = {{false, 2, 0}, {false, 3, 0}, {true, 0, 1}, {false, 1, 1}};
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.mCounter);
        // The counter and the buffer are checked ahead of the draw, because the draw moves them
        // on.
        EXPECT_EQ(env->getFrameCounter(), f.mCounter);
        EXPECT_EQ(env->getCurrentCube(), f.mBuffer);
        env->draw(&recording());
        EXPECT_EQ(drawsOf(tCvRGBICopy).size(), f.mFaces ? 6u : 0u);
        const std::vector<u32> blends = drawsOf(mBlend);
        // The blend runs in every frame, whether or not faces were rendered: six faces x eight
        // levels = 48 draws.
        ASSERT_EQ(blends.size(), 6u * 8);
        EXPECT_EQ(record<cTrans::DrawRecord>(blends[0]).mTopologyCount >> 8, 2u);
    }
}

TEST_F(EnvMap9, eachFaceCameraHoldsWhatLiesAlongItsFaceWithinItsPlanesAndTheCopyTakesTheFaceSize) {
    auto env = makeEnvMap();
    env->mCenterPos = {100.0f, -50.0f, 20.0f};
    env->mFar = 1000.0f;
    sUnit units;
    auto* probe = new PlaneProbe;
    // The unit takes part in the face pass alone, so it sees one draw per face.
    probe->setTransMode(cTrans::Block::PassEnvMapFace);
    units.addUnit(5, probe);
    probe->setState(cUnit::StateAlive);
    env->setTrans(true);
    env->draw(&recording());
    ASSERT_EQ(probe->mPlanes.size(), uEnvMap::kFaceNum);
    const ZeVector3 centre = env->mCenterPos;
    for (u32 f = 0; f < uEnvMap::kFaceNum; ++f) {
        SCOPED_TRACE(f);
        // The three vectors span the face camera's space, so the same points can be laid out for
        // every face without naming world axes.
        const ZeVector3 d = uEnvMap::faceDirection(f), up = uEnvMap::faceUp(f), side = cross(up, d);
        const std::array<ZePlane, 6>& planes = probe->mPlanes[f];
        // The points assume a 90 degree view: at distance 10 the frustum reaches 10 to each side,
        // so an offset of 9 is inside and 11 is outside. The near plane must lie between 0.5 and
        // 10, and 1100 is past the far distance of 1000.
        struct Point {
            ZeVector3 mAt;
            s32 mOutside;  // the plane it lies behind, -1 inside all
        } const points[] = {
            {centre + d * 10.0f, -1},
            {centre + d * 10.0f + up * 9.0f + side * 9.0f, -1},
            {centre + d * 10.0f + up * 11.0f, 2},
            {centre + d * 10.0f - up * 11.0f, 3},
            {centre + d * 0.5f, 5},
            {centre + d * 1100.0f, 4},
        };
        for (const Point& p : points) {
            for (u32 i = 0; i < 6; ++i) {
                // Each point is held against all six planes and may be behind the named one only.
                // This pins the order too: 2 is up, 3 down, 4 far and 5 near.
                if (s32(i) == p.mOutside)
                    EXPECT_LT(distance(planes[i], p.mAt), 0.0f) << "plane " << i;
                else
                    EXPECT_GT(distance(planes[i], p.mAt), 0.0f) << "plane " << i;
            }
        }
        // Right and left: the side is mirrored, but one of the two holds the point off each side.
        EXPECT_LT(std::min(distance(planes[0], centre + d * 10.0f + side * 11.0f),
                           distance(planes[1], centre + d * 10.0f + side * 11.0f)),
                  0.0f);
        // The same check on the other side. Taking the smaller distance accepts either handedness,
        // yet still requires that one side plane cuts the point off.
        EXPECT_LT(std::min(distance(planes[0], centre + d * 10.0f - side * 11.0f),
                           distance(planes[1], centre + d * 10.0f - side * 11.0f)),
                  0.0f);
    }
    const u32 screen = mpShader->getParameter("gCvScreen", sShader::TypeFloat4, 1);
    const std::vector<u32> copies = drawsOf(tCvRGBICopy);
    ASSERT_EQ(copies.size(), 6u);
    // The vector holds width, height and their reciprocals. A draw whose shaders do not read the
    // parameter yields zeros from bound, so it fails here instead of passing unnoticed.
    for (u32 item : copies)
        expectVector(bound(record<cTrans::DrawRecord>(item), screen), {128, 128, 1.0f / 128, 1.0f / 128},
                     "the half texel of the face's size");
}

TEST_F(EnvMap9, eachLevelsFirstBlurPassReadsTheLevelBelowAndTheBlendFadesByTheCounter) {
    auto env = makeEnvMap();
    const u32 mip = mpShader->getParameter("gCvEnvmapMipLevel", sShader::TypeFloat, 1);
    const u32 factor = mpShader->getParameter("gCvEnvmapBlendFactor", sShader::TypeFloat, 1);
    env->setTrans(true);
    env->draw(&recording());
    // Levels 7 down to 1, each four passes of six faces: pass 0 reads level n - 1, the others level n.
    const std::vector<u32> blurs = drawsOf(mBlur);
    ASSERT_EQ(blurs.size(), 7u * 4 * 6);
    for (u32 i = 0; i < blurs.size(); ++i) {
        // The draws are ordered by level, then pass, then face. Draw 24 is level 6, pass 0 and
        // must read level 5; draw 30 is level 6, pass 1 and reads level 6; the last one, 167, is
        // level 1, pass 3.
        const u32 level = 7 - i / 24, pass = i / 6 % 4;
        ASSERT_EQ(boundFloat(record<cTrans::DrawRecord>(blurs[i]), mip), f32(pass == 0 ? level - 1 : level))
            << "level " << level << " pass " << pass;
    }

    env->setUpdateInterval(4);
    // This draw clears the periodic buffers at counter 0, and the callbacks then mark them, so the
    // first blend below happens at counter 1.
    env->draw(&recording());
    runCallbacks();
    // Counter / interval for the counters 1, 2, 3 and 0: 1 / 4 = 0.25 up to 3 / 4, then back to 0
    // at the wrap. Quarters are exact in binary, which allows the comparison without a tolerance.
    const f32 factors[] = {0.25f, 0.5f, 0.75f, 0.0f};
    for (f32 expected : factors) {
        env->draw(&recording());
        const std::vector<u32> blends = drawsOf(mBlend);
        ASSERT_EQ(blends.size(), 6u * 8);
        EXPECT_EQ(boundFloat(record<cTrans::DrawRecord>(blends.front()), factor), expected);
    }
}

TEST_F(EnvMap9, withAlternateFramesTheFacesRenderOnTwoCountersBothFromTheFirstCentre) {
    // Switched on before the map is made, so the map knows the alternate-frame mode from its
    // creation on.
    mpRender->setSLI(true);
    auto env = makeEnvMap();
    env->setUpdateInterval(4);
    sUnit units;
    auto* probe = new PlaneProbe;
    probe->setTransMode(cTrans::Block::PassEnvMapFace);
    units.addUnit(5, probe);
    probe->setState(cUnit::StateAlive);
    const ZeVector3 first = {10.0f, 0.0f, 0.0f};
    struct Frame {
        u32 mCounter;
        u32 mFaces;
    } const frames[] = {{0, 6}, {1, 6}, {2, 0}, {3, 0}};
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.mCounter);
        ASSERT_EQ(env->getFrameCounter(), f.mCounter);
        // The centre moves 100 units up each frame. On counter 1 it is at y = 100, but the eyes
        // must still report the y = 0 taken on counter 0, so both renders show the same place.
        env->mCenterPos = first + ZeVector3(0.0f, f32(f.mCounter) * 100.0f, 0.0f);
        // Emptied each frame, so that the size below counts this frame's face draws alone.
        probe->mEyes.clear();
        env->draw(&recording());
        ASSERT_EQ(probe->mEyes.size(), f.mFaces);
        for (const ZeVector3& eye : probe->mEyes) {
            EXPECT_NEAR(eye.x, first.x, 1e-3f);
            EXPECT_NEAR(eye.y, first.y, 1e-3f) << "the second render keeps the first one's centre";
            EXPECT_NEAR(eye.z, first.z, 1e-3f);
        }
    }
    // Puts the render setting back so that the mode does not outlast the test.
    mpRender->setSLI(false);
}
