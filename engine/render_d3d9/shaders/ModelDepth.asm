// "tCvMaterialZPass" of the skinned models: the vertex in clip space, its first coordinates (scrolled by
// gCvUVScroll) and its clip z and w, for ps_depth of ModelPasses.hlsl.
vs_3_0
#define PASS_INPUT 1
#include "ModelInput.asmi"
uniform gCvViewProj c4 4
uniform gCvUVScroll c49 1
dcl_position o0
dcl_texcoord0 o1
dcl_texcoord1 o2
#include "ModelSkin.asmi"
TO_CLIP(r8, r0)
mov o0, r8
add o1, r3, c49
mov o2, r8.zwzw
