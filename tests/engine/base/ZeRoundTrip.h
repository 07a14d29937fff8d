#pragma once
// Saves an object into memory and loads what was written into another, in either object format.
#include "ZeMemoryStream.h"
#include "ZeObject.h"
#include "ZeSerializer.h"

#include <gtest/gtest.h>

/// `to` loaded from what `from` saves: as XML under the document name `document`, or as binary of version 1.
/// Fails the test when either side fails.
inline void roundTrip(ZeObject& from, ZeObject& to, const char* document, bool isBinary = false) {
    ZeMemoryStream out;
    ZeSerializer writer;
    ASSERT_TRUE(isBinary ? writer.saveBinary(out, 1, &from) : writer.saveXml(out, document, &from))
        << writer.getError();
    ZeMemoryStream in(out.getBuffer(), out.tell(), ZeMemoryStream::AccessRead);
    ZeSerializer reader;
    ASSERT_EQ(isBinary ? reader.loadBinary(in, 1, &to) : reader.loadXml(in, document, &to), &to)
        << reader.getError();
}
