// Vertex declarations on the Direct3D 9 device.
#include "cTransVertexDecl.h"

#include "ZeMemory.h"
#include "sRender.h"
#include "sRenderCom.h"

#include <d3d9.h>

// Builds a Direct3D vertex declaration from an element list, and frees it together with the words
// the object owns.
cTrans::VertexDecl::~VertexDecl() {
    comRelease(mpVertexDecl);
    zeFree(mpWords);
}

void cTrans::VertexDecl::createDevice(const DeviceElement* elements) {
    // Without a device the declaration keeps its elements only.
    if (!sRender::spInstance || !sRender::spInstance->getDevice())
        return;
    D3DVERTEXELEMENT9 e[kElementMax + 1] = {};
    // The bound is inclusive because the end marker is copied too: 3 elements fill 4 entries. The
    // caller's array must hold that marker, and mElementNum may not exceed kElementMax.
    for (u32 i = 0; i <= mElementNum; ++i) {
        const DeviceElement& element = elements[i];
        e[i] = {element.mStream, element.mOffset, element.mType,
                element.mMethod, element.mUsage,  element.mUsageIndex};
    }
    sRender::checkResult(sRender::spInstance->getDevice()->CreateVertexDeclaration(e, &mpVertexDecl),
                         "IRender->getDevice()->CreateVertexDeclaration(e,&mpVertexDecl)");
}
