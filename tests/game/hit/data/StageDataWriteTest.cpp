/*
 * Checks that stage data writers pass a refused write on to their caller. Each case makes a
 * resource with content, saves it into a writable memory stream, then saves it again into a
 * read-only one, where the answer must be false. The resource is freed at the end of its turn.
 */
#include "StageDataTestSupport.h"
#include "rLinkData.h"
#include "rObjSet.h"
#include "rReverb.h"
#include "rRouteNode.h"
#include "rScrList.h"
#include "rSprLayout.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct StageDataDeleter {
    void operator()(cResource* resource) const { delete resource; }
};

/// A resource holding what its `create` makes.
template <class T>
cResource* created() {
    T* resource = new T;
    EXPECT_TRUE(resource->create());
    return resource;
}

cResource* reverbList() {
    auto* list = new rReverbXml;
    EXPECT_TRUE(list->resizePresets(1));
    return list;
}

/// Each writer with something to write answers false into a stream that refuses writes.
TEST(StageDataWrite, everyWriterAnswersTheStreamsRefusal) {
    struct Case {
        const char* mpName;
        cResource* (*mpMake)();
        // True sends the case through saveNative; false, as for the script list, through save.
        bool mIsNative;
    };
    const Case cases[] = {
        {"route", created<rRouteNodeXml>, true},         {"route table", created<rLinkDataXml>, true},
        {"object set", created<rObjSetXml>, true},       {"reverb list", reverbList, true},
        {"sprite layout", created<rSprLayoutXml>, true}, {"script list", created<rScrList>, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mpName);
        std::unique_ptr<cResource, StageDataDeleter> resource(c.mpMake());
        ZeMemoryStream writable;
        EXPECT_TRUE(c.mIsNative ? resource->saveNative(writable) : resource->save(writable));
        // A writer that puts out no bytes would have nothing to be refused, so the second half
        // would prove nothing.
        EXPECT_GT(writable.tell(), 0u);
        u8 byte = 0;
        ZeMemoryStream readOnly(&byte, 1, ZeMemoryStream::AccessRead);
        EXPECT_FALSE(c.mIsNative ? resource->saveNative(readOnly) : resource->save(readOnly));
    }
}

}  // namespace
