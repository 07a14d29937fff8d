/*
 * Turns descriptions held in memory into finished files, each a resource path paired with its
 * bytes. Models and sound banks come from builders that return strings, which are copied into byte
 * vectors. Archives and layouts are written to a memory stream, whose contents are copied out.
 * Nothing here touches the disk, and a failed write shows only as empty bytes.
 */
#include "GameFiles.h"

#include "SetDataBuilder.h"
#include "SoundBuilder.h"
#include "ZeMemoryStream.h"
#include "rArchiveWriter.h"
#include "rEffectSetDataList.h"
#include "rHavokLinkCollisionLayout.h"
#include "sShader.h"
#include "sVelderEffect.h"

namespace {

constexpr u32 kToneRate = 48000;

std::vector<u8> streamBytes(ZeMemoryStream& out) {
    const u8* bytes = static_cast<const u8*>(out.getBuffer());
    // Copies only up to the write position, so this must run after the last write and before any
    // seek back.
    return std::vector<u8>(bytes, bytes + out.tell());
}

std::vector<u8> textBytes(const std::string& text) { return std::vector<u8>(text.begin(), text.end()); }

}  // namespace

DataFile figureFile(DataFlavour flavour, const char* path, figure_file::FigureDesc figure) {
    figure.mTechnique = sShader::hashName("tCvMaterialStandard");
    figure.mIsBlueFirst = flavour == DataFlavour::Dx9;
    return {nativeDataPath(path, "mod"), textBytes(buildModel(figure_file::buildFigure(figure)))};
}

std::vector<DataFile> toneBankFiles(const char* name, f32 hz, u32 frames, u16 requests) {
    std::vector<u16> numbers(requests);
    for (u16 i = 0; i < requests; ++i)
        numbers[i] = i;
    const std::string path = std::string("SoundN\\se\\") + name;
    // The length follows from the rate: 8000 frames at 48000 a second last a sixth of a second.
    const Signal tone = sineSignal(frames, {hz}, 0.5f, kToneRate);
    return {{nativeDataPath(path, "spc"), textBytes(buildPackage(buildFwse(tone, {kToneRate})))},
            {nativeDataPath(path, "srq"), textBytes(buildRequestTable(path, numbers))}};
}

DataFile effectArchiveFile(u32 id) {
    const char* path = sVelderEffect::getFilePath(id);
    // The empty path tells the caller to skip this id; lightMechFiles tests for it.
    if (!path)
        return {};
    effect_file::BlockDesc block;
    block.mType = 4;
    block.mBytes = {{ElementParam::kParticleMax, 8}};
    effect_file::ListDesc desc;
    desc.mSets.push_back({effect_file::elementBlock(block), -1, -1, {}});
    const std::string list = effect_file::buildSetDataList(desc);
    rArchiveWriter writer;
    ZeMemoryStream out;
    DataFile file{nativeDataPath(std::string("arcXml\\") + path, "arc"), {}};
    // On failure the file keeps its path but has no bytes, unlike an id without a path.
    if (writer.add(&rEffectSetDataList::sClassRecord, path, list.data(), u32(list.size())) &&
        writer.write(out))
        file.mBytes = streamBytes(out);
    return file;
}

std::vector<u8> savedBytes(cResource& resource, bool isNative) {
    ZeMemoryStream out;
    if (!(isNative ? resource.saveNative(out) : resource.save(out)))
        return {};
    return streamBytes(out);
}

std::vector<u8> boxLinkLayout(const ZeVector3& size, f32 mass) {
    cLayoutResourceXml<rHavokLinkCollisionLayout> layout;
    // Entry 0 must exist before setInfo fills it.
    layout.resizeInfo(1);
    rHavokLinkCollisionLayout::LayoutInfo entry;
    entry.mShape = rHavokLinkCollisionLayout::ShapeBox;
    entry.mSize = size;
    entry.mWeight = mass;
    layout.setInfo(&entry, 0);
    return savedBytes(layout, true);
}
