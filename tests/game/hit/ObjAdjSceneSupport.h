#pragma once
// Push-apart scenes: characters whose push-apart nodes stand on world points (or follow the characters),
// driven through the game collision system's frame as the game drives them.
#include "FwTestMain.h"
#include "cObjAdj.h"
#include "sVelderCollision.h"
#include "uCharacter.h"
#include "uHuman.h"

#include <functional>
#include <memory>
#include <vector>

/// A character class whose push share the test can filter.
template <class Base>
class Pushed : public Base {
public:
    f32 filterDamage(cVelderTree::Node* own, cVelderTree::Node* otherNode, cUnit* other, f32 value) override {
        return mIsUnpushable ? 0.0f : Base::filterDamage(own, otherNode, other, value);
    }

    bool mIsUnpushable = false;
};

using PushedCharacter = Pushed<uCharacter>;
using PushedHuman = Pushed<uHuman>;

/// Characters with push-apart sets in the game collision system, on a main system with job threads.
class ObjAdjScene {
public:
    static constexpr u32 kSetCapacity = 16;

    template <class T = PushedCharacter>
    T* make(u8 status = 2, const ZeVector3& position = ZeVector3()) {
        auto* unit = new T;
        unit->mControlStatus = status;
        unit->setPos(position);
        mUnits.emplace_back(unit);
        return unit;
    }

    /// An entered node of `owner` on world points with attribute bits `attr`; the set's first update is
    /// run at once, so that the next frame meets it.
    cObjAdjTree::Node* add(uCharacter* owner, s32 type, s32 shape, const ZeVector3& p0, const ZeVector3& p1,
                           f32 radius, u32 attr = 0) {
        cObjAdj& set = owner->mObjAdj;
        if (!set.mppNode) {
            set.init(owner, kSetCapacity);
            set.update(true);
            mSets.push_back(owner);
        }
        cObjAdjTree::Node* node = set.addNode(type, shape);
        if (!node)
            return nullptr;
        node->setPoint(0, p0);
        node->setPoint(1, p1);
        node->mRadius = radius;
        node->mAttr = attr;
        node->mEntry = true;
        return node;
    }
    cObjAdjTree::Node* sphere(uCharacter* owner, s32 type, const ZeVector3& centre, f32 radius,
                              u32 attr = 0) {
        return add(owner, type, cVelderTree::Node::ShapeSphere, centre, centre, radius, attr);
    }

    /// Every set's update, the collision move, then every set's resolve.
    void frame(bool join = true) {
        collide(join);
        for (uCharacter* owner : mSets)
            owner->mObjAdj.resolve();
    }
    /// Every set's update, then `beforeMove` and the collision move.
    void collide(bool join = true, const std::function<void()>& beforeMove = {}) {
        mCollision.beginFrame();
        for (uCharacter* owner : mSets)
            owner->mObjAdj.update(join);
        if (beforeMove)
            beforeMove();
        mCollision.move();
    }

    FwTestMain mMain;
    sVelderCollision mCollision;

private:
    std::vector<std::unique_ptr<uCharacter>> mUnits;
    std::vector<uCharacter*> mSets;
};
