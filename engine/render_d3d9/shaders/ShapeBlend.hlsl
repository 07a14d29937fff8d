// The shape blend "tCvShapeBlend": the sum of KEYS key textures, each times its weight (gCvShapeQuant[n].w),
// at every texel of the target. The quad's first coordinates carry the half texel, so each key (of the
// target's size) is read at the texel under the pixel.
#include "Common.hlsli"

struct BlendVertex {
    float3 position : POSITION;
    float4 colour : COLOR0;
    float4 uv : TEXCOORD0;
};

struct BlendOutput {
    float4 position : POSITION;
    float4 uv : TEXCOORD0;
};

BlendOutput vs_shape(BlendVertex input) {
    BlendOutput output;
    output.position = float4(input.position.xy, 0.0, 1.0);
    output.uv = float4(input.uv.xy, 0.0, 0.0);
    return output;
}

sampler2D ShapeSampler0;
sampler2D ShapeSampler1;
sampler2D ShapeSampler2;
sampler2D ShapeSampler3;
sampler2D ShapeSampler4;
sampler2D ShapeSampler5;
sampler2D ShapeSampler6;
sampler2D ShapeSampler7;
sampler2D ShapeSampler8;
sampler2D ShapeSampler9;
sampler2D ShapeSampler10;
sampler2D ShapeSampler11;
sampler2D ShapeSampler12;
sampler2D ShapeSampler13;
sampler2D ShapeSampler14;

#ifdef KEYS
#define ADD(n)                                                                                              \
    if (n < KEYS)                                                                                           \
        sum += tex2D(ShapeSampler##n, uv) * gCvShapeQuant[n].w;

float4 ps_shape(BlendOutput input) : COLOR {
    const float2 uv = input.uv.xy;
    float4 sum = 0;
    ADD(0)
    ADD(1)
    ADD(2)
    ADD(3)
    ADD(4)
    ADD(5)
    ADD(6)
    ADD(7)
    ADD(8)
    ADD(9)
    ADD(10)
    ADD(11)
    ADD(12)
    ADD(13)
    ADD(14)
    return sum;
}
#endif
