#pragma once
// The get-ready banner that starts a mission or a match: its creator writes the step (0 waiting, 2 GET
// READY) and reads the state (1 at GO); online it then announces the remaining time of the match.
#include "sVelderMain.h"
#include "uSprLayout.h"

class uIdGetReady00 : public uSprLayout {
    ZE_CLASS(uIdGetReady00, uSprLayout)
public:
    static constexpr u32 kSessionLayout = 78;
    static constexpr u32 kLayout = 111;
    static constexpr u32 kItemNum = 6;
    static constexpr u32 kRemainderNum = 3;
    /// The main object's status bits held from construction to the end of the banner.
    static constexpr u32 kHoldStatus = sVelderMain::StatusNoReticle | sVelderMain::StatusNoActionPrompt;
    /// The main object's status bits cleared when GET READY starts.
    static constexpr u32 kStartClearStatus = sVelderMain::StatusNoRadar | sVelderMain::StatusNoWeaponPanel |
                                             sVelderMain::StatusNoGauges | sVelderMain::StatusNoTeamPanel;
    static constexpr u32 kPauseSystemBit = sVelderMain::SystemPauseScreen;
    static constexpr const char* kSound = "SYSTEM\\SYSTEM_01\\SYSTEM_01";
    static constexpr s32 kGetReadySound = 10;
    static constexpr s32 kRemainderSound = 19;
    static constexpr s32 kLineWidthMax = 3286;
    /// The items in order.
    enum Item : u32 { ItemGetReady0, ItemGetReady1, ItemGo0, ItemGo1, ItemLine, ItemRemainder };
    /// One remaining-time announcement: below this many mission-timer units, this sprite.
    struct Remainder {
        s32 mTime;
        u16 mSprite;
    };
    static const Remainder kRemainderTable[kRemainderNum];

    /// Layout 78 in a session, else 111; the main object's hold bits set.
    uIdGetReady00();
    ~uIdGetReady00() override = default;

    void registerProperties(ZePropertyList& list) override;
    bool setup() override;
    /// False while the main object's system bit 0x4000000 is set.
    bool canDraw(cTrans* context) override;
    void onFirstFrame() override;
    void update() override;

    s32 mStatus = 0;       // 0 running, 1 GO reached, 2 frozen by the creator
    s32 mGetReadyRno = 0;  // animation step: the creator writes 0 and later 2
    s32 mNextRemainderTime = 0;
    f32 mTimer = 0.0f;
    f32 mScaleW0 = 1.0f, mScaleH0 = 1.0f;
    f32 mScaleW1 = 1.0f, mScaleH1 = 1.0f;
    uSprMap* mpItem[kItemNum] = {};

protected:
    virtual void playSound(s32 number, const void* emitter);

private:
    static bool isSession();
    void step(f32 s);
    /// Steps 2 to 5: GET READY shows, grows and fades, its line drawn out.
    void stepGetReady(f32 s);
    /// Steps 6 to 9: GO grows and fades, then the banner ends.
    void stepGo(f32 s);
    /// Steps 10 to 14: the remaining time's announcements.
    void stepRemainder(f32 s);
    void hideAll();
    /// Announces every threshold the remaining time has passed.
    void checkRemainder();
};
