#include "cHit.h"

#include "ZeMatrix.h"
#include "ZeProperty.h"
#include "rHit.h"
#include "sVelderCollision.h"

#include <cstring>

ZE_CLASS_DEFINE(cHit, ZeObject, Default)

void cHit::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    ZeObject::registerProperties(list);
    list.add(P("mInitCalc", P::TypeBool, 0, this, &mInitCalc));
    list.add(P("mSleep", P::TypeBool, 0, this, &mSleep));
    ZeProperty resource;
    resource.initCustom(this, "mpRes", "resource", &mpRes, P::FlagReadOnly, 0);
    list.add(resource);
    list.add(P("mpUnit", P::TypeClassRef, P::FlagReference, this, &mpUnit));
    list.add(P("mUseNum", P::TypeU32, P::FlagReadOnly, this, &mUseNum));
    if (DmgInfo* info = mpDmgInfo) {
        constexpr u16 kRead = P::FlagReadOnly;
        list.add(P("DmgInfo", P::TypeGroup, 0, this));
        list.add(P("DmgVec", P::TypeVector3, kRead, this, &info->DmgVec));
        list.add(P("DmgPos", P::TypeVector3, kRead, this, &info->DmgPos));
        list.add(P("DmgPoint", P::TypeS32, kRead, this, &info->DmgPoint));
        list.add(P("ShrinkPoint", P::TypeS16, kRead, this, &info->ShrinkPoint));
        list.add(P("BlownPoint", P::TypeS16, kRead, this, &info->BlownPoint));
        list.add(P("DrPoint", P::TypeS32, kRead, this, &info->DrPoint));
        list.add(P("HitBackSpeed", P::TypeF32, kRead, this, &info->HitBackSpeed));
        list.add(P("HitBackTimer", P::TypeS16, kRead, this, &info->HitBackTimer));
        list.add(P("HitStopTimer", P::TypeS16, kRead, this, &info->HitStopTimer));
        list.add(P("MutekiTimer", P::TypeS16, kRead, this, &info->MutekiTimer));
        list.add(P("CriticalRatio", P::TypeS16, kRead, this, &info->CriticalRatio));
        list.add(P("AtckDestructionLevel", P::TypeU32, kRead, this, &info->AtckDestructionLevel));
        list.add(P("Attribute", P::TypeU64, kRead, this, &info->Attribute));
        list.add(P("Flag", P::TypeBool, kRead, this, &info->Flag));
        list.add(P("NodeNo", P::TypeU8, kRead, this, &info->NodeNo));
        list.add(P("", P::TypeGroupEnd, 0, this));
    }
    list.add(
        P("mNum", P::TypeU32, 0, this, zePropertyGetter<&cHit::getNum>, zePropertySetter<&cHit::setNum>));
    list.add(P("Node", P::TypeGroup, 0, this));
    list.add(P("mppNode", P::TypeClassRef, P::FlagArray | P::FlagAccessor, this,
               zePropertyGetter<&cHit::getNode>, zePropertySetter<&cHit::setNodeAt>,
               zePropertyCountGetter<&cHit::getNum>, zePropertyCountSetter<&cHit::setNum>));
    list.add(P("", P::TypeGroupEnd, 0, this));
}

bool cHit::init(cUnit* unit, u32 capacity, bool withDamageInfo) {
    if (mppNode)
        clear();
    mpUnit = unit;
    const size_t bytes = size_t(capacity ? capacity : 1) * sizeof(cHitTree::Node*);
    auto** table = static_cast<cHitTree::Node**>(zeAlloc(ZeHeapSlot::Unit, bytes, 32));
    if (!table)
        return false;
    std::memset(static_cast<void*>(table), 0, bytes);
    mppNode = table;
    mNum = capacity;
    mUseNum = 0;
    if (withDamageInfo) {
        freeDmgInfo();
        void* memory = zeAlloc(ZeHeapSlot::Unit, sizeof(DmgInfo), 32);
        if (!memory) {
            clear();
            return false;
        }
        mpDmgInfo = new (memory) DmgInfo;
    }
    return true;
}

void cHit::clear() {
    for (u32 i = 0; mppNode && i < mNum; ++i) {
        cHitTree::Node* node = mppNode[i];
        if (node && node->mType >= cHitTree::Node::TypeContact && node->mType <= cHitTree::Node::TypeRay)
            delete node;
        mppNode[i] = nullptr;
    }
    zeFree(mppNode);
    mppNode = nullptr;
    freeDmgInfo();
    mNum = 0;
    mUseNum = 0;
}

void cHit::release() {
    clear();
    if (mpRes) {
        mpRes->release();
        mpRes = nullptr;
    }
}

void cHit::freeDmgInfo() {
    if (mpDmgInfo) {
        mpDmgInfo->~DmgInfo();
        zeFree(mpDmgInfo);
        mpDmgInfo = nullptr;
    }
}

cHitTree::Node* cHit::createNode(s32 type, s32 shape) {
    auto* collision = zeCast<sVelderCollision>(static_cast<ZeObject*>(sCollision::spInstance));
    if (!collision || type < cHitTree::Node::TypeContact || type > cHitTree::Node::TypeRay || shape < 0 ||
        shape > cVelderTree::Node::ShapeObb)
        return nullptr;
    const cHitTree& tree =
        type == cHitTree::Node::TypeDamage ? collision->getDamageTree() : collision->getAttackTree();
    using Make = cVelderTree::Node* (cVelderTree::*)(cUnit*) const;
    static constexpr Make kMake[] = {&cVelderTree::createSphereNode, &cVelderTree::createCapsuleNode,
                                     &cVelderTree::createAabbNode, &cVelderTree::createObbNode};
    cVelderTree::Node* made = (tree.*kMake[shape])(mpUnit);
    auto* node = zeCast<cHitTree::Node>(static_cast<ZeObject*>(made));
    if (!node || !node->createParam(type)) {
        if (made)
            made->deleteGeometry();
        delete made;
        return nullptr;
    }
    node->mType = type;
    return node;
}

cHitTree::Node* cHit::addNode(s32 type, s32 shape) {
    if (mUseNum >= mNum)
        return nullptr;
    cHitTree::Node* node = createNode(type, shape);
    mppNode[mUseNum++] = node;
    return node;
}

cHitTree::Node* cHit::getNode(u32 index) const { return mppNode && index < mNum ? mppNode[index] : nullptr; }

s32 cHit::indexOf(const cHitTree::Node* node) const {
    for (u32 i = 0; node && mppNode && i < mNum; ++i) {
        if (mppNode[i] == node)
            return s32(i);
    }
    return -1;
}

bool cHit::setup(cUnit* unit, rHit* data) {
    if (!data)
        return false;
    if (mpRes) {
        mpRes->release();
        mpRes = nullptr;
    }
    clear();
    mpRes = data;
    const u32 count = data->getNodeNum();
    if (!init(unit, count, data->mDmgInfo)) {
        mpRes = nullptr;
        return false;
    }
    bool isWhole = true;
    for (u32 i = 0; i < count && isWhole; ++i) {
        rVelderTree::Node* entry = data->getNode(i);
        isWhole = entry != nullptr && mUseNum < mNum;
        if (!isWhole)
            break;
        const auto* source = zeCast<rHit::Node>(static_cast<const ZeObject*>(entry));
        if (!source) {
            clear();
            mpRes = nullptr;
            return false;
        }
        cHitTree::Node* node = createNode(source->mType, source->mShape);
        mppNode[mUseNum++] = node;
        isWhole = node != nullptr;
        if (!isWhole)
            break;
        source->copyTo(node);
        if (node->mType == cHitTree::Node::TypeContact)
            node->mEntry = false;
    }
    if (isWhole) {
        data->addRef();
        return true;
    }
    clear();
    mpRes = nullptr;
    return false;
}

void cHit::enterDefaultNodes() {
    for (u32 i = 0; mppNode && i < mNum; ++i) {
        if (mppNode[i] && mppNode[i]->mType != cHitTree::Node::TypeContact)
            mppNode[i]->mEntry = true;
    }
}

void cHit::toJointLocal(const cHitTree::Node* node, const ZeVector3& position, s8& joint, ZeVector3& local) {
    if (!node)
        return;
    joint = node->mJnt0;
    local = transformPoint(position, inverse(node->getJointMatrix(0)));
}

void cHit::setNum(u32 n) {
    if (!mppNode)
        init(mpUnit, n, mpDmgInfo != nullptr);
}

void cHit::setNodeAt(cHitTree::Node* node, u32 index) {
    if (node && mppNode && index < mNum)
        mppNode[index] = node;
}
