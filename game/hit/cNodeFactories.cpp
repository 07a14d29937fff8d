/*
 * Builds the two node factories in the system heap and destroys them there; both sides share one
 * template pair.
 */
#include "cNodeFactories.h"

#include "ZeMemory.h"
#include "cHitTree.h"
#include "cObjAdjTree.h"

#include <new>

namespace {

/// A factory in the system heap, with the collision system that holds it.
template <class T>
T* createInSystemHeap() {
    void* block = zeAlloc(ZeHeapSlot::System, sizeof(T));
    // Constructed in place on raw memory, which is why destroyInSystemHeap runs the destructor by
    // hand before zeFree. Null when allocation fails.
    return block ? new (block) T : nullptr;
}

template <class T>
void destroyInSystemHeap(T* tree) {
    if (!tree)
        return;
    tree->~T();
    zeFree(tree);
}

}  // namespace

cObjAdjTree* cNodeFactories::createObjAdjTree() { return createInSystemHeap<cObjAdjTree>(); }

cHitTree* cNodeFactories::createHitTree() { return createInSystemHeap<cHitTree>(); }

void cNodeFactories::destroy(cObjAdjTree* tree) { destroyInSystemHeap(tree); }

void cNodeFactories::destroy(cHitTree* tree) { destroyInSystemHeap(tree); }
