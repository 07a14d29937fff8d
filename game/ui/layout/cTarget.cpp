/*
 * Keeps a linked list of markers that are reused in place rather than unlinked. A marker whose
 * flags are 0 is free: add fills the first such one, update ages it, and remove or an expired time
 * gives it back by zeroing the flags. add never grows the list, which starts with one marker from
 * the constructor; append enlarges it. After clear, add fails until append is called.
 */
#include "cTarget.h"

#include "cTrans.h"

ZE_CLASS_DEFINE_ALIGNED(cTarget, ZeObject, Unit, 32)
ZE_CLASS_DEFINE_ALIGNED(cTarget::Node, ZeObject, Unit, 32)

cTarget::cTarget() { append(); }

cTarget::~cTarget() { clear(); }

template <class F>
void cTarget::forEachOf(s16 id, F visit) {
    for (Node* node = mpFirst; node; node = node->getNext()) {
        // The id is stored unsigned, so -1 is held as 65535 and matches again only after the cast
        // back.
        if (s16(node->getId()) == id)
            visit(*node);
    }
}

void cTarget::update() {
    for (Node* node = mpFirst; node; node = node->getNext()) {
        const u16 flags = node->getFlags();
        if (!(flags & Node::FlagUsed))
            continue;
        // With delay 2 and time 3, a marker added without FlagVisible shows on the third update
        // and is freed on the sixth. With time 0 it is freed on the update after the one that
        // shows it.
        if (node->getDelay() != 0) {
            node->setDelay(u16(node->getDelay() - 1));
        } else if (flags & Node::FlagVisible) {
            if (node->getTime() != 0)
                node->setTime(u16(node->getTime() - 1));
            if (node->getTime() == 0)
                node->setFlags(0);
        } else {
            node->setFlags(u16(flags | Node::FlagVisible));
        }
    }
}

void cTarget::project(cTrans* context) {
    if (!context)
        return;
    for (Node* node = mpFirst; node; node = node->getNext()) {
        if ((node->getFlags() & (Node::FlagUsed | Node::FlagVisible)) != (Node::FlagUsed | Node::FlagVisible))
            continue;
        ZeVector3 pos;
        node->getPos(pos);
        // The matrix is read at each call, so a marker follows it as it changes; it has to stay
        // alive while the marker is shown.
        const ZeMatrix* matrix = node->getMatrix();
        context->worldToScreenF(matrix ? transformPoint(pos, *matrix) : pos);
    }
}

bool cTarget::add(const ZeVector3& pos, u16 delay, u16 time, u16 flags, s16 id, const ZeMatrix* matrix) {
    Node* node = findFree();
    if (!node)
        return false;
    node->setId(u16(id));
    // FlagUsed is forced in, since a marker stored with flags 0 would count as free and be handed
    // out again.
    node->setFlags(u16(flags | Node::FlagUsed));
    node->setDelay(delay);
    node->setTime(time);
    node->setTimeMax(time);
    node->setPos(pos);
    node->setMatrix(matrix);
    return true;
}

void cTarget::setPos(const ZeVector3& pos, s16 id) {
    forEachOf(id, [&](Node& node) { node.setPos(pos); });
}

void cTarget::markA(s16 id) {
    forEachOf(id, [](Node& node) { node.setFlags(u16(node.getFlags() | Node::FlagMarkA)); });
}

void cTarget::markB(s16 id) {
    forEachOf(id, [](Node& node) { node.setFlags(u16(node.getFlags() | Node::FlagMarkB)); });
}

void cTarget::remove(s16 id) {
    forEachOf(id, [](Node& node) { node.setFlags(0); });
}

cTarget::Node* cTarget::find(s16 id) const {
    for (Node* node = mpFirst; node; node = node->getNext()) {
        if (s16(node->getId()) == id)
            return node;
    }
    return nullptr;
}

cTarget::Node* cTarget::append() {
    Node* node = new Node;
    if (!node)
        return nullptr;
    if (!mpFirst) {
        mpFirst = node;
    } else {
        Node* last = mpFirst;
        for (u32 i = 1; i < mNodeNum && last->getNext(); ++i)
            last = last->getNext();
        last->setNext(node);
    }
    ++mNodeNum;
    return node;
}

cTarget::Node* cTarget::findFree() const {
    for (Node* node = mpFirst; node; node = node->getNext()) {
        if (node->getFlags() == 0)
            return node;
    }
    return nullptr;
}

void cTarget::clear() {
    Node* node = mpFirst;
    while (node) {
        // The link is read before the marker that holds it is deleted.
        Node* next = node->getNext();
        delete node;
        node = next;
    }
    // A head left pointing at freed markers would be walked by the next append or search.
    mpFirst = nullptr;
    mNodeNum = 0;
}
