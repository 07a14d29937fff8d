#pragma once
// Message files for the message tests: written with the project's writer and loaded as resources.
#include "ZeMemoryStream.h"
#include "cMessageWriter.h"
#include "rMessage.h"

#include <gtest/gtest.h>

#include <vector>

/// A message resource holding `bytes`, with one reference for the caller.
inline rMessage* messageResource(const std::vector<u8>& bytes, const char* path = "message\\test") {
    auto* resource = new rMessage;
    resource->setPath(path);
    ZeMemoryStream stream(const_cast<u8*>(bytes.data()), u32(bytes.size()), ZeMemoryStream::AccessRead);
    EXPECT_TRUE(resource->load(stream));
    return resource;
}

/// A writer over a 128-texel font of 8 x 8 cells, end code 1.
inline cMessageWriter fontWriter() { return cMessageWriter(128, 8, 8, 1); }
