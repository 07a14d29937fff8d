/*
 * Takes a shared render-target texture on construction and, when drawn, copies the current scene
 * into it at a sort position built from `mPass` and `mPriority`. Without a context or a texture
 * the draw does nothing.
 */
#include "uScreenMap.h"

#include "ZeProperty.h"
#include "rTexture.h"
#include "sResource.h"
#include "uFilter.h"

ZE_CLASS_DEFINE(uScreenMap, cUnit, Unit)

uScreenMap::uScreenMap() {
    setTransMode(cTrans::Block::PassMain);
    setTransView(15);
    sResource* resources = sResource::spInstance;
    cResource* resource = resources ? resources->getResource(&rRenderTargetTexture::sClassRecord,
                                                             kTexturePath, sResource::RequestLoad)
                                    : nullptr;
    mpScreenMap = zeCast<rTexture>(resource);
    // A resource of another type casts to null, so its reference is given back here; the
    // destructor could no longer reach it.
    if (resource && !mpScreenMap)
        resource->release();
}

uScreenMap::~uScreenMap() { uFilter::releaseTexture(mpScreenMap); }

void uScreenMap::registerProperties(ZePropertyList& list) {
    cUnit::registerProperties(list);
    using P = ZeProperty;
    list.addGroup(this, "DisplayLevel");
    list.add(P("mPass", P::TypeU16, 0, this, &mPass));
    list.add(P("mPriority", P::TypeS32, 0, this, &mPriority));
    list.addGroupEnd(this);
    uFilter::addResource(list, this, "mpScreenMap", &mpScreenMap);
}

void uScreenMap::draw(cTrans* context) {
    if (!context || !mpScreenMap)
        return;
    // Masking keeps each value inside its key field: priority -1 becomes 1048575, the largest
    // order, not the smallest.
    context->setKeyPassOrder(mPass & 0xF, u32(mPriority) & 0xFFFFF);
    // The scene drawn so far into the screen texture first: the main scene draws into the renderer's own
    // target.
    if (cTrans::TextureBase* screen = context->getBlock().mpSceneTexture)
        uFilter::resolveViewport(*context, screen);
    const cTrans::Rect rect = {0, 0, mpScreenMap->getWidth(), mpScreenMap->getHeight()};
    copyScreenTexture(*context, mpScreenMap, rect);
}
