#pragma once
// The static prop family: props that stand still, take no damage and keep their push-apart and hit sets.
// uOm8611 and nine scenery members differ in resources, offset, scale and an optional fixed body;
// uOm863d breaks on its first hit on node 0 with a mission event and an award; uOm8668 hangs until a
// mission event drops it as a body.
#include "OmShared.h"
#include "uOmBases.h"

class cResMan;
class rHavokLinkCollisionLayout;

class uOm8611 : public uOm86XX {
    ZE_CLASS(uOm8611, uOm86XX)
public:
    uOm8611();
    /// Releases the set of the object's class once.
    ~uOm8611() override;

    bool bindResources() override;
    /// The start, re-arming the object's own event bit (user word 1) of mission word 9.
    void initRoutine() override;
    /// Nothing: no mode is ever applied.
    void update() override {}
    s32 filterDamageByNode(s32 damage, u32 /*node*/, const cHitParam& /*record*/) override {
        return OmShared::ignoreDamage(damage);
    }
    static bool requestResources();

    static cResMan sResMan;

protected:
    /// `initRoutine` of this class, then the member's own record when it has one.
    void startStatic(const uOmInitParam* own);
    /// A body from `layout` at the object's pose; fixed when `isFixed`. Null when none was made.
    cPhysicsBody* makeBody(const rHavokLinkCollisionLayout* layout, bool isFixed);
};

// A member's class record, factory, set and start; `Extra` declares what the member adds.
#define OM8611_MEMBER(Digits, Extra)                                                                         \
    class uOm##Digits : public uOm8611 {                                                                     \
        ZE_CLASS(uOm##Digits, uOm8611)                                                                       \
    public:                                                                                                  \
        uOm##Digits();                                                                                       \
        bool bindResources() override;                                                                       \
        static bool requestResources();                                                                      \
        static cResMan sResMan;                                                                              \
        Extra                                                                                                \
    };

#define OM8611_OWN_START void initRoutine() override;
#define OM8611_FIXED_BODY                                                                                    \
    void initRoutine() override;                                                                             \
    rHavokLinkCollisionLayout* mpLinkLayout = nullptr; /* borrowed from the class set */

OM8611_MEMBER(861a, OM8611_OWN_START)
OM8611_MEMBER(820f, OM8611_OWN_START)
OM8611_MEMBER(8222, )
OM8611_MEMBER(8640, OM8611_FIXED_BODY)
OM8611_MEMBER(8641, )
OM8611_MEMBER(8676, )
OM8611_MEMBER(8679, )
OM8611_MEMBER(867a, OM8611_FIXED_BODY)
OM8611_MEMBER(867b, OM8611_FIXED_BODY)

/// Breaks once on a hit on its hit node 0: the broken parts, a mission event and its award to the player
/// behind the attack.
#define OM8611_BREAKS                                                                                        \
    void initRoutine() override;                                                                             \
    /* Keeps the object in network sync until it breaks. */                                                  \
    void update() override;                                                                                  \
    void receiveHit(cHitTree::Node* damage, cHitTree::Node* attack, cUnit* attacker) override;               \
    u32 mBreakFlag = 0; /* bit 0: broken */
OM8611_MEMBER(863d, OM8611_BREAKS)

/// Held at its start position until its event bit (user word 8) of mission word 10 drops it offline as a
/// body, which it follows for 900 frames.
#define OM8611_DROPS                                                                                         \
    void initRoutine() override;                                                                             \
    void update() override;                                                                                  \
    void onPhysicsContact(const void* record, u32 step) override;                                            \
    rHavokLinkCollisionLayout* mpLinkLayout = nullptr; /* borrowed from the class set */
OM8611_MEMBER(8668, OM8611_DROPS)

#undef OM8611_MEMBER
#undef OM8611_OWN_START
#undef OM8611_FIXED_BODY
#undef OM8611_BREAKS
#undef OM8611_DROPS
