#pragma once
// The recovery item, the energy posts, the delivery post and what they share: the spinning item that heals
// every player character touching it and vanishes (online: hides until the host moves it), the posts that
// pour energy into the players standing near them, and the post where a player carrying its team's egg
// delivers it.
#include "cResMan.h"
#include "uOmBases.h"

class rTexture;

class uOm7002 : public uOm70XX {
    ZE_CLASS(uOm7002, uOm70XX)
public:
    static constexpr u32 kWorkLife = 0;
    static constexpr u8 kModeRespawn = 10;

    uOm7002();
    ~uOm7002() override;

    bool bindResources() override;
    void initRoutine() override;
    /// The mode runner only, outside demo mode.
    void update() override;
    /// The spin and the heal of every player in reach.
    void modeAction() override;
    /// The vanish.
    void modeHandler4() override;
    /// The host moves the item to a spawn point and shows it again.
    void modeHandler10() override;
    void receiveHit(cHitTree::Node* /*damage*/, cHitTree::Node* /*attack*/, cUnit* /*attacker*/) override {}
    /// The reset that moved the item reached this machine: shown, back to mode 0.
    void onResetPos() override;

    /// The collect effect of `character`'s kind.
    static u32 getPickupEffectId(const uCharacter& character);
    /// The characters of the player slots with a live controller and a live character; null for the others.
    static uCharacter* getPlayerChar(u32 slot);

    static bool requestResources();
    static cResMan sResMan;
};

class uOm7103 : public uOm70XX {
    ZE_CLASS(uOm7103, uOm70XX)
public:
    static constexpr u32 kPlayerNum = 16;
    static constexpr u32 kWorkPortion = 0;
    static constexpr u32 kWorkInterval = 1;

    uOm7103();
    ~uOm7103() override;

    bool bindResources() override;
    void initRoutine() override;
    /// The rotor, the mode runner and the hum.
    void update() override;
    /// The energy pour.
    void modeAction() override;

    static bool requestResources();
    static cResMan sResMan;

    f32 mEffectTimer[kPlayerNum] = {};
    f32 mEnergyTimer[kPlayerNum] = {};
    ZeQuaternion mRotor = ZeQuaternion::identity();

protected:
    f32 interval() const;
};

class uOm7106 : public uOm7103 {
    ZE_CLASS(uOm7106, uOm7103)
public:
    uOm7106();
    ~uOm7106() override;

    bool bindResources() override;

    static bool requestResources();
    static cResMan sResMan;
};

class uOm7107 : public uOm70XX {
    ZE_CLASS(uOm7107, uOm70XX)
public:
    static constexpr u32 kPlayerNum = 16;
    static constexpr u32 kWorkTeam = 0;
    static constexpr u32 kSecondColour = 2;

    uOm7107();
    ~uOm7107() override;

    bool bindResources() override;
    void initRoutine() override;
    /// The rotor, the mode runner and the hum every 15 frames.
    void update() override;
    /// The delivery check of the egg-carrying match.
    void modeAction() override;
    /// The second colour's textures on materials 0 and 1.
    void applyMaterial(cTrans* ctx, cMaterial* material) override;

    static bool requestResources();
    static cResMan sResMan;

    u8 mIsInRange[kPlayerNum] = {};
    rTexture* mpColourTex[2] = {};  // not owned
    ZeQuaternion mRotor = ZeQuaternion::identity();
};
