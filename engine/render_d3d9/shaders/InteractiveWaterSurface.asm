// "tCvInteractiveWaterGeometory"'s vertex program, in assembly for its vertex-stage read of the height map
// (texldl): the grid vertex raised by the height under it times its colour's red (the border fade), placed
// by gCvWorld and projected; it hands on the coordinates, the world position and the clip position for
// ps_surface of InteractiveWater.hlsl.
// Registers: v0 position, v1 colour, v2 coordinates; r0 the height map's coordinates, r1 the height, r2 the
// local position, r3 the world position, r4 the clip position.
vs_3_0
uniform gCvViewProj c4 4
uniform gCvWorld c40 3
uniform SamplerHMapFilter s0 1
def c60, 0, 1, 0, 0
dcl_position v0
dcl_color v1
dcl_texcoord0 v2
dcl_2d s0
dcl_position o0
dcl_texcoord0 o1
dcl_texcoord1 o2
dcl_texcoord2 o3
mov r0.xy, v2
mov r0.zw, c60.x
texldl r1, r0, s0
mul r2.y, r1.x, v1.x
mov r2.xz, v0
mov r2.w, c60.y
dp4 r3.x, r2, c40
dp4 r3.y, r2, c41
dp4 r3.z, r2, c42
mov r3.w, c60.y
dp4 r4.x, r3, c4
dp4 r4.y, r3, c5
dp4 r4.z, r3, c6
dp4 r4.w, r3, c7
mov o0, r4
mov o1, r0
mov o2, r3
mov o3, r4
