// "tCvMaterialVelocity" of the skinned models: the vertex in this frame's clip space and in the previous
// frame's (the previous palette "gCvJointWorldPrev", the previous shape map, gCvPrevViewProj), for
// ps_velocity of ModelPasses.hlsl. With gCvVelocityStretchEnable.x the vertices whose normal faces away from
// their motion stay at their previous place, seen in this frame's view.
vs_3_0
#define PASS_INPUT 1
#include "ModelInput.asmi"
uniform gCvViewProj c4 4
uniform gCvPrevViewProj c51 4
uniform gCvVelocityStretchEnable c55 1
uniform gCvJointWorldPrev c64 96
#if SKIN == 4
uniform CvSamplerPrevShapeMap s1 1
dcl_2d s1
#endif
dcl_position o0
dcl_texcoord0 o1
dcl_texcoord1 o2
#include "ModelSkin.asmi"
TO_CLIP(r11, r0)
// The previous world position into r10.
#undef JOINT_ROW0
#undef JOINT_ROW1
#undef JOINT_ROW2
#define JOINT_ROW0 64
#define JOINT_ROW1 65
#define JOINT_ROW2 66
#include "ModelJoints.asmi"
mad r8.xyz, v0, c46, c47
#if SKIN == 4
mad r9.xy, v7.yw, c61.x, v7.xz
mul r9.xy, r9, c48
mov r9.zw, c60.z
texldl r9, r9, s1
add r8.xyz, r8, r9
#endif
mov r8.w, c60.y
dp4 r10.x, r8, r5
dp4 r10.y, r8, r6
dp4 r10.z, r8, r7
mov r10.w, c60.y
dp4 r12.x, r10, c51
dp4 r12.y, r10, c52
dp4 r12.z, r10, c53
dp4 r12.w, r10, c54
// Stretched: r9.x = 1 when the switch is on and the normal faces away from the motion.
add r9.xyz, r0, -r10
dp3 r9.x, r1, r9
slt r9.x, r9.x, c60.z
mul r9.y, c55.x, c55.x
slt r9.y, c60.z, r9.y
mul r9.x, r9.x, r9.y
TO_CLIP(r13, r10)
lrp o0, r9.x, r13, r11
mov o1, r11
mov o2, r12
