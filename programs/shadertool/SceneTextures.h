#pragma once
// The scene units' data: the screen map's render-target description, the water's tiling normal map and
// the interactive water's force pattern.
#include "DataFiles.h"

/// "system\filter\CvTempSceneTexture" (a render target the size of the screen, 8-bit RGBA),
/// "sample\texture\waves2_NM" (a 128 x 128 tiling normal map of summed sine waves) and
/// "system\texture\InteractiveWaterDefaultForce" (64 x 64, a smooth radial falloff) and
/// "system\texture\FlowingWaterNormal_NM" (64 x 64, tiling sine ripples across the flow).
std::vector<DataFile> sceneDataFiles();
