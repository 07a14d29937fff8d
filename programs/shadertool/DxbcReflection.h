#pragma once
// What a DXBC shader tells about itself: its resource bindings and constant buffers (the RDEF chunk) and
// its input and output signatures (ISGN, OSGN), read through bounded views of the byte code.
#include "ZeTypes.h"

#include <string>
#include <vector>

struct DxbcVariable {
    std::string mName;
    u32 mOffset = 0;  // bytes from the start of the buffer
    u32 mSize = 0;
    bool mUsed = false;
    u32 mClass = 0;  // 0 scalar, 1 vector, 2 and 3 matrices, 4 object, 5 structure
    u32 mType = 0;   // 1 bool, 2 int, 3 float, 19 uint, ...
    u32 mRows = 0, mColumns = 0, mElements = 0;
};

struct DxbcConstantBuffer {
    std::string mName;
    u32 mSize = 0;
    u32 mRegister = 0;
    std::vector<DxbcVariable> mVariables;
};

struct DxbcResource {
    enum Type : u32 { TypeConstantBuffer = 0, TypeTextureBuffer = 1, TypeTexture = 2, TypeSampler = 3 };
    std::string mName;
    u32 mType = 0;
    u32 mSlot = 0;
    u32 mDimension = 0;  // textures: 6 and 7 are multisampled
};

struct DxbcSignatureElement {
    std::string mName;
    u32 mIndex = 0;
    u32 mRegister = 0;
    u32 mMask = 0;
};

struct DxbcShader {
    std::vector<DxbcResource> mResources;
    std::vector<DxbcConstantBuffer> mBuffers;
    std::vector<DxbcSignatureElement> mInputs;
    std::vector<DxbcSignatureElement> mOutputs;

    /// False, with the reason in `error`, for byte code whose container or chunks do not hold together.
    bool parse(const std::vector<u8>& code, std::string& error);
};
