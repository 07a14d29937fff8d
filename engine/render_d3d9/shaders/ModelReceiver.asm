// "tCvMaterialShadowReceiver" of the skinned models: the vertex in clip space, its world position and view
// depth (clip w), and its coordinates scrolled by gCvUVScroll, for ps_receiver of ShadowReceiver.hlsl.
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
mov o1.xyz, r0
mov o1.w, r8.w
add o2, r3, c49.xyxy
