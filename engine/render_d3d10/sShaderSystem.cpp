// The Direct3D 10 shader system's own parts: construction with its constant buffers, the scene defaults,
// the stream-out counter and the property pages.
#include "sShader.h"

#include "ZeProperty.h"
#include "rShader.h"
#include "rTexture.h"
#include "sApp.h"
#include "sRender.h"
#include "sResource.h"
#include "sShaderNames.h"

#include <cstring>

// Builds the shader system in a fixed order and keeps its table of constant buffers. A buffer is
// looked up by name hash and then addressed by its index; records are only appended here, so an
// index stays valid once handed out. The property pages read the same records, up to the current
// count.
ZE_CLASS_DEFINE(sShader::ConstantDesc, ZeObject, Resource)

void sShader::ConstantDesc::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.addGroup(this, "Desc", 0);
    list.add(
        P("mName", P::TypeCString, P::FlagReadOnly, this, zePropertyGetter<&ConstantDesc::getName>, nullptr));
    list.add(P("mID", P::TypeU32, P::FlagReadOnly, this, &mID));
    list.add(P("mBufSize", P::TypeU32, P::FlagReadOnly, this, &mBufSize));
}

sShader::sShader() {
    mIsMultiThread = 1;
    spInstance = this;
    if (sRender::spInstance)
        applyVideoMemory(sRender::spInstance->getCaps().mVideoMemory);
    // Runs before registerPredefined so that "$Globals" takes index 0 of the still empty table.
    // findConstant leaves a new record's name empty, so the name is filled in separately.
    const u32 globals = findConstant(hashName("$Globals"), kGlobalsSize);
    std::strncpy(mConstant[globals].mName, "$Globals", sizeof(mConstant[globals].mName) - 1);
    registerPredefined();
    setSamplerBias(0.0f);
    if (sResource::spInstance)
        mpBasePackage = static_cast<rShader*>(sResource::spInstance->getResource(
            &rShader::sClassRecord, "system\\shader10", sResource::RequestLoad));
    createResources();
    if (sApp::spInstance)
        registerItems();
}

s32 sShader::lookupConstant(u32 hash) const {
    for (u32 i = 0; i < mConstantNum; ++i) {
        if (mConstant[i].mID == hash)
            return s32(i);
    }
    return -1;
}

u32 sShader::findConstant(u32 hash, u32 size) {
    // Held across both the search and the append, so two threads asking for the same new hash end
    // up with one record.
    cSystemLock lock(*this);
    const s32 found = lookupConstant(hash);
    if (found >= 0)
        return u32(found);
    checkRoom(mConstantNum, kConstantMax, "constant buffer");
    ConstantDesc& record = mConstant[mConstantNum];
    record.mID = hash;
    record.mName[0] = '\0';
    record.mBufSize = size;
    // A size of 0 still gets a 16-byte block, while mBufSize stays 0.
    record.mpData = static_cast<u8*>(zeAlloc(ZeHeapSlot::System, size ? size : 16, 32));
    createConstantBuffer(record);
    return mConstantNum++;
}

u32 sShader::SamplerDesc::checkWord() const {
    // The cast keeps the low 32 bits of the address. With the default words and a null state the
    // result is 0x890D0111 ^ 0x84300048 ^ 8 = 0x0D3D0151.
    return mWord[0] ^ mWord[1] ^ mWord[2] ^ mWord[3] ^ mWord[4] ^ u32(reinterpret_cast<uintptr_t>(mpState));
}

// endObjectFrame also clears this counter, after saving it in mSOCacheUsed, so the saved figure
// covers the reservations since the latest of either reset.
void sShader::move() { mStreamOutCount = 0; }

void sShader::registerProperties(ZePropertyList& list) {
    cSystem::registerProperties(list);
    using P = ZeProperty;
    constexpr u16 kReadOnly = P::FlagReadOnly;
    constexpr u16 kObjects = kReadOnly | P::FlagNoWrite | P::FlagArray;
    registerRecordPages(list);
    list.addGroup(this, "Fur", 0);
    list.add(P("mpFurTex", P::TypeClassRef, kReadOnly, this, &mpFurTex));
    list.addResource(this, "mpFurTable", &mpFurTable);
    list.addGroup(this, "StreamOut", 0);
    list.add(P("mSOCacheUsed", P::TypeU32, kReadOnly, this, &mSOCacheUsed));
    list.add(P("mSODisable", P::TypeBool, 0, this, &mSODisable));
    list.addGroup(this, "Constant Desc", 0);
    list.add(P("mConstant", P::TypeClass, kObjects, this, zePropertyGetter<&sShader::getConstantRecord>,
               nullptr, zePropertyCountGetter<&sShader::getConstantNum>));
    registerTexturePages(list);
    registerTestPage(list);
}
