// Times model units of one 64-joint model on a parallel move line with 1 and 4 threads, in microseconds per
// frame of one frame's step: (a) the world update alone, (b) one playing layer, (c) two layers blended
// during a cross-fade, with rotation tracks of kinds 6 and 7 and translation tracks of kind 5 on every
// joint. Each figure is also given against a baseline of the same run: (a) one matrix product per joint
// of the same units, (b) and (c) the same tracks evaluated straight into an array.
// Then the recording cost of drawing: posed models of 20 primitives recorded in three passes (depth
// pre-pass, colour, shadow caster) per frame, against the same number of indexed draws with the same state
// changes recorded straight through the render context.
#include "BenchClock.h"
#include "BenchDevice.h"
#include "BenchMain.h"
#include "BenchModels.h"
#include "ZeHeapAllocator.h"
#include "ZeMemoryStream.h"
#include "cShaderPackageWriter.h"
#include "rModel.h"
#include "rMotionList.h"
#include "rShader.h"
#include "sShader.h"
#include "sShaderNames.h"
#include "sUnit.h"
#include "uModel.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr u32 kJointNum = 64;
constexpr u32 kFrameNum = 60;
constexpr u32 kLine = 10;

/// Joints 0-7 a spine, every later joint hanging 8 below its parent: eight limbs of seven joints.
std::string characterModel() { return spineModel(kJointNum, ZeVector3(0.0f, 1.0f, 0.1f)); }

class ByteWriter {
public:
    template <class T>
    void put(const T& value) {
        mBytes.append(reinterpret_cast<const char*>(&value), sizeof(T));
    }
    void pad(u32 alignment) {
        while (mBytes.size() % alignment != 0)
            mBytes.push_back('\0');
    }
    void patch(size_t at, u32 value) { std::memcpy(&mBytes[at], &value, sizeof(value)); }
    u32 size() const { return u32(mBytes.size()); }
    std::string& bytes() { return mBytes; }

private:
    std::string mBytes;
};

/// Key data of one track: kind 7 (a packed value per frame), kind 6 (8-byte keys of 4 frames) or kind 5
/// (Hermite keys of 4 frames without tangents, the last of duration 0).
void putKeys(ByteWriter& w, u8 kind, u32 seed) {
    for (u32 k = 0; k < (kind == 7 ? kFrameNum : kFrameNum / 4); ++k) {
        const u32 a = (seed * 97 + k * 31) & 0x1FF, b = (seed * 13 + k * 7) & 0x1FF;
        if (kind == 7) {
            w.put(u32(a | b << 9 | 0x400u << 18));
        } else if (kind == 6) {
            w.put(u64(a << 8) | u64(b << 8) << 17 | u64(0x40000) << 34 | u64(4) << 56);
        } else {
            w.put(u8(16));
            w.put(u8(0));
            w.put(u16(k + 1 < kFrameNum / 4 ? 4 : 0));  // the last key ends the chain
            w.put(f32(k) * 0.1f);
            w.put(1.0f);
            w.put(f32(seed % 7) * 0.01f);
        }
    }
}

/// Two looping motions with a rotation track (kinds 6 and 7 by turns) and a kind-5 translation track on
/// every joint.
std::string motionList() {
    constexpr u32 kMotionNum = 2, kTrackNum = 2 * kJointNum;
    ByteWriter w;
    w.put(rMotionList::Header{rMotionList::kMagic, rMotionList::kVersion, kMotionNum});
    for (u32 m = 0; m < kMotionNum; ++m)
        w.put(u32(0));
    std::vector<u32> headerAt;
    for (u32 m = 0; m < kMotionNum; ++m) {
        w.pad(16);
        headerAt.push_back(w.size());
        w.patch(8 + 4 * m, w.size());
        rMotionList::EntryHeader entry;
        entry.mTrackNum = kTrackNum;
        entry.mFrameNum = kFrameNum;
        entry.mLoopFrame = 0;
        entry.mBaseRot[3] = 1.0f;
        w.put(entry);
    }
    for (u32 m = 0; m < kMotionNum; ++m) {
        w.pad(4);
        const u32 recordsAt = w.size();
        w.patch(headerAt[m], recordsAt);
        w.patch(headerAt[m] + 116, recordsAt);
        w.patch(headerAt[m] + 188, recordsAt);
        for (u32 t = 0; t < kTrackNum; ++t) {
            rMotion::Track record;
            record.mKind = t % 2 ? 5 : ((t / 2) % 2 ? 7 : 6);
            record.mUsage = t % 2 ? rMotion::UsageTranslation : rMotion::UsageRotation;
            record.mJointType = 2;
            record.mJointNo = u8(t / 2);
            record.mWeight = 1.0f;
            record.mEnd[3] = 1.0f;
            w.put(record);
        }
        for (u32 t = 0; t < kTrackNum; ++t) {
            const u32 at = w.size();
            w.patch(recordsAt + 32 * t + 12, at);
            const u8 kind = t % 2 ? 5 : ((t / 2) % 2 ? 7 : 6);
            putKeys(w, kind, t + m * 1000);
            w.patch(recordsAt + 32 * t + 8, w.size() - at);
        }
    }
    return w.bytes();
}

enum Mode { ModeWorld, ModeOneLayer, ModeCrossFade };

/// `count` units of the model on one parallel line, playing what `mode` asks.
std::vector<uModel*> addUnits(sUnit& units, rModel& model, rMotionList& list, Mode mode, u32 count) {
    std::vector<uModel*> added;
    for (u32 i = 0; i < count; ++i) {
        auto* unit = new uModel();
        unit->setModel(&model);
        unit->setMotionList(&list, 0);
        if (mode != ModeWorld)
            unit->setMotion(0, 0, 0, f32(i % kFrameNum), 1.0f, 0);
        if (mode == ModeCrossFade) {
            unit->setMotion(1, 1, 1e9f, f32((i * 7) % kFrameNum), 1.0f, 0);
            unit->getMotion(1).mBlend = 0.5f;
        }
        units.addUnit(kLine, unit);
        added.push_back(unit);
    }
    return added;
}

double usPerFrame(BenchMain& main, sUnit& units, u32 threads, u32 frames) {
    main.setJobThreadNum(threads);
    main.moveOneFrame();
    for (u32 frame = 0; frame < 6; ++frame)
        units.move();
    const auto start = std::chrono::steady_clock::now();
    for (u32 frame = 0; frame < frames; ++frame)
        units.move();
    return secondsSince(start) * 1e6 / frames;
}

/// One matrix product per joint of the units' own joints, as the joint pass chains them: a local matrix
/// (one table for the model) times the parent's world matrix, or the unit's for a root joint.
double productsPerFrame(const std::vector<uModel*>& units, u32 frames) {
    ZeMatrix locals[kJointNum];
    for (u32 j = 0; j < kJointNum; ++j) {
        locals[j] = ZeMatrix::identity();
        locals[j].setRow(3, ZeVector3(0.0f, 1.0f, f32(j % 5)), 1.0f);
    }
    const auto start = std::chrono::steady_clock::now();
    for (u32 frame = 0; frame < frames; ++frame) {
        for (uModel* unit : units) {
            uModel::Joint* joints = unit->getJoint(0);
            const ZeMatrix& root = *unit->getWorldMatrix(-1);
            for (u32 j = 0; j < kJointNum; ++j) {
                const u8 parent = joints[j].mParent;
                joints[j].mWorldMat = locals[j] * (parent < kJointNum ? joints[parent].mWorldMat : root);
            }
        }
    }
    return secondsSince(start) * 1e6 / frames;
}

/// The tracks of `layers` motions evaluated straight into an array for `count` models.
double tracksPerFrame(const rMotionList& list, u32 layers, u32 count, u32 frames) {
    std::vector<TrackCursor> cursors(size_t(count) * layers * 2 * kJointNum);
    std::vector<ZeQuaternion> rotations(cursors.size() / 2);
    std::vector<ZeVector3> translations(cursors.size() / 2);
    for (u32 u = 0; u < count; ++u) {
        for (u32 l = 0; l < layers; ++l) {
            const rMotionList::Motion* motion = list.getMotion(l);
            for (u32 t = 0; t < 2 * kJointNum; ++t)
                cursors[(size_t(u) * layers + l) * 2 * kJointNum + t].bind(motion->mpTracks[t], 1.0f);
        }
    }
    std::vector<f32> frame(count);
    for (u32 u = 0; u < count; ++u)
        frame[u] = f32(u % kFrameNum);
    const auto start = std::chrono::steady_clock::now();
    for (u32 f = 0; f < frames; ++f) {
        for (u32 u = 0; u < count; ++u) {
            for (u32 l = 0; l < layers; ++l) {
                const size_t base = (size_t(u) * layers + l) * 2 * kJointNum;
                for (u32 j = 0; j < kJointNum; ++j) {
                    rMotion::evalRotationTrack(cursors[base + 2 * j], rotations[base / 2 + j], frame[u],
                                               f32(kFrameNum));
                    rMotion::evalVectorTrack(gZeVectorZero, cursors[base + 2 * j + 1],
                                             translations[base / 2 + j], frame[u], f32(kFrameNum));
                }
            }
            frame[u] += 1.0f;
            if (frame[u] >= f32(kFrameNum))
                frame[u] -= f32(kFrameNum);
        }
    }
    return secondsSince(start) * 1e6 / frames;
}

constexpr u32 kDrawPrimitiveNum = 20;

/// Two joints, one palette and 20 primitives of their own parts that neither batch nor cull.
std::string drawModel() {
    ModelDesc d;
    for (u32 j = 0; j < 2; ++j) {
        d.mJoints.push_back({u8(j), j == 0 ? u8(0xFF) : u8(0), 0xFF, 0, 0.5f, 1.0f, {0.0f, 1.0f, 0.0f}});
        ZeMatrix local = ZeMatrix::identity();
        local.setRow(3, ZeVector3(0.0f, f32(j), 0.0f), 1.0f);
        d.mLocal.push_back(local);
        d.mInverse.push_back(ZeMatrix::identity());
        d.mJointMap[j] = u8(j);
    }
    cModelData::Palette palette = {};
    palette.mJointNum = 2;
    palette.mJoint[1] = 1;
    d.mPalettes.push_back(palette);
    d.mMaterials.push_back(modelMaterial(sShader::hashName("tCvMaterialStandard"), 0, 0));
    for (u32 p = 0; p < kDrawPrimitiveNum; ++p) {
        d.mPrimitives.push_back(modelPrimitive(u16(p), 0, 4 * p, 4, u16(4 * p), u16(4 * p + 3)));
        d.mPrimitives.back().mLodMask = 7;
        d.mPrimitives.back().mFlags = 0x20;  // casts shadows
        d.mPrimitives.back().mBatch = 0;
    }
    d.mVertex[0].assign(4 * kDrawPrimitiveNum * 32, 0);
    d.mIndices.assign(4 * kDrawPrimitiveNum, 0);
    d.mVertexNum = 4 * kDrawPrimitiveNum;
    d.mSphere[3] = 10.0f;
    return buildModel(d);
}

/// The draw techniques over placeholder byte code (recording needs no device shaders): two passes of one
/// pipeline each.
rShader* drawPackage() {
    using W = cShaderPackageWriter;
    W writer;
    for (const char* name : {"tCvMaterialStandard", "tCvMaterialZPass", "tCvMaterialShadowCaster"}) {
        W::Technique technique;
        technique.mHash = sShader::hashName(name);
        technique.mCombinations = {W::combination(0, 0), W::combination(0, 0)};
        technique.mShaders[W::StageVertex].push_back({{1, 2, 3, 4}, {}, {}, {}});
        technique.mShaders[W::StagePixel].push_back({{5, 6}, {}, {}, {}});
        writer.mTechniques.push_back(technique);
    }
    ZeMemoryStream out;
    if (!writer.write(out))
        return nullptr;
    std::vector<u8> bytes(static_cast<const u8*>(out.getBuffer()),
                          static_cast<const u8*>(out.getBuffer()) + out.tell());
    ZeMemoryStream stream(bytes.data(), u32(bytes.size()), ZeMemoryStream::AccessRead);
    auto* package = new rShader();
    if (!package->load(stream)) {
        delete package;
        return nullptr;
    }
    return package;
}

/// A render context over command memory of its own, reset for each frame.
struct BenchContext {
    BenchContext() : mMemory(64u << 20) {}
    void begin(u32 kind) {
        mTrans.setCommandMemory(mMemory.data(), u32(mMemory.size()), mMemory.data(), nullptr, nullptr, 0, 0,
                                nullptr, nullptr, 0, 0);
        mTrans.resetScene(2, 0);
        setKind(kind);
        cTrans::Block& block = mTrans.getBlock();
        block.mView = ZeMatrix::identity();
        block.mDepthScale = 1.0f;
        mTrans.setFloat(CvShadowGroup, 0.0f);
    }
    void setKind(u32 kind) { mTrans.getBlock().mFlags = (mTrans.getBlock().mFlags & ~0xFFu) | kind; }

    std::vector<u8> mMemory;
    cTrans mTrans;
};

/// Microseconds per frame of `count` units drawn in the main pass (depth pre-pass and colour) and the
/// shadow caster pass; `draws` gets the draws one frame records.
double modelRecordingPerFrame(BenchContext& context, rModel& model, u32 count, u32 frames, u32& draws) {
    std::vector<uModel*> units;
    for (u32 i = 0; i < count; ++i) {
        auto* unit = new uModel();
        unit->setModel(&model);
        unit->getRenderInfo().setVFCullLevel(0);
        unit->getJoint(1)->setQuat(ZeVector4(0.0f, 0.38268343f, 0.0f, 0.9238795f));
        unit->updateLocalMatrix();
        unit->updateWorldMatrix();
        units.push_back(unit);
    }
    auto frame = [&] {
        context.begin(1);
        for (uModel* unit : units)
            unit->draw(&context.mTrans);
        context.setKind(8);
        for (uModel* unit : units)
            unit->draw(&context.mTrans);
    };
    frame();
    draws = context.mTrans.getTagNum();
    const auto start = std::chrono::steady_clock::now();
    for (u32 f = 0; f < frames; ++f)
        frame();
    const double us = secondsSince(start) * 1e6 / frames;
    for (uModel* unit : units)
        delete unit;
    return us;
}

/// The same draws recorded straight: per model and pass its index buffer, technique and declaration (the
/// model's one material), per draw its sort key, stream and an indexed draw.
double directRecordingPerFrame(BenchContext& context, rModel& model, u32 count, u32 frames) {
    sShader& shader = *sShader::spInstance;
    const u32 techniques[3] = {shader.getTechnique("tCvMaterialZPass"),
                               shader.getTechnique("tCvMaterialStandard"),
                               shader.getTechnique("tCvMaterialShadowCaster")};
    const rModel::Primitive* primitives = model.getPrimitives();
    const auto start = std::chrono::steady_clock::now();
    for (u32 f = 0; f < frames; ++f) {
        context.begin(1);
        for (u32 pass = 0; pass < 3; ++pass) {
            for (u32 u = 0; u < count; ++u) {
                context.mTrans.setModelIndexBuffer(model.getIndexBuffer());
                context.mTrans.setTechnique(techniques[pass], 0);
                context.mTrans.setPass(0);
                context.mTrans.setVertexDecl(shader.getDecl(primitives[0].mDrawDecl));
                for (u32 p = 0; p < kDrawPrimitiveNum; ++p) {
                    const rModel::Primitive& primitive = primitives[p];
                    context.mTrans.setKeyPass(pass == 1 ? 5 : 1);
                    context.mTrans.setKeyOrder(u * 16 + p);
                    context.mTrans.setModelStream(0, model.getVertexBuffer(0), primitive.mVertexOffset[0],
                                                  primitive.mStride[0]);
                    context.mTrans.drawIndexed(true, cTrans::TopologyTriangleStrip, primitive.mIndexNum,
                                               primitive.mFirstIndex, primitive.mBaseVertex);
                }
            }
        }
    }
    return secondsSince(start) * 1e6 / frames;
}

template <class T>
bool loadFrom(T& resource, std::string& bytes, const char* path) {
    ZeMemoryStream stream(bytes.data(), u32(bytes.size()), ZeMemoryStream::AccessRead);
    resource.setPath(path);
    return resource.load(stream);
}

}  // namespace

int main() {
    BenchDevice benchDevice;
    // Units come from a "Unit" heap as in the game.
    ZeHeapAllocator unitHeap("Unit", 3, 0x8000000);
    zeSetSlot(ZeHeapSlot::Unit, &unitHeap);
    BenchMain main;
    main.setMaxFps(1e6f);
    std::string modelBytes = characterModel(), listBytes = motionList();
    rModel model;
    rMotionList list;
    if (!loadFrom(model, modelBytes, "bench\\character") || !loadFrom(list, listBytes, "bench\\character")) {
        std::printf("the model or the motion list did not load\n");
        return 1;
    }
    std::printf("logical processors: %u; %u joints per model\n", main.getCPULogicalProcessorNum(), kJointNum);
    const char* names[] = {"(a) world update", "(b) one layer", "(c) cross-fade"};
    // Each case's units make 1-thread, 4-thread and baseline blocks by turns for five rounds, and each keeps
    // its best block, so a busy machine shows less.
    constexpr u32 kRounds = 5;
    for (u32 count : {100u, 1000u}) {
        const u32 frames = count == 100 ? 400 : 60;
        for (Mode mode : {ModeWorld, ModeOneLayer, ModeCrossFade}) {
            double one = 1e30, four = 1e30, baseline = 1e30;
            sUnit units;
            const std::vector<uModel*> added = addUnits(units, model, list, mode, count);
            for (u32 round = 0; round < kRounds; ++round) {
                one = std::min(one, usPerFrame(main, units, 1, frames));
                four = std::min(four, usPerFrame(main, units, 4, frames));
                baseline = std::min(baseline, mode == ModeWorld ? productsPerFrame(added, frames)
                                                                : tracksPerFrame(list, mode, count, frames));
            }
            std::printf("%5u units %-17s 1 thread %9.1f us, 4 threads %9.1f us; baseline %9.1f us (%s), "
                        "1 thread / baseline %.2f\n",
                        count, names[mode], one, four, baseline,
                        mode == ModeWorld ? "matrix products" : "track evaluation", one / baseline);
        }
    }

    std::string drawBytes = drawModel();
    rModel drawn;
    rShader* package = drawPackage();
    if (!package || !loadFrom(drawn, drawBytes, "bench\\drawn")) {
        std::printf("the draw model or its techniques did not load\n");
        return 1;
    }
    BenchContext context;
    for (u32 count : {100u, 1000u}) {
        const u32 frames = count == 100 ? 200 : 30;
        u32 draws = 0;
        double models = 1e30, direct = 1e30;
        for (u32 round = 0; round < kRounds; ++round) {
            models = std::min(models, modelRecordingPerFrame(context, drawn, count, frames, draws));
            direct = std::min(direct, directRecordingPerFrame(context, drawn, count, frames));
        }
        std::printf("%5u models x %u primitives, 3 passes: %9.1f us per frame (%u items); straight draws "
                    "%9.1f us; ratio %.2f\n",
                    count, kDrawPrimitiveNum, models, draws, direct, models / direct);
    }
    delete package;
    zeSetSlot(ZeHeapSlot::Unit, nullptr);
    return 0;
}
