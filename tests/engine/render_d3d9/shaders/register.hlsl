// Pixel shaders reading "gCvScreen" from the register the build names, and a float4 array.
struct VsOut {
    float4 position : POSITION;
    float2 uv : TEXCOORD0;
};

float4 gCvScreen : register(SCREEN_REGISTER);
float4 TestArray[2] : register(c8);

float4 ps_screen(VsOut input) : COLOR { return gCvScreen; }

float4 ps_array(VsOut input) : COLOR { return TestArray[0] + TestArray[1]; }
