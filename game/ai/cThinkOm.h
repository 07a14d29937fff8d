#pragma once
// The stage-object brains: the base that stands aside while its object is busy, and the standard brain
// of the breakable props.
#include "cThink.h"
#include "uOm.h"

class cThinkOm : public cThink {
    ZE_CLASS(cThinkOm, cThink)
public:
    // The modes of an object's actions: idle, the reaction and the break.
    static constexpr u8 kModeIdle = 0;
    static constexpr u8 kModeReact = 3;
    static constexpr u8 kModeBreak = 4;

    cThinkOm() = default;
    ~cThinkOm() override = default;

    /// True when the object's own logic must not run this frame: the base think held it, no object, its
    /// think switched off or an action running.
    bool think(uCharacter* character) override;
    /// The standard object think: a received break, else idle, a hit reaction or the break (sent to the
    /// other machines online); false after it requested an action.
    bool thinkStandard(uCharacter* character);
    /// A hit requests mode 3, else idle.
    bool thinkHitReaction(uCharacter* character);
    /// Sends `words` as the object's state to the other machines, through the item manager when there is
    /// one.
    static void sendState(uOm* object, const u32 (&words)[uOm::kDataWordNum]);
};

/// The standard brain of the breakable props; the members' brains derive from it.
class cThinkOm86xx : public cThinkOm {
    ZE_CLASS(cThinkOm86xx, cThinkOm)
public:
    bool think(uCharacter* character) override { return thinkStandard(character); }
};

/// The brains that take the standard think of the breakable props as they are.
class cThinkOm8212 : public cThinkOm86xx {
    ZE_CLASS(cThinkOm8212, cThinkOm86xx)
};

class cThinkOm830d : public cThinkOm86xx {
    ZE_CLASS(cThinkOm830d, cThinkOm86xx)
};

class cThinkOm8606 : public cThinkOm86xx {
    ZE_CLASS(cThinkOm8606, cThinkOm86xx)
};

class cThinkOm7003 : public cThinkOm86xx {
    ZE_CLASS(cThinkOm7003, cThinkOm86xx)
};

class cThinkOm8607 : public cThinkOm86xx {
    ZE_CLASS(cThinkOm8607, cThinkOm86xx)
};

class cThinkOm865c : public cThinkOm86xx {
    ZE_CLASS(cThinkOm865c, cThinkOm86xx)
};

class cThinkOm8636 : public cThinkOm86xx {
    ZE_CLASS(cThinkOm8636, cThinkOm86xx)
};

class cThinkOm8645 : public cThinkOm86xx {
    ZE_CLASS(cThinkOm8645, cThinkOm86xx)
};

class cThinkOm8602 : public cThinkOm86xx {
    ZE_CLASS(cThinkOm8602, cThinkOm86xx)
};

class cThinkOm8613 : public cThinkOm86xx {
    ZE_CLASS(cThinkOm8613, cThinkOm86xx)
};

class cThinkOm8614 : public cThinkOm86xx {
    ZE_CLASS(cThinkOm8614, cThinkOm86xx)
};

class cThinkOm8615 : public cThinkOm86xx {
    ZE_CLASS(cThinkOm8615, cThinkOm86xx)
};

class cThinkOm8644 : public cThinkOm86xx {
    ZE_CLASS(cThinkOm8644, cThinkOm86xx)
};

class cThinkOm8604 : public cThinkOm86xx {
    ZE_CLASS(cThinkOm8604, cThinkOm86xx)
};

class cThinkOm862c : public cThinkOm86xx {
    ZE_CLASS(cThinkOm862c, cThinkOm86xx)
};

/// The nest's brain (shared with another nest): a hit requests mode 3, else idle.
class cThinkOm8300 : public cThinkOm {
    ZE_CLASS(cThinkOm8300, cThinkOm)
public:
    bool think(uCharacter* character) override;
};

/// The rock's brain, the same think as the nest's; the rock family's brains derive from it.
class cThinkOm8301 : public cThinkOm {
    ZE_CLASS(cThinkOm8301, cThinkOm)
public:
    bool think(uCharacter* character) override;
};

/// The hazard's brain: the base damage reaction, else idle; it never breaks by itself.
class cThinkOm8303 : public cThinkOm {
    ZE_CLASS(cThinkOm8303, cThinkOm)
public:
    bool think(uCharacter* character) override;
};

/// The breakable physics objects' brain: a piece whose attack struck a unit breaks, and so does a member
/// whose life a counted hit used up.
class cThinkOm8304 : public cThinkOm {
    ZE_CLASS(cThinkOm8304, cThinkOm)
public:
    bool think(uCharacter* character) override;
};

/// The rock spire's brain: a hit that used up its life while it hangs drops it.
class cThinkOm8305 : public cThinkOm {
    ZE_CLASS(cThinkOm8305, cThinkOm)
public:
    bool think(uCharacter* character) override;
};

/// The destructible target's brain: a hit reacts, a lethal hit destroys it and is sent to the other
/// machines online, and a destruction received from them destroys it too.
class cThinkOm830a : public cThinkOm {
    ZE_CLASS(cThinkOm830a, cThinkOm)
public:
    bool think(uCharacter* character) override;
};

/// The rock pile's brain: a hit breaks a broken pile and shakes an unbroken one, else idle.
class cThinkOm8612 : public cThinkOm {
    ZE_CLASS(cThinkOm8612, cThinkOm)
public:
    bool think(uCharacter* character) override;
};

/// A breakable prop's brain without network handling: a counted hit shakes, life out breaks.
class cThinkOm8653 : public cThinkOm {
    ZE_CLASS(cThinkOm8653, cThinkOm)
public:
    bool think(uCharacter* character) override;
};

/// The rock family's brains: the rock's think as it is.
class cThinkOm830e : public cThinkOm8301 {
    ZE_CLASS(cThinkOm830e, cThinkOm8301)
};

class cThinkOm8312 : public cThinkOm8301 {
    ZE_CLASS(cThinkOm8312, cThinkOm8301)
};
