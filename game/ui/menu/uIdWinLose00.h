#pragma once
// The banner at the end of a round of a battle: the round-over or battle-over title, then the you-win or
// you-lose title with its zooming line and jingle, or after a first round the next-battle title. The
// creating flow waits on `mStatus`.
#include "uSprLayout.h"

class uIdWinLose00 : public uSprLayout {
    ZE_CLASS(uIdWinLose00, uSprLayout)
public:
    static constexpr u32 kLayoutNumber = 78;
    static constexpr const char* kSound = "SYSTEM\\SYSTEM_01\\SYSTEM_01";
    static constexpr s32 kWinJingle = 14;
    static constexpr s32 kLoseJingle = 16;
    static constexpr f32 kZoomMax = 20.0f;
    /// Kinds of the banner: the first or second round over; any other value is the battle over.
    enum Kind : s32 { KindFirstRound = 0, KindSecondRound = 1, KindBattle = -1 };

    /// A won battle.
    uIdWinLose00() : uIdWinLose00(true, KindBattle) {}
    explicit uIdWinLose00(bool win) : uIdWinLose00(win, KindBattle) {}
    uIdWinLose00(bool win, s32 kind);
    ~uIdWinLose00() override = default;

    void registerProperties(ZePropertyList& list) override;
    bool setup() override;
    /// The items of the kind and result found, every item hidden.
    void onFirstFrame() override;
    void update() override;

    s32 mStatus = 0;  // 0 running, 1 the last element is fading out, 2 finished
    s32 mWinLoseRno = 0;
    bool mIsWin = true;
    s32 mKind = KindBattle;
    f32 mZoom = 1.0f;
    f32 mTimer = 0.0f;  // frames
    uSprMap* mpTitle[2] = {};
    uSprMap* mpLine = nullptr;
    uSprMap* mpResult[2] = {};

protected:
    virtual void playJingle(s32 number);

private:
    void step(f32 s);
};
