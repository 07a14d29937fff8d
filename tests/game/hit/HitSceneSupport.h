#pragma once
// Hit scenes: owners whose hit nodes stand on world points, driven through the game collision system's
// frame as the game drives them, and owners whose hit answers the tests set and whose reactions they log.
#include "FwTestMain.h"
#include "cHit.h"
#include "cHitParam.h"
#include "cHitUniqueID.h"
#include "sVelderCollision.h"
#include "uCharacter.h"
#include "uShellEffect.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

/// One reaction call: who reacted, with its own node, the other side's node and unit.
struct HitReaction {
    enum Kind { Attack, Receive };

    Kind mKind = Attack;
    const cUnit* mpSelf = nullptr;
    const cHitTree::Node* mpNode = nullptr;
    const cHitTree::Node* mpOther = nullptr;
    const cUnit* mpOtherUnit = nullptr;

    bool operator==(const HitReaction&) const = default;
};
using HitLog = std::vector<HitReaction>;

/// A character class whose hit-flag word, priority nodes and preference the test sets, logging its
/// reactions.
template <class Base>
class Recording : public Base {
public:
    u32 getHitFlagWord() const override { return mHitFlagWord; }
    bool isPriorityNode(u32 index) const override { return index < 32 && (mPriorityNodes >> index & 1u); }
    bool prefersPriorityNodes() const override { return mPrefersPriority; }
    void onAttackContact(cHitTree::Node* attack, cHitTree::Node* damage, cUnit* victim) override {
        if (mpLog)
            mpLog->push_back({HitReaction::Attack, this, attack, damage, victim});
    }
    void receiveHit(cHitTree::Node* damage, cHitTree::Node* attack, cUnit* attacker) override {
        if (mpLog)
            mpLog->push_back({HitReaction::Receive, this, damage, attack, attacker});
    }

    u32 mHitFlagWord = 0;
    u32 mPriorityNodes = 0;  // bit i: node i of the hit set
    bool mPrefersPriority = false;
    HitLog* mpLog = nullptr;
};

/// An effect projectile class logging its reactions.
template <class Base>
class RecordingShell : public Base {
public:
    void onAttackContact(cHitTree::Node* attack, cHitTree::Node* damage, cUnit* victim) override {
        if (mpLog)
            mpLog->push_back({HitReaction::Attack, this, attack, damage, victim});
    }
    void receiveHit(cHitTree::Node* damage, cHitTree::Node* attack, cUnit* attacker) override {
        if (mpLog)
            mpLog->push_back({HitReaction::Receive, this, damage, attack, attacker});
    }

    HitLog* mpLog = nullptr;
};

using TestCharacter = Recording<uCharacter>;

/// Owners and their hit sets in the game collision system, on a main system with job threads.
class HitScene {
public:
    static constexpr u32 kSetCapacity = 16;

    /// A new owner of class `T` that the scene keeps; characters get a control status and a group.
    template <class T>
    T* make(u8 status = 0, u8 group = 0) {
        auto* unit = new T;
        if constexpr (std::is_base_of_v<uCharacter, T>) {
            unit->mControlStatus = status;
            unit->mGroup = group;
        } else {
            (void)group;
            unit->mControlStatus = status;
        }
        unit->mpLog = &mLog;
        mUnits.emplace_back(unit);
        return unit;
    }

    /// The hit set of `owner`: a character's own, else one the scene keeps (also for no owner).
    cHit& setOf(cUnit* owner) {
        if (auto* character = zeCast<uCharacter>(static_cast<ZeObject*>(owner)))
            return prepare(character->mHit, owner);
        for (auto& [unit, set] : mOwnSets) {
            if (unit == owner)
                return *set;
        }
        mOwnSets.emplace_back(owner, std::make_unique<cHit>());
        return prepare(*mOwnSets.back().second, owner);
    }

    /// An entered node of `owner` on world points, with attribute word `attr`; attack nodes get a new
    /// attack id and 10 points.
    cHitTree::Node* add(cUnit* owner, s32 type, s32 shape, const ZeVector3& p0, const ZeVector3& p1,
                        f32 radius, u64 attr = 0) {
        cHitTree::Node* node = setOf(owner).addNode(type, shape);
        if (!node)
            return nullptr;
        node->setPoint(0, p0);
        node->setPoint(1, p1);
        node->mRadius = radius;
        node->mAttr = attr;
        node->mEntry = true;
        if (cAtckParam* block = node->getAtckParam()) {
            node->mUniqueID = cHitUniqueID::newId();
            block->mParam.Point = 10;
        }
        return node;
    }
    cHitTree::Node* sphere(cUnit* owner, s32 type, const ZeVector3& centre, f32 radius, u64 attr = 0) {
        return add(owner, type, cVelderTree::Node::ShapeSphere, centre, centre, radius, attr);
    }
    cHitTree::Node* capsule(cUnit* owner, s32 type, const ZeVector3& p0, const ZeVector3& p1, f32 radius,
                            u64 attr = 0) {
        return add(owner, type, cVelderTree::Node::ShapeCapsule, p0, p1, radius, attr);
    }

    /// One frame: every set's update, then `beforeMove`, the collision move and every set's resolve.
    void frame(const std::function<void()>& beforeMove = {}) {
        mCollision.beginFrame();
        for (cHit* set : mSets)
            set->update();
        if (beforeMove)
            beforeMove();
        mCollision.move();
        for (cHit* set : mSets)
            set->updateActive();
    }

    FwTestMain mMain;
    sVelderCollision mCollision;
    HitLog mLog;

private:
    cHit& prepare(cHit& set, cUnit* owner) {
        if (!set.mppNode) {
            set.init(owner, kSetCapacity, true);
            mSets.push_back(&set);
        }
        return set;
    }

    std::vector<std::unique_ptr<cUnit>> mUnits;
    std::vector<std::pair<cUnit*, std::unique_ptr<cHit>>> mOwnSets;
    std::vector<cHit*> mSets;
};
