// The water grid's vertex and what its surface passes hand from the vertex to the pixel stage.
struct GridVertex {
    float3 position : POSITION;
    float2 uv : TEXCOORD0;
    float3 tangent : TEXCOORD1;
    float3 binormal : TEXCOORD2;
    float3 normal : NORMAL;
};

// Every value between the stages is a float4.
struct SurfaceOutput {
    float4 position : POSITION;
    float4 uv : TEXCOORD0;
    float4 world : TEXCOORD1;
    float4 clip : TEXCOORD2;
};

struct SurfaceInput {
    float4 uv : TEXCOORD0;
    float4 world : TEXCOORD1;
    float4 clip : TEXCOORD2;
};
