#pragma once
// The start-up menu under the title: four main entries with their sub-menus, the difficulty list, the
// continue-data panel with its question box, the warning with two answers, the player's name and the help
// mark. A view: the title flow writes the selection each frame and reads the flags raised from the mouse.
#include "uSprLayout.h"

class uIdStartUp00 : public uSprLayout {
    ZE_CLASS(uIdStartUp00, uSprLayout)
public:
    static constexpr u32 kLayoutNumber = 66;
    static constexpr u32 kMainNum = 4;
    static constexpr u32 kSubMax = 5;
    static constexpr u32 kDifficultyNum = 4;
    static constexpr u32 kHighlightA = 0xFFA04B00;
    static constexpr u32 kHighlightB = 0xFFF0F0F0;
    static constexpr u8 kNone = 255;
    static constexpr s8 kMenuFrames = 5;

    /// Nothing selected, the first warning answer; layout 66 and the question box's working item.
    uIdStartUp00();
    /// Releases the working item's name.
    ~uIdStartUp00() override;

    void registerProperties(ZePropertyList& list) override;
    bool setup() override;
    /// The warning's dimming, the player line, the help line, the question box and the help mark.
    bool canDraw(cTrans* context) override;
    void onFirstFrame() override;
    void update() override;

    /// The LIVE privilege of list play (226) for the signed-in user.
    virtual bool isListPlayAllowed() const;

    u32 AlertType = 0;  // 0 none, 1-4 the warning shown
    u32 MessGroup = 0;  // the help line's group, 0-7
    u8 mMenuNo = kNone;
    u8 mSubMenuNo = kNone;
    u8 mDifficulty = kNone;
    bool mIsYes = true;
    u32 mMenuEnable = 0;  // bit i: main entry i is enabled
    u8 mMenuNoOld = kNone;
    s8 mMenuTimer = 0;
    sprMap mDataItem;  // "040_continuedata_bg" for the question box
    u8 mDataQuestion = 0;
    u8 mDataAnswer = 0;  // 0 first, 1 second, 2 or more none
    bool mIsLinkUp = true;
    // Raised from the mouse for the flow, cleared at every update.
    bool mIsDecide = false;
    bool mIsCancel = false;
    u8 mResultByte = 0;
    bool mIsNoHover = false;
    bool mIsMainHover = false;
    bool mIsSubHover = false;
    bool mIsDataHover = false;
    u8 mMainHoverNo = 0;
    u8 mSubHoverNo = 0;
    u8 mDataHoverNo = 0;
    f32 mHelpRect[4] = {};
    bool mIsHelpHover = false;
    bool mIsHelpHighlight = false;

private:
    struct Pair {
        uSprMap* mpFirst = nullptr;
        uSprMap* mpSecond = nullptr;
    };

    void findItems();
    /// The message of the help line by `MessGroup`, -1 for none.
    s32 helpMessage() const;
    void updateMainEntries();
    void updateSubMenus();
    void updateCampaignExtras();
    void updateBackgrounds();
    void updateRings();
    void updateMouse();
    void updateWarning();
    bool hasContinueData() const;
    u32 signInState() const;
    /// A message's width and height at glyph size 24.
    void measure(s32 message, f32& w, f32& h) const;

    Pair mMain[kMainNum];
    uSprMap* mpSub[kMainNum][kSubMax] = {};
    uSprMap* mpDifficulty[kDifficultyNum] = {};
    uSprMap* mpRing[3] = {};
    uSprMap* mpWarnCursor[3] = {};
    uSprMap* mpWarnCursorOff[2] = {};
    uSprMap* mpBackground[kMainNum] = {};
    uSprMap* mpAlways[11] = {};
    uSprMap* mpDataBg = nullptr;
    uSprMap* mpPanelMission = nullptr;
    uSprMap* mpPanelDifficulty = nullptr;
    uSprMap* mpPanelColon[2] = {};
    uSprMap* mpMissionDigit[2] = {};  // ones, tens
    uSprMap* mpTimeDigit[6] = {};     // seconds, minutes and hours; ones before tens
    uSprMap* mpWarning = nullptr;
};
