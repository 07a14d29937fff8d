// Writes the seed inputs of every fuzz target with the project's own writers: ./make_fuzz_seeds FOLDER
// fills FOLDER/<target>/.
#include "../tests/engine/framework/CfgBuilder.h"
#include "FacialBuilder.h"
#include "FuzzDocument.h"
#include "FuzzResources.h"
#include "FuzzSave.h"
#include "FwLive.h"
#include "GridEnvBuilder.h"
#include "ModelBuilder.h"
#include "ShapeBuilder.h"
#include "StagePack.h"
#include "ZeMemoryStream.h"
#include "ZeSerializer.h"
#include "cMessageWriter.h"
#include "cSaveFile.h"
#include "rArchive.h"
#include "rArchiveWriter.h"
#include "rCameraList.h"
#include "rCameraListXml.h"
#include "rCameraXml.h"
#include "rConfig.h"
#include "rNulls.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::filesystem::path gFolder;

void put(const char* target, const char* name, const std::string& bytes) {
    const std::filesystem::path folder = gFolder / target;
    std::filesystem::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary) << bytes;
}

std::string bytesOf(ZeMemoryStream& stream) {
    return std::string(reinterpret_cast<const char*>(stream.getBuffer()), stream.tell());
}

/// A small graph: a root with every value set, a child, a shared reference and a cycle back to the root.
FuzzDocument* makeGraph() {
    auto* root = new FuzzDocument;
    root->mFlag = true;
    root->mInt = -5;
    root->mWord = 0xCAFE;
    root->mFloat = 1.5f;
    root->mLong = 0x123456789ull;
    root->mText.assign("text\x1f<&>\"");
    root->mVector = ZeVector3(1, 2, 3);
    root->mValues[2] = 7;
    auto* child = new FuzzDocument;
    child->mInt = 9;
    child->mpNext = root;
    root->mpNext = child;
    root->mpOther = child;
    root->mChildren.add(child);
    return root;
}

void writeObjectSeeds() {
    FuzzDocument* graph = makeGraph();
    for (const u32 kind : {u32(ZeSerializer::KindDefault), u32(ZeSerializer::KindConfig)}) {
        ZeMemoryStream xml;
        ZeSerializer().saveXml(xml, "Fuzz", graph, kind);
        put("xml_object", kind ? "config.xml" : "default.xml", std::string(1, char(kind)) + bytesOf(xml));
        if (!kind)
            put("xml_parser", "document.xml", bytesOf(xml));
    }
    ZeMemoryStream binary;
    ZeSerializer().saveBinary(binary, 1, graph);
    put("binary_object", "graph.bin", bytesOf(binary));
    FuzzDocument::freeGraph(graph, true);
    put("xml_parser", "entities.xml",
        "<?xml version=\"1.0\"?><a b=\"&amp;&lt;&gt;&quot;&apos;&#31;&#x1f;&#0x1f;\"><c/>text</a>");
}

std::string configFile() {
    return buildConfig({
        {"GRAPHICS", {"", "GeForce", "Radeon"}, {{"ShadowQuality", "2", "3", "1"}, {"Fur", "ON", "", "OFF"}}},
        {"CPU", {"", "Quad"}, {{"JobThread", "2", "4"}}},
    });
}

void writeArchiveSeeds() {
    rArchiveWriter writer;
    const std::string blob = "blob bytes that compress: aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
    writer.add(&rFuzzBlob::sClassRecord, "sub\\blob", blob.data(), u32(blob.size()));
    const std::string config = configFile();
    writer.add(&rConfig::sClassRecord, "default", config.data(), u32(config.size()));
    rArchiveWriter inner;
    inner.add(&rFuzzBlob::sClassRecord, "inner\\blob", blob.data(), u32(blob.size()));
    ZeMemoryStream innerBytes;
    inner.write(innerBytes);
    writer.add(&rArchive::sClassRecord, "nested", innerBytes.getBuffer(), innerBytes.tell());
    ZeMemoryStream entries;
    writer.write(entries);
    put("archive", "entries.arc", bytesOf(entries));
    ZeMemoryStream keys;
    writer.writeKeys(keys);
    put("archive", "keys.arc", bytesOf(keys));
}

/// A camera track of `frames` frames.
rCameraXml* makeCamera(u32 frames) {
    auto* camera = new rCameraXml;
    camera->mFrameNum = frames;
    camera->resizePos(frames);
    camera->resizeTarget(frames);
    camera->resizeQuat(frames);
    camera->resizeFov(frames);
    for (u32 f = 0; f < frames; ++f) {
        camera->setPos({f32(f), 200.0f, -700.0f}, f);
        camera->setTarget({0.0f, 200.0f, f32(f)}, f);
        camera->setQuat({0.0f, 0.0f, 0.0f, 1.0f}, f);
        camera->setFov(40.0f + f32(f), f);
    }
    return camera;
}

void writeCameraSeeds() {
    rCameraListXml list;
    for (const u32 slot : {3u, 10u}) {
        rCameraXml* camera = makeCamera(slot == 3 ? 2 : 0);
        list.mCameraList[slot].setCamera(camera);
        camera->release();
    }
    list.rebuild();
    ZeMemoryStream native;
    list.saveNative(native);
    put("camera_list", "list.lcm", std::string(1, '\0') + bytesOf(native));
    rCameraXml* camera = makeCamera(3);
    camera->resizeFov(1);
    ZeMemoryStream document;
    camera->save(document);
    camera->release();
    put("camera_list", "track.xml", std::string(1, '\1') + bytesOf(document));
}

/// Small models of both versions with every section, and a null-point file.
void writeModelSeeds() {
    ModelDesc d;
    for (u8 j = 0; j < 2; ++j) {
        d.mJoints.push_back({j, u8(j ? 0 : 0xFF), j, 0, 1.0f, 2.0f, {0.0f, f32(j), 0.0f}});
        d.mLocal.push_back(ZeMatrix::identity());
        d.mInverse.push_back(ZeMatrix::identity());
        d.mJointMap[j * 3] = j;
    }
    d.mPalettes.push_back({2, {0, 1}});
    d.mPartLods.push_back({1, {}, {0.0f, 1.0f, 0.0f}, 0});
    d.mTextures = {"tex\\base"};
    d.mMaterials.push_back(modelMaterial(0x1234, 1u << 22 | 2u << 10, 3, {1, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    d.mPrimitives.push_back(modelPrimitive(1, 0, 0, 4, 0, 1, 1));
    d.mPrimitives.push_back(modelPrimitive(2, 0, 4, 4, 2, 3));
    d.mPrimitives[1].mVertexOffset[1] = 8;
    d.mBounds.resize(1);
    d.mBounds[0].mSphere[3] = 1.0f;
    d.mVertex[0].assign(4 * 32, 0x3C);
    d.mVertex[1].assign(4 * 8, 0x11);
    d.mIndices = {0, 1, 2, 3, 3, 2, 1, 0};
    d.mGap[ModelDesc::SecVertex1] = 4;
    put("model", "v153.mod", buildModel(d));
    d.mVersion = cModelData::kVersionOld;
    d.mPrimitives[0].mFlags = 0x60;
    put("model", "v152.mod", buildModel(d));

    std::string nulls(rNulls::kHeaderSize + 2 * rNulls::kRecordSize, '\x05');
    std::memcpy(nulls.data(), "NLS\0\x04\x00\x02\x00\x01\x00\x00\x00", rNulls::kHeaderSize);
    put("nulls", "two.nls", nulls);
}

/// A shape of two targets with float and byte keys, and weights with a curve of each interpolation kind.
void writeShapeSeeds() {
    ShapeDesc shape;
    shape.addTarget(3, 2, 2, 2, 0);
    shape.addTarget(511, 3, 1, 1, 2);
    shape.addKey(0, 2, floatTexels(std::vector<f32>(16, 0.5f)));
    shape.addKey(0, 2, floatTexels(std::vector<f32>(16, -1.0f)));
    shape.addKey(1, 61, {1, 2, 3});
    put("shape", "two.shp", buildShape(shape));

    WeightDesc weight;
    weight.mFrameNum = 20;
    weight.mFirstId = 2;
    weight.mLastId = 7;
    weight.mIds = {0, 1, 2, 3, -1, 4};
    for (u32 kind = 0; kind < 5; ++kind)
        weight.addCurve(0.5f).mKeys = {WeightDesc::key(0, kind, 1.0f), WeightDesc::key(10, kind, 2.0f)};
    put("shape_weight", "kinds.shw", buildWeight(weight));
}

/// A save block of the shared user, as the storage system builds it: the format word, the checksum, the
/// owner, the name and the game data; and the part of the file behind the header, its protected form.
void writeSaveSeeds() {
    std::string block(cSaveFile::kBlockSize, '\0');
    u8* bytes = reinterpret_cast<u8*>(block.data());
    const u32 format = cSaveFile::kFormat | cSaveFile::kNoOnlineAccount;
    std::memcpy(bytes, &format, sizeof(format));
    std::memcpy(bytes + cSaveFile::kOwnerOffset, &kFuzzSaveOwner, sizeof(kFuzzSaveOwner));
    std::memcpy(bytes + cSaveFile::kNameOffset, "Player", 6);
    for (u32 at = cSaveFile::kGameOffset; at < cSaveFile::kBlockSize; ++at)
        bytes[at] = u8(at * 7);
    const u32 sum = cSaveFile::checksum(bytes);
    std::memcpy(bytes + cSaveFile::kChecksumOffset, &sum, sizeof(sum));
    put("save_file", "block.bin", std::string(1, '\1') + block);

    const intptr_t context = fuzzSaveContext();
    u32 size = 0;
    fwLiveProtect(bytes, cSaveFile::kBlockSize, nullptr, size, context);
    std::string sealed(size, '\0');
    if (fwLiveProtect(bytes, cSaveFile::kBlockSize, sealed.data(), size, context) >= 0)
        put("save_file", "protected.bin", std::string(1, '\0') + sealed);
}

/// Stage physics packs of every shape type, with and without world settings.
void writePhysicsPackSeeds() {
    const StagePack stage;
    put("physics_pack", "stage.hkx", std::string(stage.mImage.begin(), stage.mImage.end()));
    const StagePack bare(false);
    put("physics_pack", "bare.hkx", std::string(bare.mImage.begin(), bare.mImage.end()));
}

void writeFacialSeeds() {
    using A = FacialAnimationDesc;
    A animation;
    animation.mEyeJointNum[0] = 1;
    for (u32 kind = 0; kind < 5; ++kind)
        animation.addTrack(0.5f, {A::key(0, kind, 1.0f), A::key(10, kind, 2.0f), A::key(20, kind, 0.0f)});
    animation.addTrack(0.25f);
    put("facial_animation", "kinds.fca", buildFacialAnimation(animation));

    FacialPatternDesc pattern;
    pattern.addEntry(rFacialPattern::ChannelRotation, 3, 1, {0, 0, 0, 1, 0, 0.5f, 0, 0.5f});
    pattern.addEntry(rFacialPattern::ChannelTranslation, 1, 2, {1, 2, 3, 4, 5, 6});
    pattern.addEntry(rFacialPattern::ChannelScale, 0, 3, {1, 1, 1});
    put("facial_pattern", "kinds.fcp", buildFacialPattern(pattern));
}

void writeGridEnvSeeds() {
    GridEnvDesc grid;
    grid.mGridSize[0] = 3;
    grid.mMin[0] = -3;
    grid.mMax[0] = 3;
    grid.addVolume({-2, 0, 0}, 2, 3, 1, [](u32 m, const ZeVector3& l) { return f32(m) + l.x - l.y; });
    grid.addVolume({0, 0, 0}, 1, 1, 1, [](u32 m, const ZeVector3&) { return f32(m); }).mExtent[3] = 5.0f;
    grid.mList = {0, 1, 0xFFFFFFFF, 0xFFFFFFFF};
    grid.mCells = {0, 3, 0xFFFFFFFF};
    put("grid_env_light", "three.lge", buildGridEnv(grid));
}

void writeMessageSeeds() {
    cMessageWriter writer(128, 8, 8, 1);
    writer.beginMessage();
    writer.glyph(33);
    writer.glyph(34, 54, true);
    writer.control(3);
    writer.glyph(cMessageSet::kNoGlyph);
    writer.control(2);
    writer.control(41);
    writer.glyph(35);
    writer.beginMessage();
    writer.control(10, {1});
    writer.control(13, {7});
    writer.glyph(36);
    writer.control(14);
    writer.control(9, {30});
    writer.control(44, {5});
    writer.control(18, {20, 40});
    writer.control(26, {3});
    writer.control(29, {0});
    writer.beginMessage();
    writer.control(30);
    writer.glyph(1);
    writer.glyph(2);
    writer.control(31);
    writer.control(77);
    writer.glyph(3);
    const std::vector<u8> bytes = writer.bytes();
    put("message", "set.msg", std::string(bytes.begin(), bytes.end()));
    cMessageWriter open(256, 16, 16, 2);
    open.beginMessage();
    open.glyph(5);
    open.setOpenEnd(true);
    open.setMessageCount(9);
    const std::vector<u8> unfinished = open.bytes();
    put("message", "open.msg", std::string(unfinished.begin(), unfinished.end()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds FOLDER\n");
        return 2;
    }
    gFolder = argv[1];
    fuzzResourceManager();
    writeObjectSeeds();
    put("config", "default.cfg", configFile());
    writeArchiveSeeds();
    writeCameraSeeds();
    writeModelSeeds();
    writeShapeSeeds();
    writeSaveSeeds();
    writePhysicsPackSeeds();
    writeFacialSeeds();
    writeGridEnvSeeds();
    writeMessageSeeds();
    const char* const names[] = {"sub\\blob",      "default",  "nested",
                                 "..\\..\\escape", "a/b\\c.d", "UPPER\\Case"};
    for (size_t i = 0; i < std::size(names); ++i)
        put("resource_name", ("name-" + std::to_string(i)).c_str(), std::string(1, char(i & 1)) + names[i]);
    return 0;
}
