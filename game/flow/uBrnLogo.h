#pragma once
// A start-up logo: a full-screen texture faded in, held and faded out with fixed timings, or the short
// movie played over the whole screen.
#include "cUnit.h"

class rTexture;
class uImagePlaneFilter;
class uMovie;

/// Pad 0's newly pressed buttons of 0xFF09, logical action 0 or 1, or Enter, Space or Escape newly pressed.
bool isSkipPressed();

class uBrnLogo : public cUnit {
    ZE_CLASS(uBrnLogo, cUnit)
public:
    enum Type : s32 { TypeMaker, TypeSound, TypeSoundCredit, TypeRating, TypeMovie, TypeLast, TypeNum };
    static constexpr f32 kWaitTime = 14.0f;
    static constexpr f32 kFadeTime = 14.0f;
    static constexpr f32 kHoldTime = 59.0f;
    static constexpr f32 kLastHoldTime = 29.0f;
    static constexpr u32 kClearColor = 0xFF000000;
    static constexpr const char* kMovie = "movie\\nvidia";
    static constexpr const char* kRatingTexture[2] = {"etc\\logo\\ratinglogo_u_BM_HQ",
                                                      "etc\\logo\\ratinglogo_j_BM_HQ"};
    /// The texture of each type but the rating logo.
    static constexpr const char* kTexture[TypeNum] = {
        "etc\\logo\\brnlogo",          "etc\\logo\\dolbylogo_BM_HQ", "etc\\logo\\soundlogo_BM_HQ", nullptr,
        "etc\\logo\\nvidialogo_BM_HQ", "etc\\logo\\intellogo_BM_HQ",
    };

    /// The unit base only (the class record's factory).
    uBrnLogo() = default;
    /// A logo of `type`: its texture, or the movie mode not yet skippable.
    explicit uBrnLogo(s32 type);
    /// Releases the texture.
    ~uBrnLogo() override;

    void registerProperties(ZePropertyList& list) override;
    void move() override;
    /// The texture as one quad on the 1280 x 720 screen scaled to viewport 0, white at `mBright`.
    void draw(cTrans* context) override;
    /// Unless fixed, the movie and its plane go too.
    void kill() override;

    /// The texture of the rating logo of rating system `rating`; null for no logo.
    static const char* ratingTexture(s32 rating);
    /// The quad of a `width` x `height` texture centred on the 1280 x 720 screen, scaled to a viewport of
    /// `viewWidth` x `viewHeight`: x, y, width, height.
    static void quadRect(s32 width, s32 height, s32 viewWidth, s32 viewHeight, f32 (&rect)[4]);

    u8 mEnded = 0;  // 1 once finished; the movie logo starts at 2 (not yet skippable)
    s32 mType = TypeMaker;
    rTexture* mpTex = nullptr;  // one reference
    f32 mTimer = 0.0f;          // frame units in the current step
    u8 mBright = 0;
    bool mIsMovie = false;
    uMovie* mpMovie = nullptr;             // on move line 0
    uImagePlaneFilter* mpPlane = nullptr;  // on move line 0
    u8 mWait = 0;                          // frames after the movie starts

private:
    void moveTexture();
    void moveMovie();
    void endMovie();
    f32 holdTime() const { return mType == TypeLast ? kLastHoldTime : kHoldTime; }
    u32 getRnoWord() const { return getRno(); }
    void setRnoWord(u32 rno) { setRno(rno); }
};
