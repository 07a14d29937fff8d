// The Direct3D 9 program's ocean water: the refraction target that follows its two switches.
#include "FilterTestContext.h"
#include "uOceanWater.h"

class OceanWater9Test : public FilterTest {};

TEST_F(OceanWater9Test, theRefractionTargetIsAnA8R8G8B8TextureWhileEitherSwitchIsOn) {
    auto water = makeFilter<uOceanWater>("uOceanWater");
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->getSceneTexture(), nullptr);
    water->setFilterEnable(true);
    ASSERT_NE(water->getSceneTexture(), nullptr);
    EXPECT_EQ(water->getSceneTexture()->getFormat(), 21u);
    water->setFilterEnable(false);
    EXPECT_EQ(water->getSceneTexture(), nullptr);
}
