#pragma once
// The pre-fractured props: a model cut into pieces (its joints 0 to mLastPieceNo), a small idle sway, a
// hit reaction with a half-life swap, and a break in which the pieces fly out from the hit on straight
// ballistic paths and fade; and the seventeen members that add only their resources and values.
#include "uOmBases.h"

class cResMan;

class uOm86xx : public uOm86XX {
    ZE_CLASS(uOm86xx, uOm86XX)
public:
    static constexpr u32 kPieceMax = 32;
    /// Start-up variants of `mInitVariant`.
    enum InitVariant : s32 { InitPlain = 0, InitShowFirst = 1, InitWide = 2, InitHalfLife = 3 };

    ~uOm86xx() override;

    /// The base's own set, which no member uses.
    bool bindResources() override;
    void initRoutine() override;
    /// Nothing in demo mode.
    void update() override;
    /// The idle sway.
    void modeAction() override;
    void modeHandler3() override;
    /// The ballistic break.
    void modeHandler4() override;

    s32 mInitVariant = InitPlain;
    u32 mDrawOffBits = 0;  // bit 0: draw bit 3 off at start; bit 1: draw bit 2 off
    u32 mLastPieceNo = 0;  // the pieces are joints 0 to this one
    f32 mSwayScale = 1.0f;
    ZeVector3 mPieceVel[kPieceMax];  // game units per frame, by piece number
    const uOmInitParam* mpInitParam = nullptr;
    u32 mHalfLifeDone = 0;

protected:
    uOm86xx();

private:
    static cResMan sResMan;
};

/// The member values and resources of the seventeen plain pre-fractured props.
struct Om86xxPlain {
    u32 mId;
    u32 mLastPieceNo;
    f32 mSwayScale;
    u32 mDrawOffBits;
    uOmInitParam mInitParam;
    const char* mpModel;
    const char* mpCollision;
    const char* mpSoundBank;  // null: none
    const char* mpMaterialBank;
    u32 mSeTable;
};

/// One plain member: its values from the table, its set requested and bound on its first frame.
#define OM86XX_PLAIN_MEMBER(Digits)                                                                          \
    class uOm##Digits : public uOm86xx {                                                                     \
        ZE_CLASS(uOm##Digits, uOm86xx)                                                                       \
    public:                                                                                                  \
        uOm##Digits();                                                                                       \
        ~uOm##Digits() override;                                                                             \
        bool bindResources() override;                                                                       \
        static bool requestResources();                                                                      \
        static cResMan sResMan;                                                                              \
        static const Om86xxPlain& desc();                                                                    \
    };

OM86XX_PLAIN_MEMBER(861b)
OM86XX_PLAIN_MEMBER(861c)
OM86XX_PLAIN_MEMBER(861d)
OM86XX_PLAIN_MEMBER(861e)
OM86XX_PLAIN_MEMBER(861f)
OM86XX_PLAIN_MEMBER(8620)
OM86XX_PLAIN_MEMBER(8621)
OM86XX_PLAIN_MEMBER(8622)
OM86XX_PLAIN_MEMBER(8623)
OM86XX_PLAIN_MEMBER(8624)
OM86XX_PLAIN_MEMBER(8625)
OM86XX_PLAIN_MEMBER(8626)
OM86XX_PLAIN_MEMBER(8627)
OM86XX_PLAIN_MEMBER(8628)
OM86XX_PLAIN_MEMBER(8629)
OM86XX_PLAIN_MEMBER(862a)
OM86XX_PLAIN_MEMBER(862b)
