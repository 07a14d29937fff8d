/*
 * Builds a tree of area classes at construction and runs a stack of live areas that follows one
 * path down it. Jumps are only recorded when asked for; move updates the live areas first and then
 * carries the jump out, keeping the areas both paths share. Node 0 is the root and is never live
 * itself, so stack level 0 holds a child of the root. Live areas fill the levels from 0 without
 * gaps, and mAreaPt counts them.
 */
#include "sArea.h"

#include "ZeError.h"
#include "ZeProperty.h"
#include "cArea.h"

ZE_CLASS_DEFINE(sArea, cSystem, System)
ZE_CLASS_DEFINE(sArea::AreaInfo, ZeObject, Default)

sArea* sArea::spInstance = nullptr;

namespace {

void reloadEvent(ZeObject* owner, u32) { static_cast<sArea*>(owner)->reload(); }

// The owner of a jump entry is the tree node of its area.
void jumpEvent(ZeObject* owner, u32) {
    if (sArea::spInstance)
        sArea::spInstance->setRequest(static_cast<sArea::AreaInfo*>(owner)->getClass());
}

}  // namespace

sArea::sArea() {
    spInstance = this;
    // This must be the first lookup, so that the root takes node 0, which jump and the menu rely
    // on. Only the classes below cArea are walked afterwards.
    findAreaInfo(&cArea::sClassRecord)->mName.assign("AreaRoot");
    for (const ZeClassInfo* child = cArea::sClassRecord.getFirstChild(); child;
         child = child->getNextSibling())
        addClassTree(child);
}

sArea::~sArea() {
    sArea::cleanup();
    spInstance = nullptr;
}

void sArea::registerProperties(ZePropertyList& list) {
    cSystem::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mAreaPt", P::TypeU32, P::FlagReadOnly, this, &mAreaPt));
    list.add(P("mpArea", P::TypeClassRef, P::FlagReadOnly | P::FlagArray, this, mpArea, kLevelMax));
}

void sArea::cleanup() {
    deleteAreas(0);
    // Cleared after the deletes, so a request made while an area ends is dropped too.
    mpRequest = nullptr;
}

void sArea::move() {
    for (u32 level = 0; level < kLevelMax && mpArea[level]; ++level) {
        cArea* area = mpArea[level];
        if (!area->mIsStarted) {
            // An area that is not ready holds back every area below it as well.
            if (!area->isReady())
                break;
            area->start();
            area->mIsStarted = 1;
        }
        area->move();
    }
    // Waiting until the loop is over means an area that asks for a jump in its own move is not
    // deleted while still running. An empty stack has no top to wait for.
    if (mpRequest && (mAreaPt == 0 || mpArea[mAreaPt - 1]->mIsStarted)) {
        const ZeClassInfo* request = mpRequest;
        // Cleared before the jump, so a request made by an area being ended or created survives
        // until the next move.
        mpRequest = nullptr;
        jump(request);
    }
}

void sArea::registerSystemMenu(ZePropertyList& list) {
    using P = ZeProperty;
    list.addPage(this, "AreaJump", 0);
    list.add(P("Reload", P::TypeEvent, 0, this, reloadEvent));
    list.addGroup(this, "", 0);
    addMenuNodes(list, mAreaInfo[0]);
    list.addPageEnd(this, 0);
}

void sArea::reload() {
    // The classes are noted first because deleting the areas empties the stack. Creation stops at
    // the first failure, which leaves a shorter stack rather than a gap.
    const ZeClassInfo* live[kLevelMax] = {};
    const u32 count = mAreaPt;
    for (u32 i = 0; i < count; ++i)
        live[i] = mpArea[i]->getClassInfo();
    deleteAreas(0);
    for (u32 i = 0; i < count && createArea(i, live[i]); ++i)
        mAreaPt = i + 1;
}

void sArea::setRequest(const ZeClassInfo* area) { mpRequest = area; }

sArea::AreaInfo* sArea::findAreaInfo(const ZeClassInfo* area) {
    for (u32 i = 0; i < mAreaInfoNum; ++i) {
        if (mAreaInfo[i].mpClass == area)
            return &mAreaInfo[i];
    }
    if (mAreaInfoNum == kAreaInfoMax)
        fatalError("sArea: more than %u area classes\n", kAreaInfoMax);
    AreaInfo& node = mAreaInfo[mAreaInfoNum++];
    node.mpClass = area;
    return &node;
}

// Builds the area tree at start-up: each concrete area class below `record` is created once to ask its
// name and parent area, and added as the last child of that parent's node.
void sArea::addClassTree(const ZeClassInfo* record) {
    if (!record->isAbstract()) {
        ZeObject* object = record->create();
        if (cArea* area = zeCast<cArea>(object)) {
            // The area tree follows getParentArea, not inheritance. A child met earlier may
            // already have taken this node as its parent, so the node can have children by now and
            // mpChild is left untouched below.
            AreaInfo* node = findAreaInfo(record);
            node->mName.assign(area->getAreaName());
            const ZeClassInfo* parentClass = area->getParentArea();
            AreaInfo* parent = findAreaInfo(parentClass ? parentClass : &cArea::sClassRecord);
            node->mpParent = parent;
            node->mpNext = nullptr;
            node->mpPrev = nullptr;
            if (!parent->mpChild) {
                parent->mpChild = node;
            } else {
                AreaInfo* last = parent->mpChild;
                while (last->mpNext)
                    last = last->mpNext;
                last->mpNext = node;
                node->mpPrev = last;
            }
        }
        delete object;
    }
    // Runs for abstract classes too, since concrete areas may derive from them.
    for (const ZeClassInfo* child = record->getFirstChild(); child; child = child->getNextSibling())
        addClassTree(child);
}

void sArea::jump(const ZeClassInfo* area) {
    const AreaInfo* node = nullptr;
    // Searched here rather than with findAreaInfo, which would use up a node for an unknown class.
    // The root's class leaves `node` null and `depth` 0, and so empties the stack.
    for (u32 i = 1; i < mAreaInfoNum && !node; ++i) {
        if (mAreaInfo[i].mpClass == area)
            node = &mAreaInfo[i];
    }
    if (!node && area != mAreaInfo[0].mpClass)
        return;  // not an area class of the tree

    // The path from just below the root down to the requested node.
    const AreaInfo* path[kLevelMax];
    u32 depth = 0;
    for (const AreaInfo* p = node; p && p != &mAreaInfo[0]; p = p->mpParent)
        ++depth;
    if (depth > kLevelMax)
        fatalError("sArea: %s lies deeper than %u levels\n", node->getName(), kLevelMax);
    // Filled from the back because the links lead upwards: for C under B under A, depth is 3 and
    // the path becomes A, B, C.
    u32 i = depth;
    for (const AreaInfo* p = node; i > 0; p = p->mpParent)
        path[--i] = p;

    // With A, B, C live, a jump to D under B gives 2: C goes and D is created at level 2. A jump
    // to B also gives 2 and only removes C. A live area of a class derived from the path's class
    // counts as a match.
    u32 common = 0;
    while (common < depth && common < mAreaPt && ZeClassInfo::isKindOf(mpArea[common], path[common]->mpClass))
        ++common;
    // A jump to exactly the current stack creates its top area anew.
    if (depth > 0 && common == depth && common == mAreaPt)
        --common;
    deleteAreas(common);
    for (u32 level = common; level < depth && createArea(level, path[level]->mpClass); ++level)
        mAreaPt = level + 1;
}

void sArea::deleteAreas(u32 level) {
    // Goes from the deepest level up, so an area ends while those it sits on are still alive.
    for (u32 i = kLevelMax; i > level; --i) {
        if (cArea* area = mpArea[i - 1]) {
            area->end();
            delete area;
            mpArea[i - 1] = nullptr;
        }
    }
    if (mAreaPt > level)
        mAreaPt = level;
}

bool sArea::createArea(u32 level, const ZeClassInfo* area) {
    ZeObject* object = area->create();
    cArea* created = zeCast<cArea>(object);
    if (!created) {
        delete object;
        return false;
    }
    // Set after construction, so an area's constructor cannot read its level. Raising mAreaPt is
    // left to the caller.
    created->mLevel = level;
    mpArea[level] = created;
    return true;
}

void sArea::addMenuNodes(ZePropertyList& list, const AreaInfo& parent) {
    using P = ZeProperty;
    for (AreaInfo* node = parent.mpChild; node; node = node->mpNext) {
        // Skips the node's whole subtree as well, since the recursion comes later.
        if (node->mpClass->getFlags() & 0x02)
            continue;
        // A node with children becomes a page and gets no jump entry of its own.
        if (node->mpChild) {
            list.addPage(this, node->getName(), 0);
            addMenuNodes(list, *node);
            list.addPageEnd(this, 0);
        } else {
            list.add(P(node->getName(), P::TypeEvent, 0, node, jumpEvent));
        }
    }
}
