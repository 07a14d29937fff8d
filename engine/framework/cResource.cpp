/*
 * Gives resources their default behaviour: load and save operations that report failure until a
 * class overrides them, the property list, and reference counting. Counting goes through the
 * resource manager while one exists and falls back to the bare counter otherwise.
 */
#include "cResource.h"

#include "ZeFile.h"
#include "ZeProperty.h"
#include "sResource.h"

#include <cstdio>

ZE_CLASS_DEFINE_EX(cResource, ZeObject, Resource, 0, ZeClassInfo::FlagAbstract)

u64 cResource::getFileTime(const char* path) {
    ZeFile::FileInfo info;
    return info.find(path) ? u64(info.getLastWrite().mValue) : 0;
}

bool cResource::load(ZeStream&) { return false; }

bool cResource::save(ZeStream&) { return false; }

bool cResource::saveNative(ZeStream&) { return false; }

void cResource::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mPath", P::TypeCString, P::FlagReadOnly | P::FlagNoWrite | P::FlagAccessor, this,
               zePropertyGetter<&cResource::getPath>, zePropertySetter<&cResource::ignorePath>));
    list.addGroup(this, "Desc", P::FlagNoWrite);
    list.add(P("mID", P::TypeU64, P::FlagReadOnly | P::FlagNoWrite, this, &mID));
    list.add(P("mRefCount", P::TypeS32, P::FlagReadOnly | P::FlagNoWrite, this, &mRefCount));
    list.add(P("mSize", P::TypeU32, P::FlagReadOnly | P::FlagNoWrite, this, &mSize));
    list.add(P("mAttr", P::TypeU32, P::FlagReadOnly | P::FlagNoWrite, this, &mAttr));
    // The state is an atomic 16-bit word, so the entry uses accessors that widen it to 32 bits
    // instead of pointing at the field.
    list.add(P("mState", P::TypeU32, P::FlagReadOnly | P::FlagNoWrite | P::FlagAccessor, this,
               zePropertyGetter<&cResource::getStateWord>, zePropertySetter<&cResource::setStateWord>));
    // The one value here without FlagNoWrite. It needs accessors because quality shares its byte
    // with five other bits.
    list.add(P("mQuality", P::TypeU32, P::FlagReadOnly | P::FlagReference | P::FlagAccessor, this,
               zePropertyGetter<&cResource::getQuality>, zePropertySetter<&cResource::setQuality>));
    list.addGroupEnd(this);
}

void cResource::addRef() {
    if (sResource::spInstance)
        sResource::spInstance->addRef(this);
    else
        ++mRefCount;
}

// A new resource already counts 1, so without a manager a single release deletes it.
void cResource::release() {
    if (sResource::spInstance)
        sResource::spInstance->release(this);
    else if (--mRefCount <= 0)
        delete this;
}

// Null gives an empty name.
void cResource::setPath(const char* path) { std::snprintf(mPath, sizeof(mPath), "%s", path ? path : ""); }
