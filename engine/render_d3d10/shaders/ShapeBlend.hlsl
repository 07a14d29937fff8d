// The shape blend: the sum of KEYS key textures, each times its weight, at every texel of the target.
#include "Common.hlsli"

struct BlendVertex {
    float4 position : POSITION;
    float4 uv : TEXCOORD0;
};

float4 vs_shape(BlendVertex input) : SV_Position { return float4(input.position.xy, 0.0, 1.0); }

// Key n: its texture and sampler at register n.
#define KEY(n)                                                                                              \
    Texture2D ShapeSampler##n##_tex : register(t##n);                                                        \
    SamplerState ShapeSampler##n : register(s##n);
KEY(0)
KEY(1)
KEY(2)
KEY(3)
KEY(4)
KEY(5)
KEY(6)
KEY(7)
KEY(8)
KEY(9)
KEY(10)
KEY(11)
KEY(12)
KEY(13)
KEY(14)

#ifdef KEYS
// The texel under the pixel, at its centre: the keys have the target's size.
#define ADD(n)                                                                                              \
    if (n < KEYS)                                                                                           \
        sum += ShapeSampler##n##_tex.SampleLevel(ShapeSampler##n, uv, 0) * gCvShapeQuant[n].x;

float4 ps_shape(float4 position : SV_Position) : SV_Target {
    float width, height;
    ShapeSampler0_tex.GetDimensions(width, height);
    const float2 uv = position.xy / float2(width, height);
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
