// The Direct3D 9 program's interactive water: its maps in this device's formats.
#include "FilterTestContext.h"
#include "uInteractiveWater.h"

class InteractiveWater9Test : public FilterTest {};

TEST_F(InteractiveWater9Test, theMapsAreR32FAndA8R8G8B8Targets) {
    constexpr u32 kR32F = 114, kA8R8G8B8 = 21;
    auto water = makeFilter<uInteractiveWater>("uInteractiveWater");
    ASSERT_NE(water, nullptr);
    const struct {
        cTrans::Texture* mpTexture;
        u32 mFormat;
        const char* mpName;
    } kMaps[] = {
        {water->getHeightTexture(), kR32F, "height"},
        {water->getVelocityTexture(), kR32F, "velocity"},
        {water->getDepthTexture(), kR32F, "depth"},
        {water->getForceTexture(), kA8R8G8B8, "force"},
        {water->getNormalTexture(), kA8R8G8B8, "normal"},
        {water->getReflectionTexture(), kA8R8G8B8, "reflection"},
        {water->getRefractionTexture(), kA8R8G8B8, "refraction"},
    };
    for (const auto& map : kMaps) {
        ASSERT_NE(map.mpTexture, nullptr) << map.mpName;
        EXPECT_EQ(map.mpTexture->getFormat(), map.mFormat) << map.mpName;
        EXPECT_EQ(map.mpTexture->getWidth(), 512u) << map.mpName;
    }
}
