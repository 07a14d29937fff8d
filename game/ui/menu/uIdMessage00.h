#pragma once
// The sprite frame around the local player's radio message window: the frames open with a growing
// animation, the speaker's portrait, the voice graph and the call icon, and the spoken line of each message
// from the voice bank of the current mission. The message system draws the text.
#include "MessageVoiceFiles.h"
#include "cResMan.h"
#include "uSprLayout.h"

class rSoundRequest;

class uIdMessage00 : public uSprLayout {
    ZE_CLASS(uIdMessage00, uSprLayout)
public:
    static constexpr u32 kLayoutNumber = 36;
    static constexpr u32 kBankNum = cMessageVoiceFiles::kBankNum;
    static constexpr u32 kItemNum = 7;
    static constexpr u32 kVoiceRowNum = 148;

    /// A row of a bank's voice line table.
    struct VoiceLine {
        s32 mMessage;
        s32 mSound;
        u8 mVariant;
    };
    enum Item : u32 { ItemFrame, ItemText, ItemVoiceFrame, ItemPortrait, ItemGraph, ItemCall0, ItemCall1 };

    uIdMessage00();
    /// Gives the class's voice banks back.
    ~uIdMessage00() override;

    /// The banks registered and fetched, then layout 36; false (and no layout) when a bank is missing.
    bool setup() override;
    /// Records the first page of a new message; false while the HUD is hidden.
    bool canDraw(cTrans* context) override;
    /// The window logic, on the frames that are drawn.
    void drawExtra(cTrans* context) override;
    void onFirstFrame() override;
    void update() override;

    /// Plays sound `number` of `bank` from this unit.
    virtual void playVoice(rSoundRequest* bank, s32 number);
    /// Sound `number` of `bank` still sounds from this unit.
    virtual bool isVoiceSounding(rSoundRequest* bank, s32 number);

    /// The bank of a mission-stage word; -1 when the table names none.
    static s32 findBank(u32 missionStageNo);
    /// The row of `message` in `bank`'s table; null without one.
    static const VoiceLine* findVoiceLine(s32 bank, s32 message);
    /// The portrait sprite of a speaker number.
    static u16 getPortraitSprite(u32 speaker);
    /// The voice-graph sprite of a frame 0-23.
    static u16 getGraphSprite(u32 frame);
    rSoundRequest* getBank(u32 index) const { return index < kBankNum ? mpBank[index] : nullptr; }

    bool mIsOpen = false;
    bool mIsCallBlink = false;
    u8 mOpenStep = 0;
    u8 mGraphFrame = 0;
    bool mIsVoicePlaying = false;
    u8 mVoiceVariant = 0;
    u8 mMissionNo = 0;
    bool mIsVoiceEndPending = false;
    bool mIsVoiceRequest = false;
    u8 mVoicePage = 255;                   // 255 none
    s16 mVoiceMessageNo = -1;              // -1 none
    rSoundRequest* mpVoiceBank = nullptr;  // one of `mpBank`
    s32 mVoiceSeNo = 0;
    f32 mGraphTimer = 0.0f;  // frames
    f32 mBlinkTimer = 0.0f;  // frames
    f32 mBlinkPhase = 0.0f;  // 0-20
    f32 mOpenW0 = 0.0f, mOpenH0 = 0.0f, mOpenW1 = 0.0f, mOpenH1 = 0.0f;
    rSoundRequest* mpBank[kBankNum] = {};  // the class set's
    uSprMap* mpItem[kItemNum] = {};

private:
    bool registerBanks();
    void startLine(s32 message, u32 page);
    void closeLine();
    /// The mission's bank of the current word; null when none.
    rSoundRequest* missionBank() const;
    void placeItems(bool pda);
    /// Grows `value` toward `target` by the frame step; true once there.
    static bool grow(f32& value, s32 target);

    bool mIsRegistered = false;

    static cResMan sResMan;
};
