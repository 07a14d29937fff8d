#pragma once
// One entry of a character's camera view table.
#include "ZeTypes.h"

struct CameraViewParam {
    f32 CheckDist;    // length the position adjuster checks from the centre
    f32 PosDist;      // camera distance behind the centre; 0 a first-person view
    f32 TgtDist;      // radius of the aim sphere
    f32 SightMargin;  // lag the camera target may have behind the aim point
    f32 CenterOfsY;   // height of the centre above the model
};
