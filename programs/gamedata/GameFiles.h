#pragma once
// One data file of each kind the characters and their weapons need, at its resource path: a model of
// coloured boxes, a sound bank of one tone, an effect list packed as the one entry of its archive, and the
// file a resource writes.
#include "DataFiles.h"
#include "FigureBuilder.h"
#include "MotionBuilder.h"
#include "cTextureWriter.h"
#include "rHit.h"
#include "rTexture.h"

#include <string>
#include <type_traits>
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
/// A motion list of `clipNum` clips, clip n being `entry(n)`, as its file holds it.
template <typename Entry>
std::vector<u8> motionListFile(u32 clipNum, Entry entry) {
    std::vector<motion_file::EntryDesc> clips(clipNum);
    for (u32 motion = 0; motion < clipNum; ++motion)
        clips[motion] = entry(motion);
    const std::string list = motion_file::buildLmt(clips);
    return std::vector<u8>(list.begin(), list.end());
}
/// A capsule of hit or push-apart data between two joint numbers, its radius, and for hit data whether it
/// strikes (a contact attack) rather than takes damage.
struct Capsule {
    s8 mFrom, mTo;
    f32 mRadius;
    bool mIsAttack = false;
};
/// A tree of `capsules` as `Tree` writes it (hit or push-apart data).
template <class Tree>
std::vector<u8> capsuleTree(const std::vector<Capsule>& capsules) {
    Tree tree;
    tree.resizeNodes(u32(capsules.size()));
    for (u32 i = 0; i < capsules.size(); ++i) {
        auto* node = static_cast<typename Tree::Node*>(tree.getNode(i));
        node->mShape = 1;
        node->mJnt0 = capsules[i].mFrom;
        node->mJnt1 = capsules[i].mTo;
        node->mRadius = capsules[i].mRadius;
        if constexpr (std::is_same_v<Tree, rHit>)
            node->mType = s8(capsules[i].mIsAttack ? 0 : 1);
    }
    return savedBytes(tree, false);
}
