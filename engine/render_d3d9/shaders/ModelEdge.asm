// "tCvMaterialEdge" of the skinned models: the vertex pushed out along its normal by gCvEdgeFactor.w x
// (gCvEdgeFactor.x x its view depth + gCvEdgeFactor.y), in clip space, for ps_edge of ModelPasses.hlsl.
vs_3_0
#define PASS_INPUT 1
#include "ModelInput.asmi"
uniform gCvViewProj c4 4
uniform gCvEdgeFactor c56 1
dcl_position o0
#include "ModelSkin.asmi"
dp4 r8.w, r0, c7
mad r8.x, r8.w, c56.x, c56.y
mul r8.x, r8.x, c56.w
mad r0.xyz, r1, r8.x, r0
TO_CLIP(o0, r0)
