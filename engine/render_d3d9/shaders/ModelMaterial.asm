// "tCvMaterialStandard" of the skinned models: the vertex in clip space and what ps_material of
// Material.hlsl reads: world position and view depth, normal, tangent, both coordinate sets (scrolled by
// gCvUVScroll and gCvUVScroll2) and the vertex colour.
vs_3_0
#include "ModelInput.asmi"
uniform gCvViewProj c4 4
uniform gCvUVScroll c49 1
uniform gCvUVScroll2 c50 1
dcl_position o0
dcl_texcoord0 o1
dcl_texcoord1 o2
dcl_texcoord2 o3
dcl_texcoord3 o4
dcl_color0 o5
#include "ModelSkin.asmi"
TO_CLIP(r8, r0)
mov o0, r8
mov o1.xyz, r0
mov o1.w, r8.w
mov o2.xyz, r1
mov o2.w, c60.z
mov o3, r2
add o4.xy, r3, c49
add o4.zw, r3, c50.xyxy
mov o5, r4
