#pragma once
// A tool canvas that keeps the quads it is given and reads their glyphs back as lines of text.
#include "cToolCanvas.h"

#include <map>
#include <string>
#include <vector>

/// A canvas that keeps the quads it is given.
class TestCanvas : public cToolCanvas {
public:
    struct Quad {
        f32 rect[4];
        u32 colour;
        u8 alpha;
        u16 texels[4];
        bool font;
    };
    TestCanvas() { spInstance = this; }
    ~TestCanvas() override { spInstance = nullptr; }
    bool beginScreen(cTrans*, bool font) override {
        mFont = font;
        return true;
    }
    void addScreenQuad(const f32 (&rect)[4], u32 colour, u8 alpha, const u16 (&texels)[4]) override {
        mQuads.push_back({{rect[0], rect[1], rect[2], rect[3]},
                          colour,
                          alpha,
                          {texels[0], texels[1], texels[2], texels[3]},
                          mFont});
    }
    s32 getScreenWidth() const override { return 1000; }
    s32 getScreenHeight() const override { return 500; }

    /// The text of the coloured glyph quads (every fifth) by line, each line from left to right.
    std::map<s32, std::string> lines() const {
        std::map<s32, std::map<s32, char>> cells;
        for (const Quad& q : mQuads) {
            if (!q.font || q.colour == 0xFF000000)
                continue;
            const u32 glyph = q.texels[0] / 8 + q.texels[1] / 8 * 16;
            cells[s32(q.rect[1])][s32(q.rect[0])] = char(glyph + 32);
        }
        std::map<s32, std::string> out;
        for (const auto& [y, row] : cells) {
            for (const auto& [x, c] : row)
                out[y] += c;
        }
        return out;
    }

    bool mFont = false;
    std::vector<Quad> mQuads;
};
