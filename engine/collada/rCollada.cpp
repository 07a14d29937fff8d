#include "rCollada.h"

#include "ZeError.h"
#include "ZeProperty.h"

#include <cstring>

ZE_CLASS_DEFINE(rCollada, cResource, Resource)

rCollada::rCollada() { mAttr = 2; }

bool rCollada::load(ZeStream& stream) {
    const bool read = mCollada.load(stream);
    // The reader knows the elements of version 1.1.0: another version's libraries and scene have other
    // names, and the tree keeps little more than the asset.
    const char* version = mCollada.getRoot().getVersion().c_str();
    if (std::strcmp(version, "1.1.0") != 0)
        debugPrintf("%s.dae: COLLADA version \"%s\", not 1.1.0: its libraries were not read\n", getPath(),
                    version);
    return read;
}

bool rCollada::save(ZeStream& stream) { return mCollada.save(stream); }

void rCollada::registerProperties(ZePropertyList& list) {
    cResource::registerProperties(list);
    list.add(ZeProperty("mCollada", ZeProperty::TypeClass, 0, this, &mCollada));
}
