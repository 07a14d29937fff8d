#include "rCollada.h"

#include "ZeProperty.h"

ZE_CLASS_DEFINE(rCollada, cResource, Resource)

rCollada::rCollada() { mAttr = 2; }

bool rCollada::load(ZeStream& stream) { return mCollada.load(stream); }

bool rCollada::save(ZeStream& stream) { return mCollada.save(stream); }

void rCollada::registerProperties(ZePropertyList& list) {
    cResource::registerProperties(list);
    list.add(ZeProperty("mCollada", ZeProperty::TypeClass, 0, this, &mCollada));
}
