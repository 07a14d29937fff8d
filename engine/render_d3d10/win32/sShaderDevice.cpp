// The shader system's device objects: constant buffers and the sampler states made from the descriptors.
#include "sShader.h"

#include "cTransBuffer.h"
#include "cTransTexture.h"
#include "sRender.h"
#include "sRenderCom.h"

#include <d3d10.h>

sShader::ConstantDesc::~ConstantDesc() {
    // Each descriptor owns its Direct3D buffer and its CPU-side data block, so copying one member
    // by member would release and free both twice.
    comRelease(mpConstantBuf);
    zeFree(mpData);
}

// Without a renderer instance this returns early and leaves mpConstantBuf untouched;
// uploadConstant skips a descriptor whose pointer is null.
void sShader::createConstantBuffer(ConstantDesc& constant) {
    if (!sRender::spInstance)
        return;
    D3D10_BUFFER_DESC bdesc = {};
    bdesc.ByteWidth = constant.mBufSize;
    // Default usage lets UpdateSubresource refill the buffer later. Direct3D 10 wants a constant
    // buffer's ByteWidth to be a multiple of 16, so mBufSize has to keep to that.
    bdesc.Usage = D3D10_USAGE_DEFAULT;
    bdesc.BindFlags = D3D10_BIND_CONSTANT_BUFFER;
    ConstantDesc* pcbuf = &constant;
    sRender::checkResult(
        sRender::spInstance->getDevice()->CreateBuffer(&bdesc, nullptr, &pcbuf->mpConstantBuf),
        "IRender->getDevice()->CreateBuffer(&bdesc,NULL,&pcbuf->mpConstantBuf)");
}

void sShader::uploadConstant(ConstantDesc& constant) {
    if (constant.mpConstantBuf)
        sRender::spInstance->getDevice()->UpdateSubresource(constant.mpConstantBuf, 0, nullptr,
                                                            constant.mpData, constant.mBufSize, 0);
}

void sShader::releaseSamplerStates() {
    for (u32 i = 0; i < mSamplerNum; ++i)
        comRelease(mSampler[i].mpState);
}

void sShader::fillBuffer(cTrans::VertexBuffer& buffer, const void* data) {
    if (buffer.getBuffer())
        sRender::spInstance->getDevice()->UpdateSubresource(buffer.getBuffer(), 0, nullptr, data,
                                                            buffer.getSize(), 0);
}

void sShader::uploadObjectRow(cTrans::Texture& texture, u32 row, const void* data) {
    // Right, bottom and back are exclusive, so row 5 covers top 5 to bottom 6. Dividing by 16
    // turns the row's bytes into texels of 16 bytes each.
    const D3D10_BOX box = {0, row, 0, kObjectRowBytes / 16, row + 1, 1};
    sRender::spInstance->getDevice()->UpdateSubresource(texture.getTexture(texture.getCopy()), 0, &box, data,
                                                        kObjectRowBytes, kObjectRowBytes);
}
