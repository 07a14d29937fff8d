#pragma once
// Two props that break into pieces thrown from the last hit: uOm8652, a hard-metal structure whose intact
// parts give way to two groups of pieces, and uOm8667, a rock that splits whole into four with one of its
// alternative base maps and a sound of its own on hard contacts.
#include "uOmBases.h"

class cPhysicsBody;
class cResMan;
class rHavokLinkCollisionLayout;
class rTexture;

class uOm8652 : public uOm86XX {
    ZE_CLASS(uOm8652, uOm86XX)
public:
    static constexpr u32 kPieceSlotNum = 30;
    static constexpr f32 kBreakFrames = 200.0f;

    uOm8652();
    ~uOm8652() override;

    bool bindResources() override;
    void initRoutine() override;
    void updateWorldMatrix() override;
    void onPhysicsContact(const void* record, u32 step) override;
    void modeHandler3() override;
    void modeHandler4() override;
    static bool requestResources();
    /// Pieces 1 to 12 and 17 to 29 are used; 13 to 16 are the intact parts.
    static bool isPiece(u32 i) { return (i >= 1 && i <= 12) || (i >= 17 && i < kPieceSlotNum); }
    /// The joint a piece follows: its own number, four fewer for the second group.
    static u32 pieceJoint(u32 i) { return i >= 17 ? i - 4 : i; }

    cPhysicsBody* mpPieceBody[kPieceSlotNum] = {};
    rHavokLinkCollisionLayout* mpPieceLayout[kPieceSlotNum] = {};  // borrowed from the class set
    static cResMan sResMan;
};

class uOm8667 : public uOm86XX {
    ZE_CLASS(uOm8667, uOm86XX)
public:
    static constexpr u32 kPieceNum = 4;
    static constexpr u32 kBaseMapNum = 9;
    static constexpr f32 kBreakFrames = 60.0f;

    uOm8667();
    ~uOm8667() override;

    bool bindResources() override;
    void initRoutine() override;
    /// The base map of entry user word 2 (0 from 9 on) of set A for user word 1 of 1, else of set B.
    void applyMaterial(cTrans* ctx, cMaterial* material) override;
    void updateWorldMatrix() override;
    /// Its own sound for contacts of more than 3 points, and the impact effect while 20 or more frames
    /// remain.
    void onPhysicsContact(const void* record, u32 step) override;
    void modeHandler3() override;
    void modeHandler4() override;
    static bool requestResources();

    cPhysicsBody* mpPieceBody[kPieceNum] = {};
    rHavokLinkCollisionLayout* mpPieceLayout[kPieceNum] = {};  // borrowed from the class set
    rTexture* mpRockBaseMapA[kBaseMapNum] = {};                // borrowed from the class set
    rTexture* mpRockBaseMapB[kBaseMapNum] = {};
    static cResMan sResMan;
};
