#pragma once
// The alert dialog: the alerts of the game info with their answers, the notice curtain of grid lines over
// a darkening backdrop, and the quit confirmation when the window is asked to close.
#include "uSprLayout.h"

class uIdAlert00 : public uSprLayout {
    ZE_CLASS(uIdAlert00, uSprLayout)
public:
    static constexpr u32 kTypeNum = 47;
    static constexpr u32 kNoticeKindNum = 5;
    static constexpr u32 kVLineNum = 80;
    static constexpr u32 kHLineNum = 45;
    static constexpr u32 kLayoutNumber = 42;
    static constexpr u32 kQuitType = 45;

    /// Answer kinds.
    enum Kind : u8 {
        KindText,      // text only
        KindCursor,    // two answers chosen with a cursor
        KindTwo,       // two answers
        KindOne,       // one answer
        KindWait,      // text with the waiting rings, closed by the requester
        KindAnyInput,  // one answer given by any input
    };
    /// One alert type: its text, answer kind, answer places, labels (-1 none) and the last column.
    struct Type {
        s32 mText;
        u8 mKind;
        f32 mX[2], mY[2];
        s32 mLabel[2];
        u8 mFlag;
    };
    /// One notice kind: the lines' alpha and the backdrop's start, end and step.
    struct NoticeKind {
        u8 mLineAlpha;
        u16 mStart, mEnd, mStep;
    };
    struct Rect {
        f32 x = 0, y = 0, w = 0, h = 0;
    };

    static const Type kAlertTypeTable[kTypeNum];
    static const NoticeKind kNoticeKindTable[kNoticeKindNum];

    /// The request fields reset under the game info's lock, the first requests of type 0 and notice 0
    /// taken, the fix flag set, layout 42 loaded and the grid lines made.
    uIdAlert00();
    /// Tells the game info that the screen is gone.
    ~uIdAlert00() override;

    bool setup() override;
    /// The alert's text and labels, the notice backdrop and lines, and the quit window's texts.
    bool canDraw(cTrans* context) override;
    /// The stored frame over the whole screen while the game info asks for the cover.
    void drawExtra(cTrans* context) override;
    void onFirstFrame() override;
    void update() override;

    void setType(s32 type);
    void setNotice(s32 kind);
    /// The cursor at `first` (the first answer) or the second; shown only for the cursor kind.
    void placeCursor(bool first);
    void showRings(bool show);
    void resetAnswer();
    /// The answers' label places and mouse areas by the labels' measured widths.
    void layoutButtons();

    u16 mDimLevel = 0;
    s32 mAlertType = 0;
    s32 mNoticeKind = 0;
    f32 mButtonX[2] = {};
    bool mIsQuitDisp = false;
    Rect mQuitRect[2];
    s32 mQuitState = 0;
    f32 mQuitTimer = 0.0f;
    Rect mButtonRect[2];
    uSprMap mVLines[kVLineNum];
    uSprMap mHLines[kHLineNum];

protected:
    /// Interface sound `number` of the system request.
    virtual void playSound(s32 number);
    /// The row of an alert type (0 to 46).
    virtual const Type& getType(s32 type) const;

private:
    /// The answers' label widths and heights, measured at glyph size 24 x 24.
    void measureLabels(const Type& type, f32 (&w)[2], f32 (&h)[2]) const;
    void inputStep();
    void noticeStep();
    void quitStep();
    /// Closes an answered alert with `result` and the decide (1) or cancel (2) sound.
    void answer(s32 result, s32 sound);
    bool isFirstAnswer() const;
    void setYes(bool yes);
    void showWindow(bool show);

    uSprMap* mpCursorOn[3] = {};
    uSprMap* mpCursorOff[2] = {};
    uSprMap* mpRing[3] = {};
    uSprMap* mpWindow = nullptr;
};
