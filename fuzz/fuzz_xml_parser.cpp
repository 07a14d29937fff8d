// The XML tokenizer over any bytes.
#include "ZeMemoryStream.h"
#include "ZeXmlParser.h"

#include <cstddef>
#include <cstdint>

namespace {

// Runs the raw input through the XML tokenizer with a handler that drops the text it is given; the
// parse result is ignored, so a rejected document is no failure.
class QuietHandler : public ZeXmlHandler {
public:
    void text(const char*, u32) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20)
        return 0;
    ZeMemoryStream stream(const_cast<uint8_t*>(data), u32(size), ZeMemoryStream::AccessRead);
    QuietHandler handler;
    ZeXmlParser parser(stream);
    parser.parse(handler);
    return 0;
}
