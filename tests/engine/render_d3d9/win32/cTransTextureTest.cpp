/*
 * Checks the texture elements against the Direct3D 9 device: which usage and pool their flags
 * select, how many levels they get, and whether texels survive locks, clears and a release
 * followed by a restore. Contents are compared either through a second lock, for managed textures,
 * or with readTexel, for render targets. Textures are created with new or taken from the
 * renderer's pool, and go back through releaseElement. The reset cases call releaseDevice and then
 * restoreDevice on the element itself, so the device is not reset.
 */
#include "cTransTexture.h"
#include "RenderTestDevice.h"

#include <d3d9.h>

#include <cstring>

namespace {

using E = cTrans::Element;

class RenderTextures : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        share();
    }
};

TEST_F(RenderTextures, creationFlagsChooseUsageAndPool) {
    struct Case {
        u32 mFlags;
        DWORD mUsage;
        D3DPOOL mPool;
    };
    // With managed and staging both set, managed wins: the last row expects D3DPOOL_MANAGED, not
    // D3DPOOL_SYSTEMMEM. The render target row stays in the default pool, the only one Direct3D 9
    // allows for D3DUSAGE_RENDERTARGET.
    const Case kCases[] = {
        {0, 0, D3DPOOL_DEFAULT},
        {E::FlagDynamic, D3DUSAGE_DYNAMIC, D3DPOOL_DEFAULT},
        {E::FlagRenderTarget, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT},
        {E::FlagStaging, 0, D3DPOOL_SYSTEMMEM},
        {E::FlagManaged, 0, D3DPOOL_MANAGED},
        {E::FlagManaged | E::FlagStaging, 0, D3DPOOL_MANAGED},
    };
    for (const Case& c : kCases) {
        auto* texture = new cTrans::Texture(64, 32, 1, D3DFMT_A8R8G8B8, c.mFlags, 0);
        ASSERT_NE(texture->getView(), nullptr) << c.mFlags;
        D3DSURFACE_DESC desc = {};
        // The cast must match the kind of texture created, here a 2D one; nothing checks it at run
        // time.
        static_cast<IDirect3DTexture9*>(texture->getView())->GetLevelDesc(0, &desc);
        EXPECT_EQ(desc.Usage, c.mUsage) << c.mFlags;
        EXPECT_EQ(desc.Pool, c.mPool) << c.mFlags;
        EXPECT_EQ(texture->getFormat(), u32(D3DFMT_A8R8G8B8)) << c.mFlags;
        EXPECT_EQ(texture->getWidth(), 64u);
        EXPECT_EQ(texture->getHeight(), 32u);
        EXPECT_EQ(texture->getDepth(), 0u);
        EXPECT_EQ(texture->getArrayCount(), 1u);
        EXPECT_FALSE(texture->isDoubleBuffered());
        mpRender->releaseElement(texture);
    }
}

// The count comes from 128, not 256: 128 is 2 to the power 7, so there are 7 levels, from 256 x
// 128 down to 4 x 2, and not the 9 of a full chain.
TEST_F(RenderTextures, aRenderTargetWithoutMipCountGetsTheLevelsOfItsShorterSide) {
    auto* target = new cTrans::Texture(256, 128, 0, D3DFMT_A8R8G8B8, E::FlagRenderTarget, 0);
    EXPECT_EQ(target->getLevelCount(), 7u);
    mpRender->releaseElement(target);
}

TEST_F(RenderTextures, managedTexelsWrittenThroughTheLockReadBack) {
    auto* texture = new cTrans::Texture(4, 4, 2, D3DFMT_A8R8G8B8, E::FlagManaged, 0);
    for (u32 level = 0; level < 2; ++level) {
        u32 pitch = 0;
        auto* texels = static_cast<u8*>(texture->lock(pitch, level));
        ASSERT_NE(texels, nullptr);
        for (u32 y = 0; y < (4u >> level); ++y) {
            for (u32 x = 0; x < (4u >> level); ++x) {
                // Level, row and column go into separate bytes, so a texel that lands in the wrong
                // place can be recognised: column 1, row 1 of level 1 is 0xFF010101.
                const u32 value = 0xFF000000u | level << 16 | y << 8 | x;
                // Rows lie pitch bytes apart, which can be more than the width times 4 bytes they
                // hold.
                std::memcpy(texels + y * pitch + x * 4, &value, 4);
            }
        }
        texture->unlock(level);
    }
    for (u32 level = 0; level < 2; ++level) {
        u32 pitch = 0;
        const auto* texels = static_cast<const u8*>(texture->lock(pitch, level));
        ASSERT_NE(texels, nullptr);
        u32 value = 0;
        // Offset pitch + 4 is column 1 of row 1, a place both levels have; in the 2 x 2 level it
        // is the last texel.
        std::memcpy(&value, texels + pitch + 4, 4);
        EXPECT_EQ(value, 0xFF000000u | level << 16 | 1u << 8 | 1u) << level;
        texture->unlock(level);
    }
    mpRender->releaseElement(texture);
}

TEST_F(RenderTextures, renderTargetsAreClearedOnEveryLevelAndFace) {
    auto* target = new cTrans::Texture(32, 32, 2, D3DFMT_A8R8G8B8, E::FlagRenderTarget, 0);
    target->clear(0x80FF0000);
    EXPECT_EQ(readTexel(*target, 0), 0x80FF0000u);
    EXPECT_EQ(readTexel(*target, 1), 0x80FF0000u);

    auto* cube = new cTrans::CubeTexture(16, 1, D3DFMT_A8R8G8B8, E::FlagRenderTarget, 0);
    EXPECT_EQ(cube->getArrayCount(), 6u);
    EXPECT_EQ(cube->getWidth(), 16u);
    cube->clear(0xFF00FF00);
    for (u32 face = 0; face < 6; ++face) {
        IDirect3DSurface9* surface = nullptr;
        // The numbers 0 to 5 are the D3DCUBEMAP_FACES values in order, from positive X to negative
        // Z.
        static_cast<IDirect3DCubeTexture9*>(cube->getView())
            ->GetCubeMapSurface(D3DCUBEMAP_FACES(face), 0, &surface);
        EXPECT_EQ(readTexel(surface), 0xFF00FF00u) << face;
    }
    auto* plain = new cTrans::Texture(8, 8, 1, D3DFMT_A8R8G8B8, E::FlagManaged, 0);
    plain->clear(0xFFFFFFFF);  // not a render target: nothing happens
    for (E* element : {static_cast<E*>(target), static_cast<E*>(cube), static_cast<E*>(plain)})
        mpRender->releaseElement(element);
}

TEST_F(RenderTextures, aVolumeTextureIsManagedWhateverItsFlags) {
    auto* volume = new cTrans::VolumeTexture();
    volume->create(8, 4, 2, 1, D3DFMT_A8R8G8B8, E::FlagDynamic);
    ASSERT_NE(volume->getView(), nullptr);
    D3DVOLUME_DESC desc = {};
    static_cast<IDirect3DVolumeTexture9*>(volume->getView())->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    EXPECT_EQ(desc.Usage, 0u);
    EXPECT_EQ(volume->getFlags(), 0x41u);
    EXPECT_EQ(volume->getDepth(), 2u);
    u32 rowPitch = 0, slicePitch = 0;
    auto* texels = static_cast<u8*>(volume->lock(rowPitch, slicePitch));
    ASSERT_NE(texels, nullptr);
    const u32 value = 0x12345678;
    // One slice and one row in, so the position depends on both pitches that lock returned; with a
    // depth of 2 this is the last slice.
    std::memcpy(texels + slicePitch + rowPitch, &value, 4);
    volume->unlock();
    texels = static_cast<u8*>(volume->lock(rowPitch, slicePitch));
    ASSERT_NE(texels, nullptr);
    u32 read = 0;
    std::memcpy(&read, texels + slicePitch + rowPitch, 4);
    EXPECT_EQ(read, value);
    volume->unlock();
    mpRender->releaseElement(volume);
}

TEST_F(RenderTextures, aResetReleasesDefaultPoolTexturesAndTheRestoreRecreatesThem) {
    // Half the render size (1280 x 720), cleared to its colour whenever it is made again.
    auto* target = new cTrans::Texture(640, 360, 1, D3DFMT_A8R8G8B8, E::FlagRenderTarget | E::FlagScreenSize,
                                       0xFF0000FF);
    // The counterpart to the target: its texels have to outlive the release and the restore, where
    // the target's are lost and replaced by its colour.
    auto* managed = new cTrans::Texture(4, 4, 1, D3DFMT_A8R8G8B8, E::FlagManaged, 0);
    u32 pitch = 0;
    auto* texels = static_cast<u8*>(managed->lock(pitch));
    ASSERT_NE(texels, nullptr);
    const u32 value = 0xFFABCDEF;
    std::memcpy(texels, &value, 4);
    managed->unlock();

    target->releaseDevice();
    managed->releaseDevice();
    EXPECT_EQ(target->getView(), nullptr);
    ASSERT_NE(managed->getView(), nullptr);
    target->restoreDevice();
    managed->restoreDevice();
    ASSERT_NE(target->getView(), nullptr);
    EXPECT_EQ(target->getWidth(), 640u);
    EXPECT_EQ(target->getHeight(), 360u);
    // The colour is the constructor's last argument. The test never calls clear, so the restore
    // must have applied it.
    EXPECT_EQ(readTexel(*target), 0xFF0000FFu);
    texels = static_cast<u8*>(managed->lock(pitch));
    ASSERT_NE(texels, nullptr);
    u32 read = 0;
    std::memcpy(&read, texels, 4);
    EXPECT_EQ(read, value);
    managed->unlock();
    mpRender->releaseElement(target);
    mpRender->releaseElement(managed);
}

TEST_F(RenderTextures, aPooledRenderTargetMadeAgainAfterAResetIsOpaqueBlack) {
    cTrans::Texture* target =
        mpRender->getTempTexture("test", "target", 64, 64, D3DFMT_A8R8G8B8, E::FlagRenderTarget);
    ASSERT_NE(target, nullptr);
    // Green first, so that the black expected below cannot be mistaken for contents left from
    // before.
    target->clear(0xFF00FF00);
    target->releaseDevice();
    target->restoreDevice();
    ASSERT_NE(target->getView(), nullptr);
    // getTempTexture was given no clear colour; the restored target then reads as black with full
    // alpha, not as transparent zero.
    EXPECT_EQ(readTexel(*target), 0xFF000000u);
    mpRender->releaseElement(target);
}

TEST_F(RenderTextures, anArrayTextureHasNoDeviceTexture) {
    auto* array = new cTrans::ArrayTexture();
    array->create(64, 64, 1, 4, D3DFMT_A8R8G8B8, E::FlagRenderTarget);
    // Direct3D 9 has no texture arrays, so the element records its array count without a view, and
    // code that uses it has to expect null here.
    EXPECT_EQ(array->getView(), nullptr);
    EXPECT_EQ(array->getArrayCount(), 4u);
    // Restoring must neither fail on the absent texture nor create one.
    array->restoreDevice();
    EXPECT_EQ(array->getView(), nullptr);
    mpRender->releaseElement(array);
}

}  // namespace
