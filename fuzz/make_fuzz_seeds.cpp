// Writes the seed inputs of every fuzz target with the project's own writers: ./make_fuzz_seeds FOLDER
// fills FOLDER/<target>/.
#include "../tests/engine/framework/CfgBuilder.h"
#include "ColladaTestSupport.h"
#include "ConstantTableBuilder.h"
#include "EffectFileBuilder.h"
#include "FacialBuilder.h"
#include "FuzzDocument.h"
#include "FuzzLayout.h"
#include "FuzzNet.h"
#include "FuzzNetSession.h"
#include "FuzzResources.h"
#include "FuzzSave.h"
#include "FuzzStageData.h"
#include "FwLive.h"
#include "GamePacketBuilder.h"
#include "GridEnvBuilder.h"
#include "LayoutTestSupport.h"
#include "ModelBuilder.h"
#include "MontageBuilder.h"
#include "MotionBuilder.h"
#include "NetMessageBuilder.h"
#include "PathTestSupport.h"
#include "SbcBuilder.h"
#include "SetDataBuilder.h"
#include "ShaderPackageDx9Fixture.h"
#include "ShapeBuilder.h"
#include "SoundBuilder.h"
#include "SoundFile.h"
#include "StagePack.h"
#include "ZeMemoryStream.h"
#include "ZeSerializer.h"
#include "cMessageWriter.h"
#include "cNetGameMessage.h"
#include "cNetMessageScript.h"
#include "cSaveFile.h"
#include "cShaderLog.h"
#include "cShaderPackageWriter.h"
#include "cSprAnmWriter.h"
#include "cTextureWriter.h"
#include "cThinkProgram.h"
#include "rArchive.h"
#include "rArchiveWriter.h"
#include "rCameraList.h"
#include "rCameraListXml.h"
#include "rCameraXml.h"
#include "rChain.h"
#include "rClothXml.h"
#include "rCollada.h"
#include "rConfig.h"
#include "rHit.h"
#include "rNulls.h"
#include "rObjAdj.h"
#include "rSchedulerWriter.h"
#include "rSoundCurveSet.h"
#include "rSoundCurveXml.h"
#include "rSoundDirectionalCurveXml.h"
#include "rSoundDirectionalSet.h"
#include "rSoundPackage.h"
#include "rSoundRandom.h"
#include "rSoundRequest.h"
#include "rSoundSourceADPCM.h"
#include "rSoundSourceOggVorbis.h"
#include "rSoundSpeakerSetXml.h"
#include "rSoundStreamRequest.h"
#include "rTexture.h"
#include "sPathFind.h"
#include "sResource.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <list>
#include <string>

namespace {

// Builds sample inputs in memory and writes them to disk, one folder for each target. main sets
// the output folder and makes the resource manager first, then calls the writers in turn; they
// build bytes with the description and writer classes and pass them to put, which alone touches
// the output folder. Targets that accept several forms of a file read a leading byte to choose
// one, so the helpers put that byte in front, and it has to agree with the reading side. Builders
// that return a resource hand its creating reference to the caller, who releases it after the last
// save. Loaded sound sources also lean on a global list that keeps their bytes alive.
std::filesystem::path gFolder;

// The string is written by its length, so zero bytes inside a seed survive, and binary mode keeps
// line-feed bytes from being translated. An existing file of the same name is replaced, so two
// seeds of one target need different names.
void put(const char* target, const char* name, const std::string& bytes) {
    const std::filesystem::path folder = gFolder / target;
    std::filesystem::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary) << bytes;
}

// The length is the stream's write position, not a stored size. The stream must therefore still
// stand at its end: after a seek back the string would be cut short. The bytes are copied, so the
// stream may go out of scope afterwards.
std::string bytesOf(ZeMemoryStream& stream) {
    return std::string(reinterpret_cast<const char*>(stream.getBuffer()), stream.tell());
}

/// The seed `name` of `target`: form byte 0, then `resource`'s native file.
template <class T>
void putNative(const char* target, const char* name, T& resource) {
    ZeMemoryStream native;
    resource.saveNative(native);
    // The count-and-character constructor is needed here: a "\0" literal turned into a string
    // would stop at its zero and give no form byte at all.
    put(target, name, std::string(1, '\0') + bytesOf(native));
}

/// The seed `name` of `target`: form byte `form`, then `resource`'s document.
template <class T>
void putDocument(const char* target, const char* name, char form, T& resource) {
    // The form byte comes from the caller because some targets know more than one document class:
    // the curve set targets take 1 for the set's document and 2 for a single curve's.
    ZeMemoryStream document;
    resource.save(document);
    put(target, name, std::string(1, form) + bytesOf(document));
}

/// A small graph: a root with every value set, a child, a shared reference and a cycle back to the root.
FuzzDocument* makeGraph() {
    auto* root = new FuzzDocument;
    root->mFlag = true;
    root->mInt = -5;
    root->mWord = 0xCAFE;
    root->mFloat = 1.5f;
    // The value needs more than 32 bits, so a writer or reader that narrows it loses the leading
    // 1.
    root->mLong = 0x123456789ull;
    // Holds a control character and the characters XML has to escape. The hex escape ends at '<',
    // which is no hex digit; a letter from a to f in that place would be swallowed into the
    // character code.
    root->mText.assign("text\x1f<&>\"");
    root->mVector = ZeVector3(1, 2, 3);
    root->mValues[2] = 7;
    auto* child = new FuzzDocument;
    child->mInt = 9;
    child->mpNext = root;
    root->mpNext = child;
    root->mpOther = child;
    // The child is now reachable by three ways, mpNext, mpOther and mChildren, while its own
    // mpNext leads back to the root. Deleting object by object would meet the same one again,
    // which is why the graph is given to freeGraph as a whole.
    root->mChildren.add(child);
    return root;
}

void writeObjectSeeds() {
    // One graph serves both XML selections and the binary form, so the three seeds describe the
    // same objects. It is freed only after the last of the saves.
    FuzzDocument* graph = makeGraph();
    for (const u32 kind : {u32(ZeSerializer::KindDefault), u32(ZeSerializer::KindConfig)}) {
        ZeMemoryStream xml;
        ZeSerializer().saveXml(xml, "Fuzz", graph, kind);
        // The kind itself is the first byte; the XML object target looks at its low bit to choose
        // between the config and the default selection. The file name and the test below take the
        // default kind to be 0.
        put("xml_object", kind ? "config.xml" : "default.xml", std::string(1, char(kind)) + bytesOf(xml));
        // The tokenizer's target reads its input from the first byte, so this copy goes out
        // without a kind byte.
        if (!kind)
            put("xml_parser", "document.xml", bytesOf(xml));
    }
    ZeMemoryStream binary;
    ZeSerializer().saveBinary(binary, 1, graph);
    put("binary_object", "graph.bin", bytesOf(binary));
    FuzzDocument::freeGraph(graph, true);
    // Covers the five named entities, then character 31 written in decimal, in hex and in the form
    // "&#0x1f;", which is not standard XML. An empty element and plain text follow, so the
    // tokenizer also meets a self-closing tag and a text run.
    put("xml_parser", "entities.xml",
        "<?xml version=\"1.0\"?><a b=\"&amp;&lt;&gt;&quot;&apos;&#31;&#x1f;&#0x1f;\"><c/>text</a>");
}

std::string configFile() {
    // The bytes are used twice: as the config target's own seed and as the config entry inside the
    // archive seed.
    return buildConfig({
        {"GRAPHICS", {"", "GeForce", "Radeon"}, {{"ShadowQuality", "2", "3", "1"}, {"Fur", "ON", "", "OFF"}}},
        {"CPU", {"", "Quad"}, {{"JobThread", "2", "4"}}},
    });
}

// An archive of a blob, a config and a nested archive, written once with its entries and once with its
// keys.
void writeArchiveSeeds() {
    // The same writer object produces both seeds, so the entry form and the key form are made from
    // identical content.
    rArchiveWriter writer;
    const std::string blob = "blob bytes that compress: aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
    writer.add(&rFuzzBlob::sClassRecord, "sub\\blob", blob.data(), u32(blob.size()));
    const std::string config = configFile();
    writer.add(&rConfig::sClassRecord, "default", config.data(), u32(config.size()));
    // The inner archive has to be written out completely before it can be added, because the outer
    // writer takes it as plain bytes with a length. Its entry carries the archive class, so a
    // loader meets an archive within an archive.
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
    // The four arrays are sized before the loop, as the setters address them by frame number. With
    // two frames the positions are (0, 200, -700) and (1, 200, -700) and the fields of view 40 and
    // 41; with zero frames the loop does not run and the track stays empty. The caller owns the
    // returned reference.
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
    // Slot 3 gets a camera of two frames and slot 10 one without frames, so the list holds gaps as
    // well as an empty track.
    for (const u32 slot : {3u, 10u}) {
        rCameraXml* camera = makeCamera(slot == 3 ? 2 : 0);
        list.mCameraList[slot].setCamera(camera);
        // Gives up the creating reference. From here the slot's own hold has to keep the camera
        // alive for the rebuild and the save.
        camera->release();
    }
    // Has to run after the slots are filled and before the list is saved.
    list.rebuild();
    putNative("camera_list", "list.lcm", list);
    rCameraXml* camera = makeCamera(3);
    // Leaves one field of view against three positions, targets and rotations, so the document has
    // arrays of different lengths.
    camera->resizeFov(1);
    ZeMemoryStream document;
    camera->save(document);
    camera->release();
    // Form byte 1 announces the document of a single camera track, where list.lcm has 0 and the
    // native list.
    put("camera_list", "track.xml", std::string(1, '\1') + bytesOf(document));
}

/// Small models of both versions with every section, and a null-point file.
void writeModelSeeds() {
    // One description is filled once and built twice, the second time after a change of version.
    ModelDesc d;
    for (u8 j = 0; j < 2; ++j) {
        d.mJoints.push_back({j, u8(j ? 0 : 0xFF), j, 0, 1.0f, 2.0f, {0.0f, f32(j), 0.0f}});
        d.mLocal.push_back(ZeMatrix::identity());
        d.mInverse.push_back(ZeMatrix::identity());
        // Map slots 0 and 3 get joints 0 and 1. Slot 3 leading to joint 1 means that number and
        // index differ, so reading the number as an index gives another result than going through
        // the map.
        d.mJointMap[j * 3] = j;
    }
    d.mPalettes.push_back({2, {0, 1}});
    d.mPartLods.push_back({1, {}, {0.0f, 1.0f, 0.0f}, 0});
    d.mTextures = {"tex\\base"};
    d.mMaterials.push_back(modelMaterial(0x1234, 1u << 22 | 2u << 10, 3, {1, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    d.mPrimitives.push_back(modelPrimitive(1, 0, 0, 4, 0, 1, 1));
    d.mPrimitives.push_back(modelPrimitive(2, 0, 4, 4, 2, 3));
    // The second primitive starts 8 bytes into the second vertex buffer, so the two primitives do
    // not share one offset there.
    d.mPrimitives[1].mVertexOffset[1] = 8;
    d.mBounds.resize(1);
    d.mBounds[0].mSphere[3] = 1.0f;
    // The indices below run from 0 to 3, so each buffer holds four vertices: 4 * 32 = 128 bytes in
    // the first and 4 * 8 = 32 in the second. Raising an index or a stride means enlarging these
    // as well.
    d.mVertex[0].assign(4 * 32, 0x3C);
    d.mVertex[1].assign(4 * 8, 0x11);
    d.mIndices = {0, 1, 2, 3, 3, 2, 1, 0};
    // Puts 4 spare bytes at the second vertex section, so a reader has to follow the stored
    // offsets and cannot assume that sections touch.
    d.mGap[ModelDesc::SecVertex1] = 4;
    put("model", "v153.mod", buildModel(d));
    // The description is changed in place, so the build for the newer version has to come before
    // this line.
    d.mVersion = cModelData::kVersionOld;
    d.mPrimitives[0].mFlags = 0x60;
    put("model", "v152.mod", buildModel(d));

    // Room for the header and two records; the record bytes keep the value 5, and only the header
    // is overwritten next.
    std::string nulls(rNulls::kHeaderSize + 2 * rNulls::kRecordSize, '\x05');
    // Copied by length because the header contains zero bytes, at which a C string assignment
    // would stop.
    std::memcpy(nulls.data(), "NLS\0\x04\x00\x02\x00\x01\x00\x00\x00", rNulls::kHeaderSize);
    put("nulls", "two.nls", nulls);

    MontageDesc montage;
    // Three rules, two of which begin with the same number 3; their last words have two bits set,
    // every bit and none.
    montage.mRules = {{3, 1, 0x0000000A}, {4, 2, 0xFFFFFFFF}, {3, 0, 0}};
    montage.mEntries = {montageEntry(0.5f, {1, 35}), montageEntry(2.0f, {3, 0})};
    put("model_montage", "two.mtg", buildMontage(montage));
}

/// A shape of two targets with float and byte keys, and weights with a curve of each interpolation kind.
void writeShapeSeeds() {
    // The first target gets two keys of 16 floats, the second a single key of three bytes, so the
    // two key encodings sit side by side in one file.
    ShapeDesc shape;
    shape.addTarget(3, 2, 2, 2, 0);
    shape.addTarget(511, 3, 1, 1, 2);
    shape.addKey(0, 2, floatTexels(std::vector<f32>(16, 0.5f)));
    shape.addKey(0, 2, floatTexels(std::vector<f32>(16, -1.0f)));
    shape.addKey(1, 61, {1, 2, 3});
    put("shape", "two.shp", buildShape(shape));
    // The same in the Direct3D 9 program's formats (A32B32G32R32F and L8), which its device tests load.
    for (ShapeDesc::Key& key : shape.mKeys)
        key.mRecord.mFormat = key.mRecord.mFormat == 2 ? 116 : 50;
    // The loop above changed the format numbers in the same description: 2 became 116, any other
    // became 50. This build must therefore follow the first one; the key contents are unchanged.
    put("shape", "two_dx9.shp", buildShape(shape));

    WeightDesc weight;
    weight.mFrameNum = 20;
    weight.mFirstId = 2;
    weight.mLastId = 7;
    // One entry for each id from mFirstId to mLastId, 7 - 2 + 1 = 6 in all. Id 2 leads to curve 0,
    // id 6 has -1 and so no curve, and id 7 leads to curve 4, the last of the five added below.
    // Changing the id range or the number of curves means changing this list too.
    weight.mIds = {0, 1, 2, 3, -1, 4};
    // Each kind gets its own curve with keys at frames 0 and 10. The file has 20 frames, so frames
    // behind the last key are covered as well.
    for (u32 kind = 0; kind < 5; ++kind)
        weight.addCurve(0.5f).mKeys = {WeightDesc::key(0, kind, 1.0f), WeightDesc::key(10, kind, 2.0f)};
    put("shape_weight", "kinds.shw", buildWeight(weight));
}

/// A save block of the shared user, as the storage system builds it: the format word, the checksum, the
/// owner, the name and the game data; and the part of the file behind the header, its protected form.
void writeSaveSeeds() {
    // Starts as zeros, so fields that are not set below and the rest of the name stay zero.
    std::string block(cSaveFile::kBlockSize, '\0');
    u8* bytes = reinterpret_cast<u8*>(block.data());
    const u32 format = cSaveFile::kFormat | cSaveFile::kNoOnlineAccount;
    // The words are copied bytewise, which needs no alignment of the character buffer.
    std::memcpy(bytes, &format, sizeof(format));
    std::memcpy(bytes + cSaveFile::kOwnerOffset, &kFuzzSaveOwner, sizeof(kFuzzSaveOwner));
    std::memcpy(bytes + cSaveFile::kNameOffset, "Player", 6);
    // Fills the game data with a pattern that changes from byte to byte; the product wraps at 256,
    // so offset 40 gives 280 - 256 = 24.
    for (u32 at = cSaveFile::kGameOffset; at < cSaveFile::kBlockSize; ++at)
        bytes[at] = u8(at * 7);
    // Computed when the format, owner, name and game data are in place. A field changed after this
    // line would leave the stored sum wrong for the block.
    const u32 sum = cSaveFile::checksum(bytes);
    std::memcpy(bytes + cSaveFile::kChecksumOffset, &sum, sizeof(sum));
    // Form byte 1 marks the plain block, 0 the protected bytes written below.
    put("save_file", "block.bin", std::string(1, '\1') + block);

    const intptr_t context = fuzzSaveContext();
    u32 size = 0;
    // Called without an output buffer to learn the size; the second call gets a string of that
    // size and the same context, and does the work. Its result is below zero on failure, and then
    // no protected seed is written.
    fwLiveProtect(bytes, cSaveFile::kBlockSize, nullptr, size, context);
    std::string sealed(size, '\0');
    if (fwLiveProtect(bytes, cSaveFile::kBlockSize, sealed.data(), size, context) >= 0)
        put("save_file", "protected.bin", std::string(1, '\0') + sealed);
}

/// Stage physics packs of every shape type, with and without world settings.
void writePhysicsPackSeeds() {
    const StagePack stage;
    put("physics_pack", "stage.hkx", std::string(stage.mImage.begin(), stage.mImage.end()));
    // Passing false builds the pack without the world settings.
    const StagePack bare(false);
    put("physics_pack", "bare.hkx", std::string(bare.mImage.begin(), bare.mImage.end()));
}

/// Sequence files: a header, the line-offset table, the byte code.
void writeSoundSequenceSeeds() {
    // Lays out a sequence file: three header words with the line count in the middle, one offset
    // word for each line, then the code of the lines back to back.
    auto image = [](const std::vector<std::vector<u8>>& lines) {
        std::string out;
        putU32(out, 0);
        putU32(out, u32(lines.size()));
        putU32(out, 0);
        // Offsets count from the start of the byte code, not of the file. In lines.seq the first
        // line has 13 bytes, so the table holds 0 and 13; behind a header of 12 bytes and a table
        // of 8 the lines begin at file positions 20 and 33.
        u32 offset = 0;
        for (const auto& line : lines) {
            putU32(out, offset);
            offset += u32(line.size());
        }
        for (const auto& line : lines)
            out.append(line.begin(), line.end());
        return out;
    };
    put("sound_sequence", "loop.seq", image({{0xC6, 0xC1, 5, 0xC2, 0xC5, 30, 0xC7}}));
    put("sound_sequence", "lines.seq",
        image(
            {{0xC4, 1, 0xC3, 2, 0xC1, 3, 0xC2, 0xC5, 2, 0xC1, 4, 0xC2, 0xC8}, {0xC6, 0xC5, 7, 0xC2, 0xC7}}));
}

/// Layered-sound envelopes (header, 16 layers, base number) and curves (header, 8 points).
void writeSoundLayerSeeds() {
    std::string envelope;
    putU32(envelope, 0);
    // Each of the 16 layers has 16 words, so with the first and the last word the file has 4 + 16
    // * 16 * 4 + 4 = 1032 bytes. Layers 0 to 3 hold the values times 1 to 4, so the third value,
    // 40, becomes 160 in layer 3; the other layers are zero.
    for (u32 layer = 0; layer < 16; ++layer) {
        for (u32 value : {10u, 20u, 40u, 40u, 0u, 100u, 50u, 80u, 0u, 12u, 0xFFFEu, 5u, 0u, 50u, 25u, 0u})
            putU32(envelope, layer < 4 ? value * (layer + 1) : 0);
    }
    putU32(envelope, 10);
    put("sound_layer", "envelope.wed", envelope);
    std::string curve;
    putU32(curve, 0);
    // Eight words, one for each point. The second and third share their low half, 0x14, and the
    // last five are equal, so distinct points and repeated ones are both present.
    for (u32 point : {0x0064000Au, 0x012C0014u, 0x01F40014u, 0x00650028u, 0x00650028u, 0x00650028u,
                      0x00650028u, 0x00650028u})
        putU32(curve, point);
    put("sound_layer", "curve.rrd", curve);
}

void writeFacialSeeds() {
    using A = FacialAnimationDesc;
    A animation;
    animation.mEyeJointNum[0] = 1;
    // One track for each interpolation kind from 0 to 4, with keys at frames 0, 10 and 20.
    for (u32 kind = 0; kind < 5; ++kind)
        animation.addTrack(0.5f, {A::key(0, kind, 1.0f), A::key(10, kind, 2.0f), A::key(20, kind, 0.0f)});
    // A track without keys, which has to be handled apart from the five keyed ones.
    animation.addTrack(0.25f);
    put("facial_animation", "kinds.fca", buildFacialAnimation(animation));

    FacialPatternDesc pattern;
    // The value lists have different widths: eight numbers for the rotation entry, six for the
    // translation and three for the scale.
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
    // The callback gives the value for a number m and a place in the volume. The first volume
    // varies with x and y; the second ignores the place and is constant for each m.
    grid.addVolume({-2, 0, 0}, 2, 3, 1, [](u32 m, const ZeVector3& l) { return f32(m) + l.x - l.y; });
    grid.addVolume({0, 0, 0}, 1, 1, 1, [](u32 m, const ZeVector3&) { return f32(m); }).mExtent[3] = 5.0f;
    // Cell 0 starts at list entry 0 and meets volumes 0 and 1 before 0xFFFFFFFF. Cell 1 starts at
    // entry 3, which is 0xFFFFFFFF at once, and cell 2 holds 0xFFFFFFFF in place of a start. There
    // are three cells because the grid is three wide.
    grid.mList = {0, 1, 0xFFFFFFFF, 0xFFFFFFFF};
    grid.mCells = {0, 3, 0xFFFFFFFF};
    put("grid_env_light", "three.lge", buildGridEnv(grid));
}

/// The number of the form with that extension in FuzzLayout.h.
std::string layoutForm(const char* extension) {
    // The position in the form table is the number, so the byte follows by itself when forms are
    // added or moved. An extension that is not in the table gives an empty string, which means no
    // form byte.
    for (u32 i = 0; i < kFuzzLayoutFormNum; ++i) {
        if (std::strcmp(kFuzzLayoutForms[i].mpExtension, extension) == 0)
            return std::string(1, char(i));
    }
    return {};
}

/// A table of one record with every field set, as its twin writes it in both forms.
template <class Twin>
void putLayout() {
    Twin table;
    fillTable(table, 1);
    ZeMemoryStream document;
    table.save(document);
    put("layout", table.getExtension(), layoutForm(table.getExtension()) + bytesOf(document));
    ZeMemoryStream native;
    // A class whose saveNative returns false gets the document seed alone.
    if (table.saveNative(native)) {
        // The twin's extension ends in the four characters ".xml"; cutting them off leaves the
        // native extension, which is both the seed's name and the key for its form byte.
        const std::string extension =
            std::string(table.getExtension()).substr(0, std::strlen(table.getExtension()) - 4);
        put("layout", extension.c_str(), layoutForm(extension.c_str()) + bytesOf(native));
    }
}

// A table of each layout class in both forms, and the vehicle data, each tire filled with a value of its
// own, as a document.
void writeLayoutSeeds() {
    // Each seed is named after the class's extension, so these tables do not overwrite one
    // another.
    putLayout<rAreaHitLayoutXml>();
    putLayout<rAreaSetLayoutXml>();
    putLayout<rCharaParamLayoutXml>();
    putLayout<rHitParamLayoutXml>();
    putLayout<rShellHitParamLayoutXml>();
    putLayout<rWeaponParamLayoutXml>();
    putLayout<rSceneBoxLayoutXml>();
    putLayout<rHavokConstraintLayoutXml>();
    putLayout<rHavokLinkCollisionLayoutXml>();
    putLayout<rHavokVertexLayout>();
    putLayout<rSoundSegXml>();
    rHavokVehicleData vehicle;
    // The vehicle is filled from 1 and tire i from 2 + i, so tires that were swapped or read twice
    // would show different values.
    fillEveryField(vehicle, 1);
    for (u32 i = 0; i < rHavokVehicleData::kTireNum; ++i)
        fillEveryField(*vehicle.mpTireWk[i], 2 + i);
    ZeMemoryStream document;
    vehicle.save(document);
    put("layout", "hvd.xml", layoutForm("hvd.xml") + bytesOf(document));
}

/// A tree of a node of every type and shape with every field set and a default node, as its twin writes
/// it in both forms; `form` is the tree target's number of the binary class (the twin's is 2 more).
template <class Twin>
void putTree(char form, const char* name) {
    Twin tree;
    // Nodes 0 to 3 are filled below and node 4 keeps its defaults.
    tree.resizeNodes(5);
    for (u32 i = 0; i < 4; ++i) {
        auto* node = static_cast<typename Twin::Node*>(tree.getNode(i));
        // Has to come before the shape and type are set, since filling every field writes those
        // two as well.
        fillEveryField(*node, i + 1);
        node->mShape = s8(i);
        // Shapes run 0, 1, 2, 3 while types run 0, 1, 2, 0, which covers four shapes and three
        // types in four nodes.
        node->mType = s8(i % 3);
    }
    ZeMemoryStream document;
    tree.save(document);
    put("tree_data", (std::string(name) + ".xml").c_str(),
        std::string(1, char(form + 2)) + bytesOf(document));
    ZeMemoryStream native;
    tree.saveNative(native);
    put("tree_data", name, std::string(1, form) + bytesOf(native));
}

void writeTreeSeeds() {
    // The tree target takes its first byte modulo 4: 0 and 1 choose the binary hit and
    // object-adjust classes, 2 and 3 their XML twins. So hit data is written under 0 and 2,
    // object-adjust data under 1 and 3.
    putTree<rHitXml>(0, "hit");
    putTree<rObjAdjXml>(1, "oba");
}

/// A stage data file as its writer wrote it, under the number of its class.
void putStageData(const char* extension, const std::string& bytes) {
    // The seed is named by its extension, so a second file of one class would replace the first.
    // Further seeds of a class call put directly with a name of their own, as "route-grid" does.
    put("stage_data", extension, fuzzStageDataForm(extension) + bytes);
}

/// Both forms of a source object: its document and its conversion.
void putStageDataForms(cResource& source, const char* native) {
    // The document goes under the source's own extension and the converted file under the name
    // passed in; when the conversion returns false, only the document is written.
    ZeMemoryStream document;
    source.save(document);
    putStageData(source.getExtension(), bytesOf(document));
    ZeMemoryStream converted;
    if (source.saveNative(converted))
        putStageData(native, bytesOf(converted));
}

void writeStageDataSeeds() {
    rRouteNodeXml route;
    route.create();
    route.mRouteHead.mReserved[0] = 5;
    route.resizeNodes(3);
    // Three nodes in a ring, each linked to both others: 10 to the next one and 20 to the one
    // after. From node 0 to node 2 the direct link costs 20 and the way over node 1 costs 10 + 10,
    // so the search meets a tie.
    for (u32 i = 0; i < 3; ++i) {
        nodeData& node = *route.getNode(i);
        node.mMyId = u16(i);
        node.mHitFlag = 2;
        node.mLinkNum = 2;
        node.mNodeLink[0].mLinkId = u16((i + 1) % 3);
        node.mNodeLink[0].mFCost = 10.0f;
        node.mNodeLink[1].mLinkId = u16((i + 2) % 3);
        node.mNodeLink[1].mFCost = 20.0f;
        node.mMaxPos = ZeVector3(100.0f, 50.0f, 100.0f);
    }
    putStageDataForms(route, "route");

    rLinkDataXml links;
    links.resizeLinks(6);
    // Stores -1, 0, 1, 2, 3, 4, where -1 stands for no next node. Six is no square number: the
    // stage target takes the whole part of its root plus 1, here 3, and asks for 3 * 3 = 9 pairs,
    // so some lookups go past the stored links.
    for (u32 i = 0; i < 6; ++i)
        links.setLink(i, s16(i) - 1);
    putStageDataForms(links, "linkdata");

    // A 4 x 4 grid, with a node off the graph, and the route table of its next hops.
    rRouteNodeXml grid;
    grid.create();
    makeGridRoute(grid, 4, 4);
    // Changed before the route is saved and before the path mesh is built, so the route file and
    // the table made from it agree about node 5.
    grid.getNode(5)->mHitFlag = 1;
    ZeMemoryStream gridRoute;
    if (grid.saveNative(gridRoute))
        put("stage_data", "route-grid", fuzzStageDataForm("route") + bytesOf(gridRoute));
    sPathFind pathFind;
    rLinkDataXml gridTable;
    // Each step needs the one before it, and the chain stops at the first that fails; then no
    // table seed is written. The mesh comes from the same grid as the route seed.
    if (pathFind.setPathMeshNum(1) && pathFind.buildPathMesh(&grid) &&
        makeRouteTable(*pathFind.getPathMesh(0), gridTable)) {
        ZeMemoryStream table;
        if (gridTable.saveNative(table))
            put("stage_data", "linkdata-grid", fuzzStageDataForm("linkdata") + bytesOf(table));
    }

    // An object set of one human in group 3 and one class id.
    std::vector<u32> words(128);
    // The first 128 words are a directory: word g holds the index at which the record of group g
    // starts. A record is the group, twice the group and a member count, followed by the members.
    for (u32 g = 0; g < 128; ++g) {
        // Taken before the record is appended, while the size is still the record's start. Groups
        // 0 to 3 start at 128, 131, 134 and 137; group 3 has one member more, so group 4 starts at
        // 141 and not at 140.
        words[g] = u32(words.size());
        words.insert(words.end(), {g, g * 2, g == 3 ? 1u : 0u});
        if (g == 3)
            words.push_back(0);
    }
    // The size is 128 + 128 * 3 + 1 = 513 already. Fixing it here ties the class id appended next
    // to index 513, the number placed in the upper half of the header's fifth word.
    words.resize(513);
    words.push_back(0x01020300);
    // A block of 48 bytes and one human record, all zero at first. The header words fill 24 bytes
    // and the record's first two numbers are set, the second being group 3, the group whose list
    // has the one member.
    std::string objSet(48 + sizeof(rObjSet::HmRecord), '\0');
    const u32 objSetHead[6] = {rObjSet::kMagic, rObjSet::kVersion, 1, 0, 513u << 16, 1};
    std::memcpy(objSet.data(), objSetHead, sizeof(objSetHead));
    const s32 human[2] = {0, 3};
    std::memcpy(objSet.data() + 48, human, sizeof(human));
    const std::string groups(reinterpret_cast<const char*>(words.data()), words.size() * 4);
    putStageData("osf", objSet + groups);
    // The same file for the view's target, which gets it without the class byte.
    put("obj_set_view", "osf", objSet + groups);
    // Set 3 claims a billion members and set 4 starts past the table.
    std::vector<u32> badWords = words;
    // badWords[3] is 137, so the word changed is 139, the member count of group 3. The change is
    // made in a copy because the good table was already written from words.
    badWords[badWords[3] + 2] = 1000000000;
    badWords[4] = 0x7FFFFFFF;
    put("obj_set_view", "osf-bad-sets",
        objSet + std::string(reinterpret_cast<const char*>(badWords.data()), badWords.size() * 4));

    // A source set of a human riding a mech in group 3 and a creature in group 5; the slots it does not
    // name stay empty.
    putStageData("osf.xml", R"xml(<?xml version="1.0" encoding="utf-8"?>
<class name="ObjSet" type="rObjSetXml" id="0">
	<array name="mHmSetData" type="class" count="2">
		<class type="cHmSetData" id="1"><s32 name="id" value="-1"/></class>
		<class type="cHmSetData" id="2">
			<s32 name="id" value="0"/>
			<s32 name="groupNo" value="3"/>
			<class name="mUcharParam" type="cUcharcterCreateParam" id="3">
				<bool name="mIsEnable" value="true"/>
				<u8 name="mGroup" value="1"/>
				<u8 name="mId(HEX)" value="2"/>
			</class>
			<class name="mRightArm" type="cUcharcterCreateParam" id="4">
				<bool name="mIsEnable" value="true"/>
				<u8 name="mGroup" value="4"/>
			</class>
			<u32 name="mUserData[15]" value="5"/>
		</class>
	</array>
	<array name="mRgSetData" type="class" count="1">
		<class type="cRgSetData" id="5">
			<s32 name="id" value="1"/>
			<s32 name="groupNo" value="3"/>
			<class name="mUctrlParam" type="cUcontrolCreateParam" id="6">
				<bool name="mIsEnable" value="true"/>
				<u8 name="mId" value="8"/>
				<u8 name="thinkGroup" value="2"/>
			</class>
			<vector3 name="mPosition" x="100.0" y="0.0" z="-50.0"/>
			<s32 name="mRiderParam" value="1"/>
		</class>
	</array>
	<array name="mGhSetData" type="class" count="1">
		<class type="cGhSetData" id="7">
			<s32 name="id" value="2"/>
			<s32 name="groupNo" value="5"/>
			<vector3 name="mAngle" x="0.0" y="90.0" z="0.0"/>
		</class>
	</array>
	<array name="mControlData" type="class" count="4">
		<class type="cControlData" id="8"/>
		<class type="cControlData" id="9"/>
		<class type="cControlData" id="10"/>
		<class type="cControlData" id="11"><u32 name="mNumber" value="2"/><u32 name="mInterval" value="30"/></class>
	</array>
</class>
)xml");

    rScrList scrList;
    scrList.create();
    // The entries exist once create has run; the others in the table keep their defaults.
    auto* scrEntry = static_cast<rScrList::ScrListTable*>(scrList.mScrListTable.get(3));
    scrEntry->mType = 1;
    scrEntry->mListName = ZeText("scene\\model");
    scrEntry->mPara2 = -5;
    ZeMemoryStream scrListFile;
    scrList.save(scrListFile);
    putStageData("rsl", bytesOf(scrListFile));

    rScrEditData edit;
    // Entry 0 stays as it was made and entry 1 gets a radius and a parts flag, so a default and a
    // changed entry stand together.
    edit.resizeInfo(2);
    edit.getInfo(1)->mRadius = 300.0f;
    edit.getInfo(1)->mPartsDisp[4] = 0x0F;
    ZeMemoryStream editDocument;
    edit.save(editDocument);
    putStageData("rse.xml", bytesOf(editDocument));

    rReverbXml reverb;
    reverb.resizePresets(2);
    reverb.getPreset(0)->mReverbData.mReverbTime = 1.5f;
    reverb.getPreset(1)->mReverbData.mDiffusion = 3;
    reverb.getPreset(1)->mReverbData.mSurroundOutputSwitch = 1;
    putStageDataForms(reverb, "rev_win");

    rSprLayoutXml sprites;
    // Item 0 is set by name, place and scale, item 1 by number, attribute flags and colour.
    sprites.resizeItems(2);
    sprites.mSprMapHead.mSprListId = 1;
    sprites.getItem(0)->mSprStr = ZeText("title");
    sprites.getItem(0)->mPosHDTV = {640, 360};
    sprites.getItem(0)->mScaleHDTV = {128, 32};
    sprites.getItem(1)->mSprId = 4;
    sprites.getItem(1)->mAttrFlag = 0xC000;
    sprites.getItem(1)->mColor = 0x80FF0000u;
    putStageDataForms(sprites, "sprmap");
    // The length 19 is given because the data has zero bytes: 8 bytes of header and the 11
    // characters behind it.
    putStageData("anm", std::string("ANM\0\x02\x00\x00\x00sprite data", 19));

    // Four zero bytes and then a pattern of i * 13 that wraps in a byte, so i = 20 gives 260 - 256
    // = 4.
    std::string sound(4 + rSoundWed::kDataSize, '\0');
    for (size_t i = 4; i < sound.size(); ++i)
        sound[i] = char(i * 13);
    putStageData("wed", sound);
    // Reuses the front of the same image, cut to the four leading bytes and this class's data
    // size.
    putStageData("rrd", sound.substr(0, 4 + rSoundRrd::kDataSize));
    // The layout of the sequence files above: three header words with the line count 3 in the
    // middle, then the offsets 0, 2 and 4. They split the six code bytes into three lines of two.
    const u32 seqHeader[6] = {0, 3, 0, 0, 2, 4};
    putStageData("seq", std::string(reinterpret_cast<const char*>(seqHeader), sizeof(seqHeader)) +
                            std::string("\xC5\x09\xC1\x05\xC2\xC8", 6));
}

// A set of three messages of glyphs and controls with and without arguments, and a set whose header
// counts nine messages while its one message lacks its end code.
void writeMessageSeeds() {
    // Glyphs and controls are mixed so that arguments are present in some places and absent in
    // others; a reader that takes the wrong number of arguments loses its place in the words that
    // follow.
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
    // The end code is left out and the count is raised to 9 over a single message, so a reader can
    // trust neither the header's count nor the end code to stop it.
    open.setOpenEnd(true);
    open.setMessageCount(9);
    const std::vector<u8> unfinished = open.bytes();
    put("message", "open.msg", std::string(unfinished.begin(), unfinished.end()));
}

/// A motion with a track of every key encoding, and a list of a motion, an empty slot and a motion that
/// shares the first one's tracks.
void writeMotionSeeds() {
    using namespace motion_file;
    // The first numbers of the tracks run from 2 to 7 behind a track that keeps its defaults apart
    // from the keys. The same tracks are used again in the list below.
    std::vector<TrackDesc> tracks(7);
    tracks[0].mKeys = samples({{0, 0, 0}, {1, 2, 3}, {2, 4, 6}});
    tracks[1] = {2, 1, 2, 1, 1.0f, samples({{5, 5, 5}})};
    tracks[2] = {3, 0, 2, 2, 1.0f, samples({{0.1f, 0, 0}, {0, 0.2f, 0}, {0, 0, 0.3f}})};
    tracks[3] = {4, 3, 2, 0, 1.0f, samples({{0, 0.5f, 0}})};
    tracks[4] = {
        5,
        4,
        2,
        0,
        1.0f,
        hermiteKey({0, 0, 0}, 4, {1, kAbsent, 2, kAbsent, 3, kAbsent}) + hermiteKey({4, 4, 4}, 0, kNoTangents)};
    // The keys are packed into 64-bit words here and into 32-bit words in the next track, so each
    // list has to be built with its own word type.
    tracks[5] = {6, 0,    2,
                 3, 1.0f, words<u64>({packedKey(100, 200, 3000, 5, 3), packedKey(900, 50, 70000, 2, 0)})};
    tracks[6] = {7, 0, 2, 4, 0.5f, words<u32>({packed32(10, 20, 300, 1), packed32(40, 50, 600, 6)})};
    MotDesc motion;
    motion.mFrameNum = 6;
    motion.mLoopFrame = 2;
    motion.mTracks = tracks;
    put("motion", "kinds.mot", buildMot(motion));

    std::vector<EntryDesc> entries(3);
    // Takes a sampled, a tangent and a packed track, three different key encodings for one entry.
    entries[0].mTracks = {tracks[0], tracks[4], tracks[5]};
    entries[0].mSequence[0].mEntries = {{1, 10}, {2, 20}};
    entries[0].mSequence[1].mParam[3] = 7;
    entries[1].mIsPresent = false;
    // Entry 2 names entry 0 as the owner of its tracks and has none itself, while its sequence is
    // its own. The empty entry 1 between them means that entry numbers and stored motions do not
    // run in step.
    entries[2].mShareTracksOf = 0;
    entries[2].mLoopFrame = -1;
    entries[2].mSequence[1].mEntries = {{4, 30}};
    put("motion_list", "three.lmt", buildLmt(entries));
}

/// Two parts of a few quads, in the packed and the flat tree layout.
void writeCollisionSeeds() {
    SbcBuilder builder;
    builder.addPart();
    // This quad lies at y = 0 and the next at x = 0, and they share the edge from (0, 0, 0) to (0,
    // 0, 10). The triangle of the second part spans x from 20 to 25, well away from both, so a
    // query can meet one part without the other.
    builder.addQuad({0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0});
    builder.addQuad({0, 0, 0}, {0, 10, 0}, {0, 10, 10}, {0, 0, 10}, 0x80000200);
    builder.addPart();
    builder.addTriangle({20, 0, 0}, {20, 5, 0}, {25, 0, 5}, 0x400);
    put("collision", "packed.sbc", builder.build());
    // Built a second time from the same builder, so the two files differ in their tree layout and
    // not in their shapes.
    put("collision", "flat.sbc", builder.build(true));
}

/// A definition of two chains, as a document and compiled.
void writeClothSeeds() {
    rClothXml cloth;
    for (u32 c = 0; c < 2; ++c) {
        cloth.appendChain();
        auto* chain = static_cast<rClothXml::Chain*>(cloth.mChains.get(c));
        chain->mName.assign(c ? "tail" : "hair");
        chain->mChainType = 2 + c;
        chain->mAxis = 1;
        chain->mApplyWpos = c == 0;
        chain->mFrom = 10 * c + 3;
        chain->mTo = 10 * c + 5;
        // Called when the chain's range is set, 3 to 5 for the first chain and 13 to 15 for the
        // second.
        chain->appendIndices();
        chain->appendConstraint();
        static_cast<rClothXml::Constraint*>(chain->mConstraintList.get(0))->mPower = 0.5f;
    }
    // The definition is compiled into itself, after the chains are complete and before the saves,
    // so one object can give both the document and the native file.
    cloth.build(cloth);
    putDocument("cloth", "two.cdf.xml", '\1', cloth);
    putNative("cloth", "two.cdf", cloth);
}

/// The 16-byte header of a chain file and its block.
std::string chainFile(u32 magic, u32 count, const std::string& block) {
    // The words are the magic, a zero, the count and the size of the block. The size is taken from
    // the block itself, so it always fits what follows.
    std::string out;
    rSchedulerWriter::append(out, magic);
    rSchedulerWriter::append(out, u32(0));
    rSchedulerWriter::append(out, count);
    rSchedulerWriter::append(out, u32(block.size()));
    return out + block;
}

void writeChainSeeds() {
    // Form byte 0 chooses the chain file and 1 the collision file; the count is 2 in both. The
    // blocks hold one repeated byte, different in the two files.
    put("chain", "two.chn", std::string(1, '\0') + chainFile(rChain::kMagic, 2, std::string(48, '\x11')));
    put("chain", "two.ccl",
        std::string(1, '\1') +
            chainFile(rChainCol::kMagic, 2, std::string(2 * rChainCol::kRecordSize, '\x22')));
}

/// A track of every type, keyed ones with keys of several modes, and a marker track.
void writeTimelineSeeds() {
    using S = rScheduler;
    rSchedulerWriter b;
    // Shared by the integer, vector, float and bool tracks, each of which must bring exactly three
    // values.
    const std::vector<rSchedulerWriter::Key> keys = {
        {0, S::ModeStep}, {10, S::ModeLinear}, {30, S::ModeSpline}};
    auto plain = [](u8 type, u32 line, u32 name, u32 classId) {
        rSchedulerWriter::TrackSpec track;
        track.mType = type;
        track.mLineOrParent = line;
        track.mName = name;
        track.mClassOrIndex = classId;
        return track;
    };
    // The order of the add calls gives the track numbers, from 0 for the root to 12 for the event.
    // Other values below use these numbers, so a track put in between means changing them.
    b.add(plain(S::TypeNamed, 0, b.string("root"), 0));
    b.add(plain(S::TypeUnit, 3, b.string("unit"), rScheduler::sClassRecord.getId()));
    b.add(plain(S::TypeSystem, 0, b.string("system"), sResource::sClassRecord.getId()));
    b.add(plain(S::TypeBlank, 0, 0, 0));
    b.add(plain(S::TypeObject, 1, b.string("mpTarget"), 0));
    b.add({S::TypeInteger, 6, 1, b.string("mInt"), 0, keys, rSchedulerWriter::values<s32>({1, -2, 3})});
    // Three keys of four floats: 3 * 16 = 48 bytes.
    b.add({S::TypeVector, 9, 1, b.string("mPos"), 0, keys, std::string(48, '\0')});
    b.add(
        {S::TypeFloat, 8, 1, b.string("mRate"), 0, keys, rSchedulerWriter::values<f32>({0.5f, 1.0f, 2.0f})});
    // The length is given because the value in the middle is a zero byte, which would otherwise
    // end the string.
    b.add({S::TypeBool, 1, 1, b.string("mOn"), 0, keys, std::string("\1\0\1", 3)});
    // The value 4 is the number of the object track mpTarget, the fifth track added.
    b.add({S::TypeObjectRef, 0, 1, b.string("mpOther"), 0, {{0, 0}}, rSchedulerWriter::values<u32>({4})});
    // The first key names a resource and the second holds 0 for none, so a reader has to deal with
    // both.
    b.add({S::TypeResource,
           0,
           1,
           b.string("mpRes"),
           0,
           {{0, 0}, {5, 0}},
           rSchedulerWriter::values<u32>({b.resource(rScheduler::sClassRecord.getId(), "fuzz\\other"), 0})});
    b.add({S::TypeString,
           0,
           1,
           b.string("mText"),
           0,
           {{0, 0}},
           rSchedulerWriter::values<u32>({b.string("hello")})});
    b.add({S::TypeEvent,
           0,
           1,
           b.string("event"),
           0,
           {{12, S::ModeTrigger}},
           rSchedulerWriter::values<u32>({7})});
    // Track 12 is the event track added last.
    b.mMarkerTrack = 12;
    b.mIsFloorFrame = true;
    put("timeline", "every.sdl", b.build());
}

void writeColladaSeeds() {
    put("collada", "every.dae", kColladaEveryClass);
    rCollada document;
    // The cast removes const for the stream's constructor; the stream is opened for reading. The
    // length leaves out the terminating zero, as a file would not have one.
    ZeMemoryStream in(const_cast<char*>(kColladaEveryClass), u32(std::strlen(kColladaEveryClass)),
                      ZeMemoryStream::AccessRead);
    // Loading the hand-written document and saving it again gives a second seed in the form the
    // writer produces, which may differ from the text above.
    document.load(in);
    ZeMemoryStream out;
    document.save(out);
    put("collada", "written.dae", bytesOf(out));
}

/// A mono looped tone and a short stereo one.
std::string looped() { return buildFwse(sineSignal(400, {440.0f}, 0.5f), {48000, 64, 320}); }
std::string stereo() { return buildFwse(sineSignal(120, {300.0f, 500.0f}, 0.4f)); }

/// Memory sources use the bytes they were loaded from in place.
std::list<std::string> gSourceBytes;

// Returns a source loaded from memory, with the creating reference left to the caller. The path is
// set so that documents naming the source have something to write.
template <class T>
T* sourceOf(const std::string& bytes, const char* path) {
    auto* source = new T;
    source->setPath(path);
    // The bytes are copied into the global list first and the stream reads that copy, because the
    // source goes on using them after the stream is gone. A list is needed: its elements stay
    // where they are when more are added, while a growing vector could move them.
    std::string& kept = gSourceBytes.emplace_back(bytes);
    ZeMemoryStream in(kept.data(), u32(kept.size()), ZeMemoryStream::AccessRead);
    source->load(in);
    return source;
}

void writeSoundSourceSeeds() {
    // Form byte 0 stands before the two wave files and 1 before the Ogg Vorbis file. The loop
    // points of the latter, 100 and 500, lie within its 600 samples.
    put("sound_source", "looped.sew", std::string(1, '\0') + looped());
    put("sound_source", "stereo.sew", std::string(1, '\0') + stereo());
    put("sound_source", "short.sngw",
        std::string(1, '\1') +
            buildOgg(sineSignal(600, {440.0f}, 0.5f), 8000, {"LoopStart=100", "LoopEnd=500"}, 0.0f).mBytes);
}

/// Two programs over three splits and two sources, as a document and as a file.
rSoundPackageXml* makePackage(const char* path) {
    // The lists delete their elements, so programs and splits need no release. The package is
    // built before it is returned, and the caller owns one reference to it.
    auto* package = new rSoundPackageXml;
    package->setPath(path);
    package->mProgramList.setAutoDelete(true);
    package->mSplitList.setAutoDelete(true);
    rSoundSourceSE* sources[2] = {sourceOf<rSoundSourceSE>(looped(), "se\\looped"),
                                  sourceOf<rSoundSourceSE>(stereo(), "se\\stereo")};
    for (u32 p = 0; p < 2; ++p) {
        auto* program = new rSoundPackageXml::ProgramData;
        program->mProgramID = p + 1;
        package->mProgramList.add(program);
    }
    // Splits 0 and 1 belong to program 1 and use the looped and the stereo source. Split 2 belongs
    // to program 2 and uses the looped one again, so a source is shared between programs.
    for (u32 i = 0; i < 3; ++i) {
        auto* split = new rSoundPackageXml::SplitData;
        split->mProgramID = i == 2 ? 2 : 1;
        split->mSplitID = i;
        split->mSustainTime = -5;
        split->setSource(sources[i & 1]);
        package->mSplitList.add(split);
    }
    // The splits hold the sources from here on, so the creating references can go.
    for (rSoundSourceSE* source : sources)
        source->release();
    package->build();
    return package;
}

void writeSoundPackageSeeds() {
    rSoundPackageXml* package = makePackage("se\\package");
    putNative("sound_package", "two.spc", *package);
    putDocument("sound_package", "two.spc.xml", '\1', *package);
    package->release();
}

rSoundDirectionalCurveXml* makeDirectionalCurve(const char* path) {
    // Touches curve 0 alone. The values fall from 1.0 at zero over 0.75 at 0.25 and 0.5 at 0.5 to
    // 0.2 at pi, with the elements added in rising order of angle. The caller releases the result.
    auto* file = new rSoundDirectionalCurveXml;
    file->setPath(path);
    rSoundDirectionalCurveXml::Curve& curve = *file->getCurve(0);
    curve.mZeroRadianValue = 1.0f;
    curve.mPiRadianValue = 0.2f;
    for (const f32 angle : {0.25f, 0.5f}) {
        auto* element = new rSoundDirectionalCurveXml::Element;
        element->mAngle = angle;
        element->mValue = 1.0f - angle;
        curve.mElements.add(element);
    }
    return file;
}

/// Speaker sets of one, two and six speakers, the six-speaker one with a directional curve.
std::vector<rSoundSpeakerSetXml*> makeSpeakerSets() {
    // The sets are returned in the order of their setting, so sets[0] has setting 1 and sets[2]
    // setting 3. Each carries one reference that the caller has to release.
    std::vector<rSoundSpeakerSetXml*> sets;
    for (u32 setting = 1; setting <= 3; ++setting) {
        auto* set = new rSoundSpeakerSetXml;
        set->setPath(("se\\speakers" + std::to_string(setting)).c_str());
        set->mSpeakerSetting = setting;
        set->mCoordinate = setting - 1;
        set->mSpeakerPosition[1] = ZeVector3(1.0f, 2.0f, 3.0f);
        set->mSpeakerOrientation[0] = ZeVector3(0.0f, 90.0f, 0.0f);
        sets.push_back(set);
    }
    rSoundDirectionalCurveXml* curve = makeDirectionalCurve("se\\front");
    // One curve goes into two speaker slots of the third set, so a conversion meets the same curve
    // twice. The creating reference is dropped when both slots have it.
    sets[2]->setCurve(0, curve);
    sets[2]->setCurve(4, curve);
    curve->release();
    return sets;
}

// A random table of two requests that each pick request 11 or 12 at 40 and 60 percent, the second in the
// simple random mode.
rSoundRandomXml* makeRandom() {
    auto* random = new rSoundRandomXml;
    random->setPath("se\\random");
    random->mElementList.setAutoDelete(true);
    for (u32 n = 0; n < 2; ++n) {
        auto* set = new rSoundRandomXml::ElementData;
        set->mReqNo = n + 1;
        set->mRandomReqNo[0] = 11;
        set->mRandomReqNo[1] = 12;
        set->mPercent[0] = 40;
        set->mPercent[1] = 60;
        set->mIsSimpleRandomMode = n == 1;
        random->mElementList.add(set);
    }
    // Converts the elements into the table form, so it must follow the last add. The callers save
    // the result and also attach it to two request tables.
    random->convert();
    return random;
}

void writeSoundRequestSeeds() {
    rSoundPackageXml* package = makePackage("se\\package");
    const std::vector<rSoundSpeakerSetXml*> sets = makeSpeakerSets();
    rSoundRandomXml* random = makeRandom();
    rSoundRequestXml table;
    table.mElementList.setAutoDelete(true);
    // Requests 10 to 13 alternate between programs 1 and 2. Request 10 has no speaker set and
    // request 13 no package, so each kind of missing reference occurs once; the other speaker
    // references go through the three sets in order.
    for (u16 n = 0; n < 4; ++n) {
        auto* element = new rSoundRequestXml::ElementData;
        element->mReqNo = u16(10 + n);
        element->mProgramNo = s16(n % 2 + 1);
        soundHold(element->mpPackage, n == 3 ? nullptr : package);
        soundHold(element->mpSpeakerSet, n == 0 ? nullptr : sets[n - 1]);
        table.mElementList.add(element);
    }
    // The random table picks request 11 or 12, and both are in this table.
    soundHold(table.mpRandomRequestTable, random);
    // The native file is written from the converted records, so this must follow the last element
    // and the random table.
    table.convert();
    putNative("sound_request", "four.srq", table);
    putDocument("sound_request", "four.srq.xml", '\1', table);

    rSoundStreamRequestXml streams;
    streams.mElementList.setAutoDelete(true);
    // The conversion fetches the source by its path.
    const std::string ogg = buildOgg(sineSignal(600, {440.0f}, 0.5f), 8000, {}, 0.0f).mBytes;
    // The path below the resource root mirrors the source's path "bgm\\theme". The file has to be
    // on disk before streams.convert() looks for it.
    const std::filesystem::path music = std::filesystem::path(fuzzResourceRoot()) / "nativePC" / "bgm";
    std::filesystem::create_directories(music);
    std::ofstream(music / "theme.sngw", std::ios::binary) << ogg;
    cResource* source = sourceOf<rSoundSourceMusic>(ogg, "bgm\\theme");
    // Requests 20 to 22 have read types 0, 1, 0 and times 0, 500, 1000. The last one has no
    // source, which leads the target to the case of a request without a stream source.
    for (u16 n = 0; n < 3; ++n) {
        auto* element = new rSoundStreamRequestXml::ElementData;
        element->mReqNo = u16(20 + n);
        element->mReadType = n % 2;
        element->mTime = 500 * n;
        soundHold(element->mpSource, n == 2 ? nullptr : source);
        soundHold(element->mpSpeakerSet, sets[n]);
        streams.mElementList.add(element);
    }
    soundHold(streams.mpRandomRequestTable, random);
    streams.convert();
    putNative("sound_stream_request", "three.stq", streams);
    putDocument("sound_stream_request", "three.stq.xml", '\1', streams);

    putNative("sound_random", "two.srd", *random);
    putDocument("sound_random", "two.srd.xml", '\1', *random);

    ZeMemoryStream speakers;
    sets[2]->save(speakers);
    // Written without a form byte, because the speaker set target reads the document from its
    // first byte.
    put("sound_speaker_set", "six.sss.xml", bytesOf(speakers));

    // The local references are dropped after the last seed that needs them; the two tables on the
    // stack still hold what was attached to them until they go out of scope.
    source->release();
    random->release();
    package->release();
    for (rSoundSpeakerSetXml* set : sets)
        set->release();
}

/// Sets of two entries over a distance curve and a directional curve, each as file, document and curve.
void writeSoundCurveSeeds() {
    auto* distance = new rSoundCurveXml;
    distance->setPath("se\\falloff");
    // The curve falls from 0.8 at 0.2 to 0.4 at 0.6, the value being 1 minus the distance.
    rSoundCurveXml::Curve& curve = *distance->getCurve(0);
    curve.mMaxDistance = 500.0f;
    for (const f32 at : {0.2f, 0.6f}) {
        auto* element = new rSoundCurveXml::Element;
        element->mDistance = at;
        element->mValue = 1.0f - at;
        curve.mElements.add(element);
    }
    rSoundCurveSetXml set;
    set.mCurveLists.setAutoDelete(true);
    // The ids 1 and 3 leave a gap, so an id is not the same as a position. Both entries use the
    // curve for volume; entry 1 uses it again for the reverb send and entry 3 for the LFE, which
    // makes it shared four times over.
    for (u32 id : {1u, 3u}) {
        auto* entry = new rSoundCurveSetXml::BasicCurves;
        entry->mID = id;
        entry->setCurve(rSoundCurveSet::KindVolume, distance);
        entry->setCurve(id == 3 ? rSoundCurveSet::KindLFE : rSoundCurveSet::KindReverbSend, distance);
        set.mCurveLists.add(entry);
    }
    // Has to follow the last entry and come before the native save.
    set.bake();
    putNative("sound_curve_set", "two.scs", set);
    putDocument("sound_curve_set", "two.scs.xml", '\1', set);
    putDocument("sound_curve_set", "falloff.scv.xml", '\2', *distance);
    distance->release();

    rSoundDirectionalCurveXml* directional = makeDirectionalCurve("se\\front");
    rSoundDirectionalSetXml directionalSet;
    directionalSet.mCurveLists.setAutoDelete(true);
    for (u32 id : {2u, 7u}) {
        auto* entry = new rSoundDirectionalSetXml::Curve;
        entry->mID = id;
        // Entry 7 is kept without a curve, so the set also has an id that leads to nothing.
        entry->setCurve(id == 2 ? directional : nullptr);
        directionalSet.mCurveLists.add(entry);
    }
    directionalSet.bake();
    putNative("sound_directional_set", "two.sds", directionalSet);
    putDocument("sound_directional_set", "two.sds.xml", '\1', directionalSet);
    putDocument("sound_directional_set", "front.sdc.xml", '\2', *directional);
    directional->release();
}

/// A strip of a path and a triangle, a pattern animation, animation data, a 2D effect with a record of
/// each kind and a list with records naming strips, animations, a model, textures and child lists.
void writeEffectSeeds() {
    using namespace effect_file;
    StripPart path, surface;
    // The path has four points and no triangles; the surface has three points and one triangle
    // over them, whose corners 0, 1 and 2 index the points of that part.
    path.mPoints = {stripPoint({0, 0, 0}, {0, 0, 1}, {1, 0, 0, 0}, {255, 0, 0, 0}),
                    stripPoint({1, 0, 0}, {0, 1, 0}, {1, 2, 0, 0}, {128, 127, 0, 0}),
                    stripPoint({2, 1, 0}, {1, 0, 0}), stripPoint({3, 3, 0}, {0, 0, 1})};
    surface.mPoints = {stripPoint({0, 0, 0}, {1, 0, 0}), stripPoint({3, 0, 0}, {0, 1, 0}),
                       stripPoint({0, 3, 0}, {0, 0, 1})};
    surface.mTriangles = {{0, 1, 2}};
    put("effect_strip", "two.efs", buildStrip({path, surface}, 2));

    AnimationDesc animation;
    animation.mPatterns = {{16, 0, 0, 0, 32, 0, 32, 0, 0xFE, 0xFF, 0, 0, 1}, {}};
    animation.mSeqTable = {0, 2};
    animation.mFrames = {0x00030001u, 0x03200000u, 0x00800001u};
    animation.mPatLists = {{7}};
    put("effect_animation", "two.efa", buildAnimation(animation));

    put("effect_anim", "data.ean", buildAnim("animation data", 5));

    DataBlock head;
    // Reserves the head up to byte 400 and three records of 16 bytes behind it. This must come
    // before the area calls, so that the areas are placed after the records.
    head.reserve(400 + 3 * 16);
    head.name(64, "rt\\second");
    head.name(192, "tex\\first");
    const u32 kinds[] = {0, 2, 3};
    for (u32 i = 0; i < 3; ++i) {
        const u32 at = head.area(352);
        head.name(at + 288, "anim\\a");
        head.name(at + 96, "tex\\a");
        // Writes the second word of record i, which joins the area's offset with the kind. For the
        // third record the place is 400 + 32 + 4 = 436.
        head.put<u32>(400 + 16 * i + 4, recordWord(at, kinds[i]));
    }
    put("effect_2d", "three.e2d", build2D(head, 3, 30.0f));

    // Three play entries of growing variety. The number passed to each call is a byte offset
    // within that part of the entry and the template type is the width written there, so both must
    // be kept together when a value is changed.
    E2dEntry single;
    single.mKind[0] = 0;
    single.emitter<u16>(28, 3).fade(1, 2, 1, 2);
    E2dEntry scheduled;
    scheduled.emitter<u16>(32, 2).emitter<u16>(36, 3).emitter<u16>(40, 4).emitter<u16>(42, 3);
    scheduled.emitter<f32>(48, 1.0f).emitter<u16>(44, 2).emitter<u8>(80, 3).emitter<f32>(64, 20.0f);
    scheduled.emitter<u8>(81, 1).emitter<u32>(84, 10).sprite<f32>(56, 0.5f).sprite<u16>(68, 0x0F0F);
    scheduled.sprite<f32>(360, -0.1f).fade(2, 1, 0, 3, 1, 4).motion(1, {0, 3, 2, 1, 0.1f, 0, 0, 0, 0.5f, 0});
    E2dEntry damped;
    damped.emitter<u8>(80, 1).emitter<f32>(64, 8.0f).emitter<u16>(82, 1).sprite<u8>(28, 0x11);
    damped.sprite<u32>(36, 0x80402010).motion(2, {1, 0, 4, 0, 0, 0, 0.2f, 0, 0.9f, 0});
    DataBlock playHead;
    playHead.put<u8>(385, 1);
    playHead.put<u32>(396, 0x20406080);
    put("effect_2d_play", "three.e2d", build2D(layout2D(playHead, {single, scheduled, damped}), 3, 60.0f));

    DataBlock list;
    list.reserve(4 * 16);
    // A single generator area is shared by the four records, while each record gets a unit area of
    // its own.
    const u32 generator = list.area(288);
    list.name(generator + 224, "strip\\a");
    const u32 units[] = {0, 5, 6, 8};
    for (u32 i = 0; i < 4; ++i) {
        const u32 at = list.area(368);
        list.name(at + 288, "anim\\a");
        list.name(at + 64, "model\\a");
        list.name(at + 144, "anim\\b");
        list.name(at + 80, "tex\\b");
        list.name(at + 96, "tex\\a");
        list.put<u32>(at + 352, 3);
        // The first word of a record points at the generator and the second at the unit, so record
        // 2 is written at bytes 32 and 36.
        list.put<u32>(16 * i, recordWord(generator, 1));
        list.put<u32>(16 * i + 4, recordWord(at, units[i]));
    }
    const u32 move = list.area(192);
    list.name(move + 128, "strip\\b");
    const u32 ext = list.area(176);
    // Stored as a distance from the start of the move area and not as an offset in the block. It
    // has 16 bits, which is enough because the extension area is taken directly after the move
    // area.
    list.put<u16>(move + 6, u16(ext - move));
    list.name(ext + 48, "child\\a");
    // The fourth word of record 0, which the loop above leaves alone.
    list.put<u32>(12, recordWord(move, 3));
    put("effect_list", "four.efl", buildList(list, 4, recordWord(generator, 2), recordWord(move, 3), 60.0f));
}

/// Variable-frame-rate lists for the effect unit: generators of each spawn mode with delays, ramps,
/// envelopes, motion modes and transform tracks, a host with a unit generator, and paths of each kind.
void writeEffectVfrSeeds() {
    using namespace effect_file;
    // Three generators with different types and spawn settings in one list. The setters return the
    // entry itself, so calls can be chained; their first argument is mostly the byte offset of the
    // field.
    VfrEntry line, value, trail;
    line.mType = 4;
    line.mSpawnMode = 1;
    line.delay(2, 3).type<u8>(0x40, 1).type<u8>(0x41, 4).type<u8>(2, 0x25).type<u16>(0x36, 0x100);
    line.mEmitMode = 1;
    line.envelope<u16>(0, 2).envelope<u16>(0x0c, 1);
    line.mMotionMode = 1;
    line.collision<u16>(0x24, 2).collision<f32>(0x08, 0.5f);
    value.rate(3, 2).cycles(2, 1).interval(4, 6, 1.5f).pause(2, 3, -1.0f).seeds({-1, 5});
    value.placement(0x80201).commonTrack(
        0x148, vfrTrack({vectorKey(0, {0, 0, 0}, {1, 1, 1}), vectorKey(8, {4, 0, 0})}, 1));
    value.commonTrack(0x14c, vfrTrack({vectorKey(0, {0, 0, 0}), vectorKey(4, {0, 1, 0})}, 2, 1, true));
    value.commonTrack(0x140, vfrTrack({intKey(0, 1, 2), intKey(6, 4, 0)}, 1));
    value.mMotionMode = 2;
    trail.mType = 15;
    trail.type<u8>(0x160, 3).type<u8>(0x163, 2).type<u8>(2, 0x24).scale({1, 1, 1}, {0.5f, 0, 0});
    trail.mEmitMode = 3;
    trail.envelope<u32>(0, 1);
    trail.mMotionMode = 6;
    put("effect_vfr", "schedule.efl", buildVfrList({line, value, trail}, 45.0f));

    // The child entry forms the list and the second entry is handed over by address as the unit's
    // generator, which gives the host arrangement.
    VfrEntry child, unitGenerator;
    child.rate(1, 0).cycles(1, 0).interval(3, 0);
    unitGenerator.placement(0x200).endType(1);
    put("effect_vfr", "host.efl", buildVfrList({child}, 30.0f, &unitGenerator));

    std::vector<VfrEntry> paths;
    // The same path entry three times with only the kind word changed, so a difference in
    // behaviour comes from that word.
    for (u32 kind : {0x801u, 0x002u, 0x803u}) {
        VfrEntry path;
        path.mMotionMode = 3;
        path.path("strip\\path").motion<u32>(0x78, kind).motion<u32>(0x7c, 4).motion<f32>(0x68, 1.0f);
        paths.push_back(path);
    }
    put("effect_vfr", "paths.efl", buildVfrList(paths, 60.0f));

    // Births on each emission shape, with the fade curve, a chain, an offset track, an axis and a light.
    std::vector<VfrEntry> births;
    // Shapes 1, 4 and 7 with otherwise equal settings.
    for (u8 shape : {1, 4, 7}) {
        VfrEntry e;
        e.rate(4, 1).particles(8).scale({1, 1, 1});
        e.common<u8>(0xcc, shape).common<u8>(0xcd, 1).common<u32>(0xd4, 3).common<f32>(0x90, 2.0f);
        e.common<f32>(0x98, 1.0f).common<f32>(0xa0, 1.5f);
        births.push_back(e);
    }
    VfrEntry chain, offset, axis, light;
    chain.mMotionMode = 4;
    chain.mEmitMode = 3;
    chain.envelope<u32>(0, 1);
    chain.motion<u8>(0x78, 5)
        .motion<f32>(0x80 + 8, 4.0f)
        .motion<f32>(0x80 + 40, 0.5f)
        .motion<u16>(0x80 + 112, 3);
    offset.mMotionMode = 5;
    offset.motionTrack<u32>(0x70, vfrTrack({vectorKey(0, {0, 0, 0}, {1, 1, 1}), vectorKey(8, {0, 4, 0})}));
    axis.mMotionMode = 6;
    axis.motion<u32>(0x04, 4u << 8).motion<f32>(0x78, 10.0f).motion<u32>(0x40, 0x101);
    light.mType = 10;
    light.type<u32>(52, 0x100).type<f32>(96, 0.5f);
    // The four entries differ in motion or type and get a common rate and particle count here.
    // What is added to the list is a copy.
    for (VfrEntry* e : {&chain, &offset, &axis, &light})
        births.push_back(e->rate(2, 0).particles(4));
    put("effect_vfr", "births.efl", buildVfrList(births, 60.0f));

    // Lines of each strip mode (a path line for the three forms of mode 5), living through their updates.
    std::vector<VfrEntry> strips;
    // Mode 5 is missing here on purpose of the layout: it belongs to the type 14 entries below,
    // where the byte at 0x46 chooses among its three forms.
    for (u8 mode : {0, 1, 2, 3, 4, 7}) {
        VfrEntry e;
        e.mType = 4;
        e.rate(1, 0).particles(6).scale({1, 1, 1});
        // Offsets written as 80 + n address field n of the block that starts at byte 80 of the
        // type section.
        e.type<u8>(0x40, mode).type<u8>(0x41, 4).type<f32>(80 + 8, 2.0f).type<f32>(80 + 56, 1.0f);
        e.type<f32>(80 + 40, 0.5f).type<f32>(80 + 48, 1.0f).type<u16>(80 + 112, 2);
        e.mMotionMode = 1;
        e.motion<f32>(0x28, 0.5f);
        e.mEmitMode = 1;
        e.envelope<u16>(0x0, 2).envelope<u16>(0x4, 4).envelope<u16>(0x8, 2);
        strips.push_back(e);
    }
    for (u8 sub : {0, 1, 2}) {
        VfrEntry e;
        e.mType = 14;
        e.rate(1, 0).particles(4).scale({1, 1, 1});
        e.type<u8>(0x40, 5).type<u8>(0x41, 4).type<u8>(0x46, sub).type<u8>(0x47, 0x05);
        e.type<u16>(80 + 128, 2).type<u16>(80 + 104, 3);
        strips.push_back(e);
    }
    put("effect_vfr", "strips.efl", buildVfrList(strips, 60.0f));

    // The oriented types, a screen rectangle with hook words, point and spot lights with shrinking reaches,
    // a custom type and a model with a playing frame, carried by the unit; and path ropes and bows.
    std::vector<VfrEntry> oriented;
    // One set of fields is written for seven types, so a value may mean something in one type and
    // nothing in another.
    for (u8 type : {2, 5, 6, 7, 10, 15, 16}) {
        VfrEntry e;
        e.mType = type;
        e.rate(2, 0).particles(6).scale({1, 1, 1}).motion<u8>(0, 0x4);
        e.type<f32>(32, 1.0f).type<f32>(40, -0.05f).type<f32>(352, 0.5f).type<f32>(376, 0.1f);
        // The byte at 352 is written after the float at the same offset and replaces its first
        // byte. Swapping the two calls would wipe out the 3.
        e.type<u8>(236, 0x1F).type<f32>(232, 1.5f).type<f32>(240, 0.3f).type<u8>(352, 3);
        e.type<u32>(48, 2).type<f32>(64, 10.0f).type<f32>(72, -1.0f).type<f32>(168, 30.0f);
        oriented.push_back(e);
    }
    // oriented[4] is the entry of type 10. It is copied before the word at 52 is set, so the list
    // keeps the plain light and gains a variant of it.
    oriented.push_back(VfrEntry(oriented[4]).type<u32>(52, 0x100));
    for (u8 sub : {0, 1, 2}) {
        VfrEntry e;
        e.mType = 13;
        e.rate(1, 0).particles(4).scale({1, 1, 1});
        e.type<u8>(0x161, 5).type<u8>(0x166, sub).type<u8>(0x170, 0x10);
        oriented.push_back(e);
    }
    put("effect_vfr", "oriented.efl", buildVfrList(oriented, 60.0f));
}

/// A set data of each layout part (section A, a strip-path shape, offset records, two texture sets, key
/// table and section E) and a list of two sets with a root of two shape sections and a tail.
void writeEffectSetSeeds() {
    using namespace effect_file;
    BlockDesc full;
    full.mType = 0;
    full.mKindA = 1;
    full.mShapeKind = 8;
    full.mOffsetNum = 2;
    full.mTextureSetNum = 2;
    full.mSizeD = 32;
    full.mSizeE = 16;
    full.mNames = {{192, "anim\\a"}, {48, "strip\\a"}};
    full.mShapeNames = {{48, "strip\\b"}, {176, "list\\a"}};
    // Two texture sets over six names, three for each, with an empty name in both.
    full.mTextures = {"tex\\a", "", "tex\\b", "tex\\c", "tex\\d", ""};
    put("effect_set_data", "full.esd", buildSetData(elementBlock(full)));

    BlockDesc model;
    model.mType = 5;
    model.mShapeKind = 2;
    model.mNames = {{288, "model\\a"}};
    model.mShapeNames = {{80, "list\\b"}};
    ListDesc list;
    list.mSets = {{elementBlock(full), 1, -1, {{12, 3}, {24, 100}}}, {elementBlock(model), -1, 2, {}}};
    list.mRoot.reserve(176);
    // The root's first two bytes, 5 and 9, are the same numbers that the two shape sections below
    // are built with; they have to be changed together.
    list.mRoot.put<u8>(0, 5);
    list.mRoot.put<u8>(1, 9);
    list.mRoot.name(64, "strip\\root");
    list.mShape[0] = rootShape(5, {{48, "strip\\c"}});
    list.mShape[1] = rootShape(9, {{80, "list\\c"}, {144, "list\\d"}});
    list.mTail = std::string(32, '\x7');
    list.mGeneratorMode = true;
    put("effect_set_data_list", "two.esl", buildSetDataList(list));
}

}  // namespace

/// A version 5 shader package of two techniques, and constant tables of both stages.
void writeShaderSeeds() {
    // The package, the constant tables and the logs go to three different targets, and the logs
    // use technique names from this package.
    const std::vector<u8> package = shader9test::bytes(shader9test::package());
    put("shader_package_dx9", "two-techniques.bfx", std::string(package.begin(), package.end()));
    const std::vector<u8> pixel = buildConstantTableCode(true, {{"gCvTint", 2, 4, 1},
                                                                {"gCvPalette", 2, 16, 6},
                                                                {"gCvFlag", 0, 1, 1},
                                                                {"CvBaseSampler", 3, 0, 1, 4, 12}});
    put("shader_constant_table", "pixel.d3dbc", std::string(pixel.begin(), pixel.end()));
    const std::vector<u8> vertex =
        buildConstantTableCode(false, {{"gCvWorld", 2, 8, 3, 3, 3}, {"gCvCount", 1, 0, 1}});
    put("shader_constant_table", "vertex.d3dbc", std::string(vertex.begin(), vertex.end()));
    // Logs over the package's techniques: rows and columns inside and outside the tables, an unknown
    // technique, and a count beyond the entries.
    const u32 fog = sShader::hashName("tCvTestFog"), plain = sShader::hashName("tCvTestPlain");
    // The second number is put together from bytes: 1 | 3 << 8 is 0x301, with 1 in the low byte
    // and 3 in the next, as the shift binds tighter than the or.
    const cShaderLog::Entry entries[] = {{fog, 0}, {fog, 1 | 3 << 8}, {fog, 7 << 8}, {plain, 0}, {12345, 0}};
    cShaderLog::Header header;
    header.mCount = u32(std::size(entries));
    std::string log(reinterpret_cast<const char*>(&header), sizeof(header));
    log.append(reinterpret_cast<const char*>(entries), sizeof(entries));
    put("shader_log", "five-entries.slg", log);
    // The log already holds a copy of the header, so changing the count does not touch it. The
    // second file takes the new header and just 16 bytes of entries, far less than a count of 1000
    // needs.
    header.mCount = 1000;
    put("shader_log", "count-beyond.slg",
        std::string(reinterpret_cast<const char*>(&header), sizeof(header)) + log.substr(sizeof(header), 16));
}

/// Version 24 packages of the Direct3D 10 program: one technique of two options over a vertex shader and
/// two pixel shaders that use every kind of binding, and a package without techniques.
void writeShaderPackageSeeds() {
    using W = cShaderPackageWriter;
    // A parameter is stored by the hash of its name, not by the name; the count is 1 unless the
    // caller gives an array length.
    auto parameter = [](const char* name, sShader::ParamType type, u8 count = 1) {
        return W::Parameter{sShader::hashName(name), u8(type), count};
    };
    W::Technique technique;
    technique.mHash = sShader::hashName("tCvTestOptions");
    technique.mOptions = {{"Fog", 0, {"OFF", "ON"}}, {"Light", 0, {"NONE", "ONE", "TWO"}}};
    // Has to run when the options are complete and before the pipeline count is used in the loop
    // below.
    technique.setOptionStrides();
    // For each of two passes, every pipeline gets vertex shader 0 and pixel shader 0 or 1 in turn.
    // These numbers point into the lists filled afterwards, which end up with one vertex and two
    // pixel shaders.
    for (u32 pass = 0; pass < 2; ++pass) {
        for (u32 pipeline = 0; pipeline < technique.mPipelineNum; ++pipeline)
            technique.mCombinations.push_back(W::combination(0, pipeline % 2));
    }
    W::Shader vertex;
    vertex.mCode.assign(32, 0x11);
    vertex.mBuffers.push_back({parameter("cCvJointMatrix", sShader::TypeBuffer), 3});
    W::ConstantSlot joints{"cbJoints", 256, 1, {}};
    joints.mValues.push_back({parameter("gCvJointWorld", sShader::TypeFloat4Ref, 8), W::KindReference, 4, 0});
    joints.mValues.push_back({parameter("gCvViewProj", sShader::TypeFloat4, 4), W::KindArray, 8, 16});
    joints.mValues.push_back({parameter("gCvJointNum", sShader::TypeInt), W::KindScalar, 63, 0});
    vertex.mSlots.push_back(joints);
    technique.mShaders[W::StageVertex].push_back(vertex);
    // The two pixel shaders have the same bindings and differ in their code bytes, so it can be
    // told which of them was taken.
    for (u8 fill : {0x22, 0x33}) {
        W::Shader pixel;
        pixel.mCode.assign(24, fill);
        pixel.mTextures.push_back({parameter("CvBaseSampler", sShader::TypeSampler), 0, 1});
        W::ConstantSlot globals{"$Globals", 64, 0, {}};
        globals.mValues.push_back({parameter("gCvAlpha", sShader::TypeFloat), W::KindScalar, 4, 0});
        globals.mValues.push_back({parameter("gCvFogOn", sShader::TypeBool), W::KindScalar, 5, 0});
        pixel.mSlots.push_back(globals);
        technique.mShaders[W::StagePixel].push_back(pixel);
    }
    W writer;
    writer.mTechniques.push_back(technique);
    ZeMemoryStream package;
    writer.write(package);
    put("shader_package", "options.bfx", bytesOf(package));
    // A writer that was given no techniques yields a package with nothing but its frame.
    ZeMemoryStream empty;
    W().write(empty);
    put("shader_package", "empty.bfx", bytesOf(empty));
}

/// Texture files of each shape, written by the texture writer.
void writeTextureSeeds() {
    struct Seed {
        const char* mName;
        u32 mKind, mFormat, mWidth, mHeight, mDepth, mLevels;
    };
    const Seed seeds[] = {{"plain.tex", 2, 21, 8, 4, 1, 3},
                          {"dxt5.tex", 2, rTexture::kDXT5, 12, 8, 1, 3},
                          {"cube.tex", 3, 28, 4, 4, 1, 2},
                          {"volume.tex", 4, 23, 4, 2, 2, 2}};
    for (const Seed& seed : seeds) {
        cTextureWriter writer(seed.mKind, seed.mFormat, seed.mWidth, seed.mHeight, seed.mDepth, seed.mLevels);
        // Every level of every image is set before the bytes are taken. The fill value is image *
        // 16 + level, so image 2, level 1 is full of 33 and a level read from the wrong place
        // shows.
        for (u32 image = 0; image < writer.getImageNum(); ++image) {
            for (u32 level = 0; level < seed.mLevels; ++level) {
                const std::vector<u8> texels(writer.getLevelBytes(level), u8(image * 16 + level));
                writer.setLevel(image, level, texels.data(), u32(texels.size()));
            }
        }
        const std::vector<u8> bytes = writer.bytes();
        put("texture_dx9", seed.mName, std::string(bytes.begin(), bytes.end()));
    }
}

/// One received game packet of every type: built as the network system sends it, then converted.
void writeGamePacketSeeds() {
    // A fixed start value makes the packets the same in every run. The generator runs on through
    // the types, so the content of one packet depends on those built before it.
    ZeRandom random(1024);
    for (u32 type = 0; type < GamePacketLayout::kTypeNum; ++type) {
        std::vector<u8> packet = buildGamePacket(type, random, 4);
        // Converts the packet in place to its sending form, so the seed has the byte order that is
        // received and not the one it was built in.
        convertGamePacket(packet.data(), u32(packet.size()), PacketSending);
        char name[16];
        std::snprintf(name, sizeof(name), "type-%02u.bin", type);
        put("game_packet", name, std::string(packet.begin(), packet.end()));
    }
}

/// Unit messages of every kind with the controllers' fields in range, and a cut one.
void writeThinkScriptSeeds() {
    using P = cThinkProgram;
    constexpr u32 kAlways = P::CondAlways;
    // Each program is a flat list of operation words followed by their operands. Together they
    // cover calls, waits, loops, branches and the switch. In program-5 the call's operand 4 is a
    // word index: words 0 to 3 are the call and the wait, so it leads to OpIfNot.
    const std::vector<std::vector<u32>> programs = {
        {P::OpWaitFrames, 1, P::OpCommand, 0x6000000B, 1024, P::OpRestart},
        {P::OpRepeat, 3, P::OpWaitFrames, 1, P::OpEndRepeat, P::OpRestart},
        {P::OpWhile, kAlways, 0, P::OpBreak, P::OpEndWhile, P::OpWaitTime, 30},
        {P::OpIf, P::CondGreater, 0, 5, P::OpSetFree, 0, 2, P::OpElse, P::OpAddFree, 0, 1, P::OpEndIf},
        {P::OpSwitch, 0, P::OpCase, 2, P::OpNop, P::OpBreak, P::OpDefault, P::OpContinue, P::OpEndSwitch},
        {P::OpCall, 4, P::OpWaitFrames, 1, P::OpIfNot, 0x60000031, 50, P::OpReturn, P::OpEndIf, P::OpReturn},
        {P::OpTimedLoop, 60, P::OpAction, 0x0102, P::OpEndTimedLoop, P::OpWaitFramesNoInterrupt, 2,
         P::OpEndInterrupt},
    };
    for (size_t i = 0; i < programs.size(); ++i) {
        // The leading byte is the entry, which the target takes modulo the word count; 0 starts at
        // the first word.
        std::string bytes(1, char(0));
        bytes.append(reinterpret_cast<const char*>(programs[i].data()), programs[i].size() * sizeof(u32));
        put("think_scripts", ("program-" + std::to_string(i)).c_str(), bytes);
    }
}

// A unit message of every kind with its header, place, life, weapons and empty slots filled, and one a
// byte short of a message.
void writeUnitMessageSeeds() {
    // Runs over every kind number, including 4 and 33, which the target says are not among the
    // accepted ones; those two seeds lead to the refusal.
    for (u32 kind = 0; kind < cNetGameMessage::kKindNum; ++kind) {
        std::string bytes(cNetGameMessage::kSize, '\0');
        cNetGameMessage message(reinterpret_cast<u8*>(bytes.data()));
        message.setHeader(kind, kind % 4, kind % 2 == 0);
        message.setU32(cNetGameMessage::OffWord40, 2u << cNetGameMessage::WordSlotShift | 1u);
        message.setVector(cNetGameMessage::OffPos, {100.0f, 0.0f, -50.0f});
        message.setF32(cNetGameMessage::OffLife, 80.0f);
        // Weapon slots 0 and 1 hold weapons 0 and 1, and slot 2 is marked as empty.
        for (u32 i = 0; i < 3; ++i)
            message.setU8(cNetGameMessage::OffWeapon + i, u8(i == 2 ? cNetGameMessage::kNone : i));
        // Marks sixteen bytes, 148 to 155 and 156 to 163, as empty; left at zero they would name
        // entry 0.
        for (u32 k = 0; k < 8; ++k) {
            message.setU8(148 + k, cNetGameMessage::kNone);
            message.setU8(156 + k, cNetGameMessage::kNone);
        }
        message.setU32(128, 4);
        message.setU8(44, 1);
        message.setU8(66, cNetGameMessage::kNone);
        char name[16];
        std::snprintf(name, sizeof(name), "kind-%02u.bin", kind);
        put("unit_message", name, bytes);
    }
    put("unit_message", "cut.bin", std::string(cNetGameMessage::kSize - 1, '\0'));
}

/// One received message of each type as the test builder makes it, in wire order after the sender and
/// host bytes: machine 0 hosts and player 1 sends.
void writeNetDispatchSeeds() {
    for (u32 type = 0; type < cNetGameMessage::kTypeNum; ++type) {
        std::vector<u8> message = netmessage::build(type, 1, type % 2 == 0);
        // Turns the message into wire order in place. It must come before the bytes are copied
        // out.
        cNetGameMessage::convert(message.data(), false);
        const u32 length = cNetGameMessage::getBodyLength(type) + cNetGameMessage::kWireHead;
        // The first byte is the sender, 1, and the second the host. For types 49 and 51 the host
        // is 1 as well, so there the sender is the host itself.
        std::string bytes = {char(1), char(type == 49 || type == 51 ? 1 : 0)};
        // Starts at the header and takes the wire head and this type's body length, so what lies
        // before the header stays out of the seed.
        bytes.append(reinterpret_cast<const char*>(message.data()) + cNetGameMessage::OffHeader, length);
        char name[16];
        std::snprintf(name, sizeof(name), "type-%02u.bin", type);
        put("net_dispatch", name, bytes);
    }
}

/// Versus list posts: language, rule, message number, last post's player, eight parameters, extra codes.
void writeVersusListSeeds() {
    // Builds an input in exactly the order in which the versus list target takes it apart. A last
    // post of 255 is read there as a signed byte, -1, which is no player.
    const auto post = [](u8 language, u8 rule, u8 msgNo, u8 lastPost, std::vector<s32> params,
                         std::vector<u16> codes) {
        std::string bytes = {char(language), char(rule), char(msgNo), char(lastPost)};
        // Missing parameters become zero, so the head has the same length for every seed and the
        // codes start where the target expects them.
        params.resize(cNetMessageScript::kParamNum);
        // Lowest byte first. A negative value goes through its unsigned form: -30 is 0xFFFFFFE2
        // and gives E2 FF FF FF.
        for (s32 value : params)
            for (u32 i = 0; i < 4; ++i)
                bytes.push_back(char(u32(value) >> (8 * i)));
        for (u16 code : codes) {
            bytes.push_back(char(code));
            bytes.push_back(char(code >> 8));
        }
        return bytes;
    };
    using S = cNetMessageScript;
    put("versus_list", "kill.bin", post(0, 0, 1, 255, {2, 3, 3, 40}, {}));
    put("versus_list", "streak.bin", post(0, 3, 5, 255, {1, 2, 5, 1, 5, -30}, {}));
    put("versus_list", "last-post.bin", post(0, 2, 25, 3, {3, 7, 0, 3}, {}));
    put("versus_list", "tag.bin", post(3, 1, 45, 255, {7, 640, 300, 1}, {}));
    // Player 16 is the first number outside 0 to 15, so the script has to keep it from the
    // drawing.
    put("versus_list", "player-16.bin", post(0, 0, 5, 255, {1, 16, 5}, {}));
    // The codes need no end code of their own, because the target adds one behind them.
    put("versus_list", "extra.bin",
        post(1, 0, 46, 255, {4, -9, 2, 0},
             {S::Colour, 3, S::IfMany, S::Player, S::Count, S::EndMany, S::IfPoints, S::Score, S::EndPoints,
              S::IfLastPost, S::PlayerTeam, S::EndPost, S::NewLine, S::AppSys, S::Team, 970}));
}

/// Locator results: a server of this version and one whose version and country are out of range.
void writeServerResultSeeds() {
    // A result is the type byte, four slot numbers, and for each property its id, a byte 1 and the
    // value, the words with their lowest byte first. Two sets of numbers thus differ only in their
    // properties: four of them make 1 + 16 + 4 * 9 = 53 bytes.
    const auto result = [](u8 type, const std::vector<std::pair<u32, s32>>& properties) {
        std::string bytes(1, char(type));
        const auto add32 = [&bytes](u32 value) {
            for (u32 i = 0; i < 4; ++i)
                bytes.push_back(char(value >> (8 * i)));
        };
        for (u32 slots : {6u, 2u, 3u, 0u})
            add32(slots);
        for (const auto& [id, value] : properties) {
            add32(id);
            bytes.push_back(char(1));
            add32(u32(value));
        }
        return bytes;
    };
    put("server_result", "version.bin",
        result(0, {{0x10008207, 5}, {0x10008208, 7}, {0x10008210, 1001}, {0x10008211, 12}}));
    put("server_result", "outside.bin",
        result(1, {{0x10008210, 123456}, {0x10008211, 200}, {0x1000820D, 1}}));
}

void writeNetSeeds() {
    // These seeds come from the classes that also read the inputs, so their byte layout is kept in
    // one place.
    for (const FuzzNetMachine::Seed& seed : FuzzNetMachine::seeds())
        put("vdnet_datagram", seed.mpName, std::string(seed.mBytes.begin(), seed.mBytes.end()));
    for (const FuzzNetSession::Seed& seed : FuzzNetSession::seeds())
        put("vdnet_session", seed.mpName, std::string(seed.mBytes.begin(), seed.mBytes.end()));
}

/// Sprite definitions: sprites of one and of several pieces (mirrored, scaled, at 12-bit places), an
/// empty sprite and frames in two sequences.
void writeSpriteDefinitionSeeds() {
    const auto bytes = [](const cSprAnmWriter& writer) {
        const std::vector<u8> data = writer.bytes();
        return std::string(data.begin(), data.end());
    };
    cSprAnmWriter one;
    one.mTextureSizeCode = cSprAnmWriter::textureSizeCode(256, 256);
    one.addFrame(true);
    cSprAnmWriter::Piece cell;
    cell.mWidth = 32;
    cell.mHeight = 16;
    one.addSprite({cell});
    put("sprite_definition", "one.anm", bytes(one));
    cSprAnmWriter many;
    many.mTextureSizeCode = cSprAnmWriter::textureSizeCode(2048, 1024);
    // The flag marks the first frame of a sequence, so the five frames form sequences of two and
    // three.
    for (bool start : {true, false, true, false, false})
        many.addFrame(start);
    // Starts as a copy of the plain cell and keeps its width and height. The place 0xABC and 0x123
    // uses all three hex digits of a 12-bit number, the negative X scale mirrors, and 8192 is
    // twice the size of 4096.
    cSprAnmWriter::Piece mirrored = cell;
    mirrored.mX = 0xABC;
    mirrored.mY = 0x123;
    mirrored.mTexX = 0x7F0;
    mirrored.mTexY = 0x3C8;
    mirrored.mScaleX = -4096;
    mirrored.mScaleY = 8192;
    many.addSprite({cell, mirrored, cell});
    // A sprite without pieces between two that have some, so its piece range is empty.
    many.addSprite({});
    many.addSprite({mirrored});
    put("sprite_definition", "many.anm", bytes(many));
}

// Writes every fuzz target's seed inputs below FOLDER, one folder a target; the process's resource
// manager is made before any seed is built.
int main(int argc, char** argv) {
    // Anything but one argument ends with the usage line and code 2, before a folder is made.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds FOLDER\n");
        return 2;
    }
    // Must be set before the first put, which builds its paths on it.
    gFolder = argv[1];
    // Comes before the writers because some of them need the manager, such as the stream request
    // conversion that fetches its source by path.
    fuzzResourceManager();
    writeObjectSeeds();
    put("config", "default.cfg", configFile());
    writeArchiveSeeds();
    writeCameraSeeds();
    writeModelSeeds();
    writeShapeSeeds();
    writeSaveSeeds();
    writePhysicsPackSeeds();
    writeSoundSequenceSeeds();
    writeSoundLayerSeeds();
    writeFacialSeeds();
    writeGridEnvSeeds();
    writeMessageSeeds();
    writeNetSeeds();
    writeLayoutSeeds();
    writeTreeSeeds();
    writeStageDataSeeds();
    writeSpriteDefinitionSeeds();
    writeMotionSeeds();
    writeCollisionSeeds();
    writeClothSeeds();
    writeChainSeeds();
    writeTimelineSeeds();
    writeColladaSeeds();
    writeSoundSourceSeeds();
    writeSoundPackageSeeds();
    writeSoundRequestSeeds();
    writeSoundCurveSeeds();
    writeEffectSeeds();
    writeEffectVfrSeeds();
    writeEffectSetSeeds();
    writeShaderSeeds();
    writeShaderPackageSeeds();
    writeTextureSeeds();
    writeGamePacketSeeds();
    writeUnitMessageSeeds();
    writeNetDispatchSeeds();
    writeServerResultSeeds();
    writeVersusListSeeds();
    writeThinkScriptSeeds();
    // Ordinary names, one that climbs above its folder, one that mixes both slashes with dots, and
    // one in mixed case.
    const char* const names[] = {"sub\\blob",      "default",  "nested",
                                 "..\\..\\escape", "a/b\\c.d", "UPPER\\Case"};
    // The first byte alternates between 0 and 1 with the position, so names 0, 2 and 4 go out
    // under 0 and names 1, 3 and 5 under 1.
    for (size_t i = 0; i < std::size(names); ++i)
        put("resource_name", ("name-" + std::to_string(i)).c_str(), std::string(1, char(i & 1)) + names[i]);
    return 0;
}
