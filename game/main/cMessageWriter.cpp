/*
 * Builds a message file in memory: calls append fixed-size instructions to one list, and bytes()
 * puts a header in front of a copy of it. Starting a message closes the one before, so end codes
 * fall between messages without the caller writing them.
 */
#include "cMessageWriter.h"

#include <cstring>

cMessageWriter::cMessageWriter(u16 textureWidth, u16 cellWidth, u16 cellHeight, u8 endCode)
    : mTextureWidth(textureWidth), mCellWidth(cellWidth), mCellHeight(cellHeight), mEndCode(endCode) {}

void cMessageWriter::close() {
    if (mIsOpen)
        mArea.push_back({mEndCode, 0, {0, 0}, 0, 0x4});
    mIsOpen = false;
}

void cMessageWriter::beginMessage() {
    close();
    mIsOpen = true;
    ++mMessageNum;
}

void cMessageWriter::glyph(u16 cell, u8 size, bool half) {
    // The cell index is stored low byte first: cell 0x0123 becomes the bytes 0x23, 0x01.
    mArea.push_back({0, 0, {u8(cell), u8(cell >> 8)}, size, u8(half ? 0x2 : 0x0)});
}

void cMessageWriter::control(u8 code, std::initializer_list<u16> parameters) {
    mArea.push_back({code, 0, {0, 0}, 0, 0x4});
    // A parameter's code byte is never read as such; it must not look like the end code.
    const u8 filler = mEndCode == 0xFF ? 0xFE : 0xFF;
    for (u16 value : parameters)
        mArea.push_back({filler, 0, {u8(value), u8(value >> 8)}, 0, 0x4});
}

void cMessageWriter::raw(const Instruction& instruction) { mArea.push_back(instruction); }

std::vector<u8> cMessageWriter::bytes() const {
    std::vector<Instruction> area = mArea;
    // The last message is closed in the copy only, so this call can be repeated and the open
    // message can still grow afterwards.
    if (mIsOpen && !mIsOpenEnd)
        area.push_back({mEndCode, 0, {0, 0}, 0, 0x4});
    const u32 first = cMessageSet::kHeaderSize;
    const u32 end = first + u32(area.size() * sizeof(Instruction));
    std::vector<u8> out(end, 0);
    const u16 count = mIsCountSet ? mCount : u16(mMessageNum);
    std::memcpy(&out[4], &first, 4);
    std::memcpy(&out[8], &end, 4);
    std::memcpy(&out[16], &mTextureWidth, 2);
    std::memcpy(&out[20], &mCellWidth, 2);
    std::memcpy(&out[22], &mCellHeight, 2);
    std::memcpy(&out[28], &count, 2);
    out[30] = mEndCode;
    if (!area.empty())
        std::memcpy(&out[first], area.data(), area.size() * sizeof(Instruction));
    return out;
}
