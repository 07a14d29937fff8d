#include "uIdMessage00.h"

#include "GameShared.h"
#include "MenuInput.h"
#include "MessageVoiceFiles.h"
#include "cMissionStage.h"
#include "cPlayer.h"
#include "rSoundRequest.h"
#include "sMessage.h"
#include "sVelderMain.h"
#include "sVelderSound.h"

#include <algorithm>

ZE_CLASS_DEFINE(uIdMessage00, uSprLayout, Unit)

cResMan uIdMessage00::sResMan;

namespace {

constexpr const char* kMessageItemNames[uIdMessage00::kItemNum] = {
    "000_kurowaku",   "003_textwindow_1", "004_voicewindow_0", "006_char_name",
    "007_voicegraph", "008_call_0",       "009_call_1"};
constexpr u32 kHudHidden = sVelderMain::StatusNoMessage;
constexpr s32 kSoundClose = 1, kSoundCloseVariant = 3, kSoundEnd = 4;
constexpr f32 kGrowStep = 64.0f, kBlinkFrames = 90.0f, kMessageBlinkCycle = 20.0f;

using Line = uIdMessage00::VoiceLine;
/// Rows in ascending message order, each bank's ended by -1: sound = message - base + 5 unless listed.
constexpr Line kMessageVoiceLines[] = {
    // Bank 0, base 0.
    {0, 5, 0},
    {1, 6, 0},
    {2, 7, 0},
    {3, 8, 0},
    {4, 9, 0},
    {5, 10, 0},
    {6, 11, 0},
    {7, 12, 0},
    {8, 13, 0},
    {9, 14, 0},
    {10, 15, 0},
    {-1, 0, 0},
    // Bank 1, base 40.
    {40, 5, 0},
    {41, 6, 0},
    {42, 7, 0},
    {43, 8, 0},
    {44, 9, 0},
    {45, 10, 0},
    {46, 11, 0},
    {47, 12, 0},
    {48, 13, 0},
    {49, 14, 0},
    {50, 15, 0},
    {51, 16, 0},
    {52, 17, 0},
    {53, 18, 0},
    {54, 19, 0},
    {55, 20, 0},
    {56, 21, 0},
    {57, 22, 0},
    {58, 23, 0},
    {59, 24, 0},
    {60, 25, 0},
    {61, 26, 0},
    {63, 27, 0},
    {64, 28, 0},
    {65, 29, 0},
    {66, 30, 0},
    {-1, 0, 0},
    // Bank 2, base 90.
    {90, 5, 0},
    {91, 6, 0},
    {92, 7, 0},
    {93, 8, 0},
    {94, 9, 0},
    {95, 10, 0},
    {96, 11, 0},
    {97, 12, 0},
    {98, 13, 0},
    {99, 14, 0},
    {100, 15, 0},
    {101, 16, 0},
    {102, 17, 0},
    {103, 18, 0},
    {104, 19, 0},
    {105, 20, 0},
    {106, 21, 0},
    {110, 22, 0},
    {111, 23, 0},
    {112, 24, 0},
    {113, 25, 0},
    {114, 26, 0},
    {115, 27, 0},
    {116, 28, 0},
    {-1, 0, 0},
    // Bank 3, base 140.
    {140, 5, 0},
    {141, 6, 0},
    {142, 7, 0},
    {143, 8, 0},
    {144, 9, 0},
    {145, 10, 0},
    {-1, 0, 0},
    // Bank 4, base 170.
    {170, 5, 0},
    {171, 6, 0},
    {172, 7, 0},
    {173, 8, 0},
    {174, 9, 0},
    {175, 10, 0},
    {176, 11, 0},
    {177, 12, 0},
    {178, 13, 0},
    {179, 14, 0},
    {180, 15, 0},
    {-1, 0, 0},
    // Bank 5, base 210.
    {210, 5, 0},
    {211, 6, 0},
    {212, 7, 0},
    {213, 8, 0},
    {214, 9, 0},
    {215, 10, 0},
    {216, 11, 0},
    {217, 12, 0},
    {218, 13, 0},
    {-1, 0, 0},
    // Bank 6, base 240.
    {240, 5, 0},
    {241, 6, 0},
    {242, 7, 1},
    {243, 8, 1},
    {244, 9, 1},
    {245, 10, 1},
    {246, 11, 1},
    {247, 12, 0},
    {248, 14, 0},
    {249, 15, 0},
    {250, 16, 1},
    {252, 17, 1},
    {-1, 0, 0},
    // Bank 7, base 280.
    {280, 5, 0},
    {281, 6, 1},
    {282, 7, 0},
    {283, 8, 0},
    {284, 9, 1},
    {285, 10, 1},
    {286, 11, 0},
    {287, 12, 0},
    {288, 13, 0},
    {289, 14, 0},
    {290, 15, 0},
    {-1, 0, 0},
    // Bank 8, base 320.
    {320, 5, 0},
    {321, 6, 0},
    {322, 7, 0},
    {323, 8, 0},
    {324, 9, 0},
    {325, 10, 0},
    {326, 11, 0},
    {-1, 0, 0},
    // Bank 9, base 340.
    {340, 5, 0},
    {341, 6, 1},
    {342, 7, 0},
    {343, 8, 0},
    {344, 9, 0},
    {345, 10, 0},
    {346, 11, 0},
    {347, 12, 0},
    {348, 13, 0},
    {349, 14, 0},
    {-1, 0, 0},
    // Bank 10, base 370.
    {370, 5, 0},
    {371, 6, 0},
    {372, 7, 0},
    {373, 8, 0},
    {374, 9, 0},
    {375, 10, 0},
    {376, 11, 0},
    {-1, 0, 0},
    // Bank 11, base 400.
    {400, 5, 0},
    {401, 6, 0},
    {402, 7, 0},
    {403, 8, 0},
    {404, 9, 0},
    {405, 10, 0},
    {406, 11, 0},
    {407, 12, 0},
    {-1, 0, 0},
    // Bank 12, base 420.
    {420, 5, 1},
    {421, 6, 1},
    {422, 7, 1},
    {423, 8, 1},
    {424, 9, 1},
    {425, 10, 1},
    {-1, 0, 0},
};
static_assert(sizeof(kMessageVoiceLines) / sizeof(kMessageVoiceLines[0]) ==
              uIdMessage00::kVoiceRowNum + uIdMessage00::kBankNum);

constexpr bool messageLinesWithinTheirBanks() {
    for (const Line& line : kMessageVoiceLines) {
        if (line.mSound > cMessageVoiceFiles::kHighestSound)
            return false;
    }
    return true;
}
static_assert(messageLinesWithinTheirBanks());

}  // namespace

uIdMessage00::uIdMessage00() { setup(); }

uIdMessage00::~uIdMessage00() {
    cPlayer::forgetScreen(this);
    if (mIsRegistered)
        sResMan.release();
}

bool uIdMessage00::registerBanks() {
    if (mIsRegistered)
        return true;
    if (!sResMan.create(kBankNum))
        return false;
    mIsRegistered = true;
    for (u32 i = 0; i < kBankNum; ++i) {
        if (!sResMan.setOtherSe(i, cMessageVoiceFiles::kBanks[i]))
            return false;
    }
    return true;
}

bool uIdMessage00::setup() {
    if (!registerBanks())
        return false;
    for (u32 i = 0; i < kBankNum; ++i) {
        cResource* bank = nullptr;
        if (!sResMan.getOtherTo(i, &bank) || !bank)
            return false;
        mpBank[i] = zeCast<rSoundRequest>(bank);
    }
    return setupLayout(kLayoutNumber);
}

// Missions 0-7 and 9 have one voice bank each; missions 8 and 10 have one for each pair of stages, and other
// stages of them none.
s32 uIdMessage00::findBank(u32 missionStageNo) {
    const u32 mission = (missionStageNo >> 20) & 0xF;
    const u32 stage = (missionStageNo >> 8) & 0xFFF;
    if (mission <= 7)
        return s32(mission);
    switch (mission) {
    case 8:
        return stage == 1025 || stage == 1026 ? 8 : stage == 1281 || stage == 1282 ? 9 : -1;
    case 9:
        return 10;
    case 10:
        return stage == 1537 || stage == 1539 ? 11 : stage == 1553 || stage == 1554 ? 12 : -1;
    default:
        return -1;
    }
}

const uIdMessage00::VoiceLine* uIdMessage00::findVoiceLine(s32 bank, s32 message) {
    if (bank < 0 || bank >= s32(kBankNum))
        return nullptr;
    s32 table = 0;
    for (const VoiceLine& row : kMessageVoiceLines) {
        if (row.mMessage == -1) {
            ++table;
            continue;
        }
        if (table == bank && row.mMessage == message)
            return &row;
    }
    return nullptr;
}

u16 uIdMessage00::getPortraitSprite(u32 speaker) {
    if (speaker <= 6)
        return u16(6 + speaker);
    if (speaker >= 8 && speaker <= 16)
        return u16(6 + speaker);
    return 13;
}

u16 uIdMessage00::getGraphSprite(u32 frame) { return u16(frame < 16 ? 20 + frame : 39 + (frame - 16) % 8); }

void uIdMessage00::onFirstFrame() {
    for (u32 i = 0; i < kItemNum; ++i) {
        mpItem[i] = findItem(ZeText(kMessageItemNames[i]));
        menu::show(mpItem[i], false);
    }
}

void uIdMessage00::update() {
    uSprLayout::update();
    mMissionNo = u8(cMissionStage::getChapterNo());
}

bool uIdMessage00::canDraw(cTrans*) {
    if (const sMessage* messages = sMessage::spInstance; messages && messages->mIsStarted) {
        mIsVoiceRequest = true;
        mVoiceMessageNo = messages->mStartedNumber;
        mVoicePage = messages->mPageCount;
    }
    const sVelderMain* main = sVelderMain::getInstance();
    return !(main && (main->mStatusFlag & kHudHidden));
}

void uIdMessage00::playVoice(rSoundRequest* bank, s32 number) {
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSe(bank, number, this, this, 0);
}

bool uIdMessage00::isVoiceSounding(rSoundRequest* bank, s32 number) {
    sVelderSound* sound = sVelderSound::spInstance;
    return sound && sound->countSe(bank, number, this, 0) > 0;
}

rSoundRequest* uIdMessage00::missionBank() const {
    return getBank(u32(findBank(cMissionStage::mMissionStageNo)));
}

void uIdMessage00::startLine(s32 message, u32 page) {
    if (page != 0)
        return;
    const s32 bank = findBank(cMissionStage::mMissionStageNo);
    const VoiceLine* line = findVoiceLine(bank, message);
    if (!line || !mpBank[bank])
        return;
    mpVoiceBank = mpBank[bank];
    mIsVoicePlaying = true;
    mVoiceVariant = line->mVariant;
    mVoiceSeNo = line->mSound;
    playVoice(mpVoiceBank, mVoiceSeNo);
}

void uIdMessage00::closeLine() {
    if (!mIsVoicePlaying)
        return;
    if (rSoundRequest* bank = missionBank())
        playVoice(bank, mVoiceVariant ? kSoundCloseVariant : kSoundClose);
    mIsVoicePlaying = false;
    mVoiceVariant = 0;
    mpVoiceBank = nullptr;
    mVoiceSeNo = 0;
}

bool uIdMessage00::grow(f32& value, s32 target) {
    value = std::min(value + kGrowStep * frameStep(), f32(target));
    return value >= f32(target);
}

void uIdMessage00::placeItems(bool pda) {
    static constexpr sprMap::Point kPdaPos[kItemNum] = {{312, 296}, {312, 296}, {184, 224}, {136, 208},
                                                        {112, 224}, {0, 0},     {0, 0}};
    for (u32 i = 0; i < kItemNum; ++i) {
        if (mpItem[i])
            mpItem[i]->mPosHDTV = pda && i <= ItemGraph ? kPdaPos[i] : mpItem[i]->mBasePosHDTV;
    }
}

// Each draw: a requested line starts speaking; while the message window is shown the frames grow open, the
// call icon blinks for a while (not with the PDA open), the portrait and the voice graph run, and once the
// line has finished its end sound plays. A window that closes ends the line.
void uIdMessage00::drawExtra(cTrans*) {
    for (uSprMap* item : mpItem)
        menu::show(item, false);
    // A voice requested since the last draw.
    if (mIsVoiceRequest) {
        if (mVoiceMessageNo != -1 && mVoicePage != 255)
            startLine(mVoiceMessageNo, mVoicePage);
        mIsVoiceRequest = false;
        mVoiceMessageNo = -1;
        mVoicePage = 255;
        mIsVoiceEndPending = true;
    }
    const sMessage* messages = sMessage::spInstance;
    if (!messages || !messages->mIsWindowShown) {
        if (mIsOpen)
            closeLine();
        mIsOpen = false;
        mIsVoiceEndPending = false;
        return;
    }
    // The window has just opened.
    if (!mIsOpen) {
        mBlinkTimer = kBlinkFrames;
        mOpenStep = 0;
        mIsOpen = true;
        mIsCallBlink = true;
        mGraphFrame = 0;
        mGraphTimer = 1.0f;
    }
    const cPlayer* local = cPlayer::getLocal();
    const bool pda = local && local->isPdaOpen();
    const f32 step = frameStep();
    if (mIsCallBlink && !pda) {
        mBlinkPhase += step;
        while (mBlinkPhase >= kMessageBlinkCycle)
            mBlinkPhase -= kMessageBlinkCycle;
        mBlinkTimer -= step;
        if (mBlinkTimer > 0.0f) {
            const bool lit = s32(mBlinkPhase) > 10;
            menu::show(mpItem[ItemCall0], lit);
            menu::show(mpItem[ItemCall1], lit);
        } else {
            mIsCallBlink = false;
        }
    }
    placeItems(pda);
    uSprMap* frame = mpItem[ItemFrame];
    uSprMap* voice = mpItem[ItemVoiceFrame];
    // The two frames grow from nothing to their size before the contents show.
    if (mOpenStep == 0) {
        for (uSprMap* item : {frame, voice}) {
            if (item) {
                item->mIsDisp = 1;
                item->mScaleHDTV = {0, 0};
            }
        }
        mOpenW0 = mOpenH0 = mOpenW1 = mOpenH1 = 0.0f;
        mOpenStep = 1;
        return;
    }
    if (mOpenStep == 1) {
        bool done = true;
        if (frame) {
            done &= grow(mOpenW0, frame->mBaseScaleHDTV.mW);
            done &= grow(mOpenH0, frame->mBaseScaleHDTV.mH);
            frame->mIsDisp = 1;
            frame->mScaleHDTV = {s32(mOpenW0), s32(mOpenH0)};
        }
        if (voice) {
            done &= grow(mOpenW1, voice->mBaseScaleHDTV.mW);
            done &= grow(mOpenH1, voice->mBaseScaleHDTV.mH);
            voice->mIsDisp = 1;
            voice->mScaleHDTV = {s32(mOpenW1), s32(mOpenH1)};
        }
        if (!done)
            return;
        mOpenStep = 2;
    }
    // Open: the frames, the text, the portrait of the speaker and the voice graph, stepping through its 24
    // pictures one a frame.
    menu::show(frame, true);
    menu::show(voice, true);
    menu::show(mpItem[ItemText], true);
    if (messages->mWindowByte != 255 && mpItem[ItemPortrait]) {
        mpItem[ItemPortrait]->mIsDisp = 1;
        mpItem[ItemPortrait]->mSprId = getPortraitSprite(messages->mWindowByte);
    }
    if (uSprMap* graph = mpItem[ItemGraph]) {
        graph->mIsDisp = 1;
        mGraphTimer -= step;
        if (mGraphTimer <= 0.0f) {
            mGraphFrame = u8(mGraphFrame >= 23 ? 0 : mGraphFrame + 1);
            mGraphTimer += 1.0f;
        }
        graph->mSprId = getGraphSprite(mGraphFrame);
    }
    if (mIsVoicePlaying && mIsVoiceEndPending && !isVoiceSounding(mpVoiceBank, mVoiceSeNo)) {
        mIsVoiceEndPending = false;
        if (rSoundRequest* bank = missionBank())
            playVoice(bank, kSoundEnd);
    }
}
