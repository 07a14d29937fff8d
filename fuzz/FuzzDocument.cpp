/*
 * Binds the document's members to named properties, through which loads can fill them and link
 * objects into any graph. freeGraph() later takes such a graph apart: it walks the links from the
 * root, cuts them as it goes, and deletes what it collected only once the walk is over.
 */
#include "FuzzDocument.h"

#include "ZeProperty.h"

#include <unordered_set>
#include <vector>

ZE_CLASS_DEFINE(FuzzDocument, ZeObject, Default)

void FuzzDocument::registerProperties(ZePropertyList& list) {
    // The properties hold the addresses of this object's members, so the list must not be used
    // after the object is gone.
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mFlag", P::TypeBool, 0, this, &mFlag));
    list.add(P("mInt", P::TypeS32, 0, this, &mInt));
    list.add(P("mWord", P::TypeU32, P::FlagKind1, this, &mWord));
    list.add(P("mFloat", P::TypeF32, 0, this, &mFloat));
    list.add(P("mLong", P::TypeU64, 0, this, &mLong));
    list.add(P("mText", P::TypeString, 0, this, &mText));
    list.add(P("mVector", P::TypeVector3, 0, this, &mVector));
    list.add(P("mMatrix", P::TypeMatrix44, 0, this, &mMatrix));
    list.add(P("mValues", P::TypeS32, P::FlagArray, this, mValues, kValueNum));
    list.add(P("mpNext", P::TypeClassRef, 0, this, &mpNext));
    list.add(P("mpOther", P::TypeClassRef, P::FlagReference, this, &mpOther));
    list.add(P("mChildren", P::TypeClass, 0, this, &mChildren));
}

// Every link is cut and the child arrays stop owning their members before anything is deleted, so each
// object is deleted once, cycles included.
void FuzzDocument::freeGraph(FuzzDocument* root, bool withRoot) {
    // The root counts as seen from the start, so a link back to it never puts it in `found`.
    std::unordered_set<ZeObject*> seen{root};
    std::vector<ZeObject*> pending{root};
    std::vector<ZeObject*> found;
    while (!pending.empty()) {
        ZeObject* object = pending.back();
        pending.pop_back();
        auto* document = zeCast<FuzzDocument>(object);
        // An object of another class is not searched for links, but it is already in `found` and
        // still gets deleted.
        if (!document)
            continue;
        // The links are copied out first because the lines below clear them.
        std::vector<ZeObject*> links{document->mpNext, document->mpOther};
        for (u32 i = 0; i < document->mChildren.getLength(); ++i)
            links.push_back(document->mChildren.get(i));
        document->mpNext = nullptr;
        document->mpOther = nullptr;
        document->mChildren.setAutoDelete(false);
        document->mChildren.setLength(0);
        for (ZeObject* link : links) {
            // If the root holds A in both mpNext and mChildren, and A points back to the root,
            // only the first A passes and `found` holds A once.
            if (link && seen.insert(link).second) {
                pending.push_back(link);
                found.push_back(link);
            }
        }
    }
    for (ZeObject* object : found)
        delete object;
    // A root that is kept has null pointers and an empty child array, but its plain values remain.
    if (withRoot)
        delete root;
}
