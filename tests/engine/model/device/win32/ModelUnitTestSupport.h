#pragma once
// Model units on the device: a renderer, a resource manager over a data folder of the test's own (with the
// system files of the program's data folder) and a shader system; model, motion-list and texture files
// written there and loaded through the resource manager.
#include "ModelBuilder.h"
#include "MotionBuilder.h"
#include "RenderTestData.h"
#include "RenderTestDevice.h"
#include "cTextureWriter.h"
#include "rModel.h"
#include "rMotionList.h"
#include "rTexture.h"
#include "sResource.h"
#include "sShader.h"
#include "uModel.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

/// The technique hash of the test models' materials.
constexpr u32 kTechnique = 0x1234ABCD;

/// The rotation by `angle` radians about the unit `axis`.
inline ZeQuaternion axisAngle(const ZeVector3& axis, f32 angle) {
    const f32 s = std::sin(angle * 0.5f);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f)};
}

/// Equal rotations: q and -q are the same.
inline bool sameRotation(const ZeQuaternion& a, const ZeQuaternion& b, f32 tolerance = 1e-4f) {
    return std::fabs(std::fabs(dot(a, b)) - 1.0f) <= tolerance;
}

/// Joint 1 `height` above joint 0 in the pose, both bound at the origin, and one palette of the two.
inline void addJointPair(ModelDesc& d, f32 height) {
    addPosedJoint(d, 0, 0xFF, {0, 0, 0}, 1.0f, 1.0f);
    addPosedJoint(d, 1, 0, {0, height, 0}, 1.0f, 1.0f);
    cModelData::Palette palette = {};
    palette.mJointNum = 2;
    palette.mJoint[1] = 1;
    d.mPalettes.push_back(palette);
}

/// Palettes over every joint in array order (32 joints each, at least one palette), one material of
/// `technique` and one primitive of four vertices: what a jointed test model needs besides its joints.
inline void addPaletteAndPrimitive(ModelDesc& d, u32 technique) {
    constexpr u32 kMax = cModelData::kPaletteJointMax;
    const u32 jointNum = u32(d.mJoints.size());
    const u32 paletteNum = std::max(1u, (jointNum + kMax - 1) / kMax);
    for (u32 p = 0; p < paletteNum; ++p) {
        cModelData::Palette palette = {};
        palette.mJointNum = std::min(jointNum - p * kMax, kMax);
        for (u32 i = 0; i < palette.mJointNum; ++i)
            palette.mJoint[i] = u8(p * kMax + i);
        d.mPalettes.push_back(palette);
    }
    d.mMaterials.push_back(modelMaterial(technique, 0, 0));
    d.mPrimitives.push_back(modelPrimitive(0, 0, 0, 4, 0, 3));
    d.mVertex[0].assign(4 * 32, 0x11);
    d.mIndices = {0, 1, 2, 3};
    d.mVertexNum = 4;
}

/// A jointed test model (addPaletteAndPrimitive, technique 0x1234ABCD) of `count` joints in a chain, each
/// the child of the one before: joint 0 at the origin, each other `step` from its parent in the pose, whose
/// local matrices turn as `turn` does.
inline ModelDesc chainedJoints(u32 count, const ZeVector3& step,
                               const ZeMatrix& turn = ZeMatrix::identity()) {
    ModelDesc d;
    for (u32 j = 0; j < count; ++j) {
        const ZeVector3 offset = j == 0 ? ZeVector3() : step;
        d.mJoints.push_back(modelJoint(u8(j), j == 0 ? 0xFF : u8(j - 1), 0xFF, offset, 1.0f, 1.0f));
        ZeMatrix local = turn;
        local.setRow(3, offset, 1.0f);
        d.mLocal.push_back(local);
        d.mInverse.push_back(ZeMatrix::identity());
        d.mJointMap[j] = u8(j);
    }
    addPaletteAndPrimitive(d, 0x1234ABCD);
    return d;
}

/// A jointed test model (addPaletteAndPrimitive, the standard material's technique) of joint 0 at its
/// origin and joint 5, its child, ten above it.
inline ModelDesc jointZeroAndFiveModel() {
    ModelDesc d;
    addPosedJoint(d, 0, 0xFF, {0, 0, 0}, 1.0f, 1.0f);
    addPosedJoint(d, 5, 0, {0, 10, 0}, 1.0f, 1.0f);
    addPaletteAndPrimitive(d, sShader::hashName("tCvMaterialStandard"));
    return d;
}

class ModelUnitTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        share(640, 480);
        // The shader package, fur table and system textures the shader system loads at construction.
        const std::filesystem::path system = mFolder.path() / "nativePC" / "system";
        std::filesystem::create_directories(system.parent_path());
        if (!systemFiles().takeSpare(system))
            linkFolder(systemFiles().copy(), system);
        mpResources = new sResource();
        mpResources->setRootDirectory(mFolder.path().string().c_str());
        mpShader = new sShader();
    }
    void TearDown() override {
        delete mpShader;
        delete mpResources;
        // The links go on to the next test unless this one replaced one of them.
        if (!mIsSystemWritten)
            systemFiles().keepSpare(mFolder.path() / "nativePC" / "system");
        RenderTest::TearDown();
    }

    /// The system files of the program's data folder, copied once for the process. Each test's folder takes
    /// a folder of hard links to them, far cheaper under Wine than a copy; writeFile replaces a link, never
    /// writes through it. A test hands its links on to the next by moving them, one step where linking
    /// takes one per file.
    class SystemFiles {
    public:
        SystemFiles() {
            std::filesystem::copy(dataFolder() + "\\nativePC\\system", copy(),
                                  std::filesystem::copy_options::recursive);
        }
        std::filesystem::path copy() const { return mFolder.path() / "copy"; }
        /// Moves the links a test left to `to`; false when there are none.
        bool takeSpare(const std::filesystem::path& to) {
            std::error_code error;
            if (mHasSpare)
                std::filesystem::rename(spare(), to, error);
            const bool isTaken = mHasSpare && !error;
            mHasSpare = false;
            return isTaken;
        }
        /// Keeps a test's links at `from` for the next test.
        void keepSpare(const std::filesystem::path& from) {
            std::error_code error;
            std::filesystem::rename(from, spare(), error);
            mHasSpare = !error;
        }

    private:
        std::filesystem::path spare() const { return mFolder.path() / "spare"; }

        ZeTestFolder mFolder;
        bool mHasSpare = false;
    };
    static SystemFiles& systemFiles() {
        static SystemFiles sFiles;
        return sFiles;
    }
    /// The folder `to` with a hard link to every file of `from`, folder by folder.
    static void linkFolder(const std::filesystem::path& from, const std::filesystem::path& to) {
        std::filesystem::create_directories(to);
        for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(from)) {
            if (entry.is_directory())
                linkFolder(entry.path(), to / entry.path().filename());
            else
                std::filesystem::create_hard_link(entry.path(), to / entry.path().filename());
        }
    }
    /// Writes `bytes` as the native file of a resource name and extension.
    void writeFile(const std::string& name, const char* extension, const std::string& bytes) {
        std::string path = "nativePC/" + name + "." + extension;
        for (char& c : path) {
            if (c == '\\')
                c = '/';
        }
        const std::filesystem::path file = mFolder.path() / path;
        std::filesystem::create_directories(file.parent_path());
        std::filesystem::remove(file);
        std::ofstream(file, std::ios::binary).write(bytes.data(), long(bytes.size()));
        mIsSystemWritten |= path.rfind("nativePC/system/", 0) == 0;
    }
    /// A 4 x 4 texture file of one colour byte.
    void writeTexture(const std::string& name, u8 value) {
        cTextureWriter writer(2, 21, 4, 4, 0, 1);
        const std::vector<u8> texels(64, value);
        writer.setLevel(0, 0, texels.data(), u32(texels.size()));
        const std::vector<u8> bytes = writer.bytes();
        writeFile(name, "tex", std::string(bytes.begin(), bytes.end()));
    }
    /// A 4 x 4 base map "texture\base": the left two columns of `left` (red, green, blue, alpha), the right
    /// two of `right`.
    void writeBaseMap(const u8 (&left)[4], const u8 (&right)[4]) {
        cTextureWriter writer(2, 21, 4, 4, 0, 1);
        std::vector<u8> texels;
        for (u32 y = 0; y < 4; ++y) {
            for (u32 x = 0; x < 4; ++x) {
                const u8* c = x < 2 ? left : right;
                const u8 bgra[4] = {c[2], c[1], c[0], c[3]};
                texels.insert(texels.end(), bgra, bgra + 4);
            }
        }
        writer.setLevel(0, 0, texels.data(), u32(texels.size()));
        const std::vector<u8> bytes = writer.bytes();
        writeFile("texture\\base", "tex", std::string(bytes.begin(), bytes.end()));
    }
    template <class T>
    T* load(const char* name) {
        return static_cast<T*>(mpResources->getResource(&T::sClassRecord, name, sResource::RequestLoad));
    }
    template <class T>
    T* find(const char* name) {
        return static_cast<T*>(mpResources->getResource(&T::sClassRecord, name, sResource::RequestFindOnly));
    }
    /// The model file of a description, loaded; the caller owns a reference.
    rModel* loadModel(const char* name, const ModelDesc& desc) {
        writeFile(name, "mod", buildModel(desc));
        return load<rModel>(name);
    }
    rMotionList* loadMotionList(const char* name, const std::vector<motion_file::EntryDesc>& entries) {
        writeFile(name, "lmt", motion_file::buildLmt(entries));
        return load<rMotionList>(name);
    }
    /// Reference count of a cached resource, 0 when it is not cached.
    template <class T>
    s32 refCount(const char* name) {
        T* resource = find<T>(name);
        if (!resource)
            return 0;
        const s32 count = resource->getRefCount() - 1;
        resource->release();
        return count;
    }
    /// Occupied blocks of the shader system's whole object table.
    u32 objectBlocks() const {
        u32 blocks = 0;
        for (u32 row = 0; row < sShader::kObjectRowNum; ++row)
            blocks += u32(__builtin_popcount(mpShader->getObjectRowMask(row)));
        return blocks;
    }

    sResource* mpResources = nullptr;
    /// Whether writeFile replaced a system file, whose folder then goes with the test's.
    bool mIsSystemWritten = false;
    sShader* mpShader = nullptr;
};

/// A model of the test's and a recording context over command memory of its own.
class ModelContextTest : public ModelUnitTest {
protected:
    void SetUp() override {
        ModelUnitTest::SetUp();
        mMemory.assign(0x20000, 0);
        mTrans.setCommandMemory(mMemory.data(), u32(mMemory.size()), mMemory.data(), nullptr, nullptr, 0, 0,
                                nullptr, nullptr, 0, 0);
        mTrans.resetScene(2, 0);
    }
    void TearDown() override {
        cResource::replaceRef(mpModel);
        ModelUnitTest::TearDown();
    }

    rModel* mpModel = nullptr;
    std::vector<u8> mMemory;
    cTrans mTrans;
};
