#pragma once
// The scene units' data: the screen map's render-target description and the water's tiling normal map.
#include "DataFiles.h"

/// "system\filter\CvTempSceneTexture" (a render target the size of the screen, 8-bit RGBA) and
/// "sample\texture\waves2_NM" (a 128 x 128 tiling normal map of summed sine waves).
std::vector<DataFile> sceneDataFiles();
