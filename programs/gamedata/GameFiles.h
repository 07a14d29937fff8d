#pragma once
// One data file of each kind the characters and their weapons need, at its resource path: a model of
// coloured boxes, a sound bank of one tone, an effect list packed as the one entry of its archive, and the
// file a resource writes.
#include "DataFiles.h"
#include "FigureBuilder.h"
#include "cTextureWriter.h"
#include "rTexture.h"

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

class cResource;

/// The texture format of 32-bit texels, A8R8G8B8.
constexpr u32 kTextureA8R8G8B8 = 21;
/// The number of requests of each generated bank: numbers 0 upward.
constexpr u16 kBankRequestNum = 32;
/// The requests of each generated voice bank: the soldiers' voice lines reach past 50.
constexpr u16 kVoiceRequestNum = 64;

/// "<path>.mod": the figure as a model of the standard material, its vertex colours in the byte order the
/// flavour's program reads them: the Direct3D 9 one reads a colour element as the word 0xAARRGGBB.
DataFile figureFile(DataFlavour flavour, const char* path, figure_file::FigureDesc figure);
/// "SoundN\se\<name>.spc" and ".srq": a package of one tone of `hz` lasting `frames` at 48 kHz, and a table
/// of requests 0 to `requests` - 1 over it.
std::vector<DataFile> toneBankFiles(const char* name, f32 hz, u32 frames, u16 requests = kBankRequestNum);
/// "arcXml\<path>.arc" of effect `id`: an archive whose one entry is a list of one short line trail at the
/// effect's own path; an empty file for an id without a path.
DataFile effectArchiveFile(u32 id);
/// A physics body's layout of one box of `size` and `mass` (kilograms) as a link collision file holds it.
std::vector<u8> boxLinkLayout(const ZeVector3& size, f32 mass = 1.0f);
/// The bytes `resource` writes: its native form, or for an editable twin the native file it builds.
std::vector<u8> savedBytes(cResource& resource, bool isNative);
/// A texture of `side` squared texels from `texel` (x, y) -> A8R8G8B8 word, stored B, G, R, A.
template <typename Texel>
std::vector<u8> squareTexture(u32 side, Texel texel) {
    std::vector<u8> texels(side * side * 4);
    for (u32 y = 0; y < side; ++y) {
        for (u32 x = 0; x < side; ++x) {
            const u32 word = texel(x, y);
            for (u32 c = 0; c < 4; ++c)
                texels[(y * side + x) * 4 + c] = u8(word >> (8 * c));
        }
    }
    cTextureWriter writer(rTexture::Kind2D, kTextureA8R8G8B8, side, side, 1, 1);
    writer.setLevel(0, 0, texels.data(), u32(texels.size()));
    return writer.bytes();
}
/// A tree of capsules as `Tree` writes it (hit or push-apart data): (joint 0, joint 1, radius) each.
template <class Tree>
std::vector<u8> capsuleTree(std::initializer_list<std::array<s8, 3>> capsules) {
    Tree tree;
    tree.resizeNodes(u32(capsules.size()));
    u32 i = 0;
    for (const auto& [from, to, radius] : capsules) {
        auto* node = static_cast<typename Tree::Node*>(tree.getNode(i++));
        node->mShape = 1;
        node->mJnt0 = from;
        node->mJnt1 = to;
        node->mRadius = f32(radius);
    }
    return savedBytes(tree, false);
}
