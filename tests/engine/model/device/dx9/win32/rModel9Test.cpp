// Model buffers on the Direct3D 9 device: managed buffers of the file's bytes, kept through a device reset,
// and every seed of the model fuzz target loaded into them or refused without leaving anything behind.
#include "ModelTestSupport.h"
#include "ModelUnitTestSupport.h"
#include "cTransBuffer.h"

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

std::string readFile(const std::filesystem::path& path) {
    // Binary mode keeps line-end bytes as they are. A file that cannot be opened gives an empty
    // string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

template <class Buffer>
std::string contents(Buffer* buffer) {
    const auto* data = static_cast<const char*>(buffer->lock());
    // The bytes are copied out while the buffer is locked, as the pointer is not valid after the
    // unlock. A failed lock gives an empty string, which cannot match a block that has bytes.
    std::string bytes = data ? std::string(data, buffer->getSize()) : std::string();
    buffer->unlock();
    return bytes;
}

/// A block's bytes as the file holds them: at the offset of header field `field`.
std::string block(const std::string& file, u32 field, u32 size) {
    const u32 offset = getValue<u32>(file, field);
    // A block running past the end of the file is cut short by substr, and an offset past the end
    // throws, so this is for files the model has accepted.
    return file.substr(offset, size);
}

/// The model's buffers hold the file's blocks: managed (flags 0x40 only), none for an empty block.
void expectFileBlocks(const rModel& model, const std::string& file) {
    using H = rModel::Header;
    // The header keeps the two sizes, and likewise the two offsets, as adjacent 32-bit words,
    // hence the step of 4 bytes.
    for (u32 s = 0; s < 2; ++s) {
        const u32 size = getValue<u32>(file, offsetof(H, mVertexSize) + 4 * s);
        cTrans::VertexBuffer* buffer = model.getVertexBuffer(s);
        ASSERT_EQ(buffer != nullptr, size != 0) << "vertex data " << s + 1;
        if (!buffer)
            continue;
        EXPECT_EQ(buffer->getFlags(), u32(cTrans::Element::FlagManaged));
        EXPECT_EQ(contents(buffer), block(file, offsetof(H, mVertexOffset) + 4 * s, size)) << s + 1;
    }
    // The header counts indices, not bytes, and each has 16 bits: 18 indices are 36 bytes.
    const u32 indexBytes = 2 * getValue<u32>(file, offsetof(H, mIndexNum));
    cTrans::IndexBuffer* indices = model.getIndexBuffer();
    ASSERT_EQ(indices != nullptr, indexBytes != 0);
    if (indices) {
        EXPECT_EQ(indices->getFlags(), u32(cTrans::Element::FlagManaged));
        EXPECT_EQ(contents(indices), block(file, offsetof(H, mIndexOffset), indexBytes));
    }
}

}  // namespace

TEST_F(ModelUnitTest, everySeedOfTheModelFuzzTargetLoadsIntoManagedBuffersOrFailsCleanly) {
    const std::filesystem::path seeds = std::filesystem::path(HV_FUZZ_CORPUS) / "model";
    ASSERT_TRUE(std::filesystem::is_directory(seeds));
    const u32 elements = mpRender->getElementNum();
    u32 loaded = 0;
    for (const auto& entry : std::filesystem::directory_iterator(seeds)) {
        SCOPED_TRACE(entry.path().string());
        const std::string bytes = readFile(entry.path());
        auto* model = new rModel();
        model->setPath("test\\seed");
        // Keeps the output of the seeds out of the test log. Googletest allows one capture of
        // stdout at a time, so each pass has to end its own before the next begins.
        testing::internal::CaptureStdout();
        if (loadBytes(*model, bytes)) {
            ++loaded;
            expectFileBlocks(*model, bytes);
        }
        testing::internal::GetCapturedStdout();
        model->release();
        // Checked after the release for loaded and refused seeds alike: a buffer left by a load
        // that stopped halfway would raise the count.
        EXPECT_EQ(mpRender->getElementNum(), elements);
    }
    // Without this the test would pass on an empty directory or with every seed refused.
    EXPECT_GT(loaded, 0u);
}

TEST_F(ModelUnitTest, managedModelBuffersKeepTheirContentsThroughADeviceReset) {
    ModelDesc d;
    addJointPair(d, 1.0f);
    addPaletteAndPrimitive(d, sShader::hashName("tCvMaterialStandard"));
    // Fills the second vertex block with 32 bytes, so that both vertex buffers have contents to
    // compare after the reset.
    d.mVertex[1].assign(4 * 8, 0x5A);
    d.mPrimitives[0].mStride[1] = 8;
    const std::string file = buildModel(d);
    writeFile("model\\kept", "mod", file);
    rModel* model = load<rModel>("model\\kept");
    ASSERT_NE(model, nullptr);
    cTrans::VertexBuffer* vertices = model->getVertexBuffer(0);
    const u32 resets = mpRender->getResetCount();
    mpRender->changeDisplayMode(false, 800, 600, true);
    reset();
    // Makes sure that a reset really took place; otherwise the checks below would prove nothing.
    ASSERT_GT(mpRender->getResetCount(), resets);
    // The same object as before: Direct3D 9 keeps managed resources through a reset, so the model
    // has no need to create its buffers again.
    EXPECT_EQ(model->getVertexBuffer(0), vertices);
    expectFileBlocks(*model, file);
    model->release();
}
