// The per-type draws of the variable-frame-rate effects by draw code.
#include "VfrDrawFrame.h"

#if ZE_DX10
#include "VfrCurveRibbonDraw.h"
#include "VfrGpuParticleDraw.h"
#include "VfrLensFlareDraw.h"
#include "VfrModelDraw.h"
#include "VfrPlaneQuadDraw.h"
#include "VfrShapeDraw.h"
#include "VfrSpriteDraw.h"
#include "VfrTrailDraw.h"

// Fills the draw table so that each draw code leads to a pair of routines: one that draws the
// previous slot as it is, and one (Lerp) that blends it towards the current slot by the unit's
// interpolation rate. Codes 0-6 have their view-faded forms 16 higher (2 and 18 are the plane
// quads), codes 12-15 have theirs 11 higher (12 and 23). Codes 7 and 8 get no faded pair: the lens
// flares apply their fade block in the one pair they have, and the GPU particle draw applies none.
// Codes 9-11 are not set here. Both routines of a pair must read the same particle layout, since
// they serve the same generators.
void vfrInstallDraws() {
    vfrSetDrawRoutines(0, &vfrDrawSprites, &vfrDrawSpritesLerp);
    vfrSetDrawRoutines(1, &vfrDrawTrailRibbons, &vfrDrawTrailRibbonsLerp);
    vfrSetDrawRoutines(2, &vfrDrawPlaneQuads, &vfrDrawPlaneQuadsLerp);
    vfrSetDrawRoutines(3, &vfrDrawTrailLines, &vfrDrawTrailLinesLerp);
    vfrSetDrawRoutines(4, &vfrDrawTrailPlainLines, &vfrDrawTrailPlainLinesLerp);
    vfrSetDrawRoutines(5, &vfrDrawModels, &vfrDrawModelsLerp);
    vfrSetDrawRoutines(6, &vfrDrawShapes, &vfrDrawShapesLerp);
    vfrSetDrawRoutines(7, &vfrDrawLensFlares, &vfrDrawLensFlaresLerp);
    vfrSetDrawRoutines(8, &vfrDrawGpuParticles, &vfrDrawGpuParticlesLerp);
    vfrSetDrawRoutines(12, &vfrDrawArrayRibbons, &vfrDrawArrayRibbonsLerp);
    vfrSetDrawRoutines(13, &vfrDrawArrayLines, &vfrDrawArrayLinesLerp);
    vfrSetDrawRoutines(14, &vfrDrawArrayPlainLines, &vfrDrawArrayPlainLinesLerp);
    vfrSetDrawRoutines(15, &vfrDrawCurveRibbons, &vfrDrawCurveRibbonsLerp);
    vfrSetDrawRoutines(16, &vfrDrawFadedSprites, &vfrDrawFadedSpritesLerp);
    vfrSetDrawRoutines(17, &vfrDrawFadedTrailRibbons, &vfrDrawFadedTrailRibbonsLerp);
    vfrSetDrawRoutines(18, &vfrDrawFadedPlaneQuads, &vfrDrawFadedPlaneQuadsLerp);
    vfrSetDrawRoutines(19, &vfrDrawFadedTrailLines, &vfrDrawFadedTrailLinesLerp);
    vfrSetDrawRoutines(20, &vfrDrawFadedTrailPlainLines, &vfrDrawFadedTrailPlainLinesLerp);
    vfrSetDrawRoutines(21, &vfrDrawFadedModels, &vfrDrawFadedModelsLerp);
    vfrSetDrawRoutines(22, &vfrDrawFadedShapes, &vfrDrawFadedShapesLerp);
    vfrSetDrawRoutines(23, &vfrDrawFadedArrayRibbons, &vfrDrawFadedArrayRibbonsLerp);
    vfrSetDrawRoutines(24, &vfrDrawFadedArrayLines, &vfrDrawFadedArrayLinesLerp);
    vfrSetDrawRoutines(25, &vfrDrawFadedArrayPlainLines, &vfrDrawFadedArrayPlainLinesLerp);
    vfrSetDrawRoutines(26, &vfrDrawFadedCurveRibbons, &vfrDrawFadedCurveRibbonsLerp);
}
#endif
