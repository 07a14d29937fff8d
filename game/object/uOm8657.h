#pragma once
// The concrete structures of one stage set: uOm8657 and its four sister models, standing whole with one of
// three damaged looks, and breaking into rigid pieces that fly from the last hit, tumble for 200 frames and
// fade.
#include "uOmBases.h"

class cPhysicsBody;
class cResMan;
class rHavokLinkCollisionLayout;
class rTexture;

class uOm8657 : public uOm86XX {
    ZE_CLASS(uOm8657, uOm86XX)
public:
    static constexpr u32 kPieceSlotNum = 20;
    static constexpr u32 kLookNum = 4;  // look 0 is the model's own
    static constexpr f32 kBreakFrames = 200.0f;

    uOm8657();
    ~uOm8657() override;

    bool bindResources() override;
    void initRoutine() override;
    /// The material's own textures, or those of the damaged look of user word 1 (1 to 3).
    void applyMaterial(cTrans* ctx, cMaterial* material) override;
    /// The joints of the pieces with a body taken back into the object's frame, then the model's update.
    void updateWorldMatrix() override;
    void onPhysicsContact(const void* record, u32 step) override;
    void modeHandler3() override;
    /// The break into pieces thrown from the last hit, 200 frames, the fade and the end.
    void modeHandler4() override;
    static bool requestResources();

    /// The piece count (the intact part included) and the death effect of a class id; another id has no
    /// pieces and effect 236.
    static u32 pieceNum(u32 id);
    static u32 deathEffect(u32 id);

    cPhysicsBody* mpPieceBody[kPieceSlotNum] = {};
    rHavokLinkCollisionLayout* mpPieceLayout[kPieceSlotNum] = {};  // borrowed from the class set
    rTexture* mpDamageBaseMap[kLookNum] = {};                      // borrowed from the class set
    rTexture* mpDamageNormalMap[kLookNum] = {};
    rTexture* mpDamageMaskMap[kLookNum] = {};
    static cResMan sResMan;

protected:
    /// Layouts and damage textures of the class set `set` fetched after the model, collision and sound.
    bool bindPieces(cResMan& set);
};

#define OM8657_SISTER(Digits)                                                                                \
    class uOm##Digits : public uOm8657 {                                                                     \
        ZE_CLASS(uOm##Digits, uOm8657)                                                                       \
    public:                                                                                                  \
        uOm##Digits();                                                                                       \
        bool bindResources() override;                                                                       \
        static bool requestResources();                                                                      \
        static cResMan sResMan;                                                                              \
    };

OM8657_SISTER(8658)
OM8657_SISTER(8659)
OM8657_SISTER(865a)
OM8657_SISTER(865b)

#undef OM8657_SISTER
