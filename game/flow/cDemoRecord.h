#pragma once
// The records flow: the record screen, or the online ranking with its connection check and the way back
// through the link alert, then the start-up menu.
#include "cDemoBase.h"

class uFade;
class uIdRanking;
class uIdRecord00;

class cDemoRecord : public cDemoBase {
    ZE_CLASS(cDemoRecord, cDemoBase)
public:
    enum Phase : s32 { PhaseFadeIn, PhaseScreen, PhaseLeave, PhaseLinkLost };
    static constexpr u32 kScreenLine = 27;
    static constexpr s32 kNoticeLink = 1;
    static constexpr s32 kAlertLink = 10;

    /// The fade-in on the fade line.
    cDemoRecord();
    /// Kills the screens and the fade.
    ~cDemoRecord() override;

    void move() override;
    /// Online views and the items past the records: a lost link or an offline network enters phase 3.
    virtual void checkConnection();

    /// The item shows the online ranking (items 2 and 3 with the online switch on).
    static bool isRankingView();

    uIdRecord00* mpRecord = nullptr;
    uIdRanking* mpRanking = nullptr;
    uFade* mpFade = nullptr;
    s32 mNextPhase = 0;

private:
    void moveScreen();
    void moveLinkLost();
    void finish(s32 next);
};
