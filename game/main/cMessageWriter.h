#pragma once
// Writes message files: the header from the font's sizes and the messages given as glyphs and control
// codes with their parameters, each message closed by the end code.
#include "cMessageSet.h"

#include <initializer_list>
#include <vector>

class cMessageWriter {
public:
    using Instruction = cMessageSet::Instruction;

    cMessageWriter(u16 textureWidth, u16 cellWidth, u16 cellHeight, u8 endCode = 1);

    /// Starts the next message; the one before it is closed by the end code.
    void beginMessage();
    void glyph(u16 cell, u8 size = 118, bool half = false);
    /// A control code followed by its parameter instructions.
    void control(u8 code, std::initializer_list<u16> parameters = {});
    /// An instruction as it stands, for files that break the rules.
    void raw(const Instruction& instruction);
    /// A header count other than the messages written.
    void setMessageCount(u16 count) {
        mCount = count;
        mIsCountSet = true;
    }
    /// The end code is not written after the last message (its last instruction stays what it is).
    void setOpenEnd(bool open) { mIsOpenEnd = open; }

    u32 getMessageNum() const { return mMessageNum; }
    std::vector<u8> bytes() const;

private:
    void close();

    u16 mTextureWidth, mCellWidth, mCellHeight;
    u8 mEndCode;
    std::vector<Instruction> mArea;
    u32 mMessageNum = 0;
    bool mIsOpen = false;
    bool mIsOpenEnd = false;
    bool mIsCountSet = false;
    u16 mCount = 0;
};
