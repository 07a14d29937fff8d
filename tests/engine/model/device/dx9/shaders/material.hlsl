// A model material of the tests: positions as given, the colour of the material's light-map factors.
float4 gCvLightMapScale : register(c0);

float4 vs_material(float4 position : POSITION) : POSITION { return position; }

float4 ps_material() : COLOR { return gCvLightMapScale; }

float4 ps_white() : COLOR0 { return float4(1.0, 1.0, 1.0, 1.0); }
