/*
 * Loads small XML documents for six sound resource classes and checks how their lists treat the
 * elements they refer to. A table gives each class its XML names, a factory and a function that
 * reaches its list, so one test body serves every row. documentOf builds the text from a row and
 * some element ids, and load feeds that text to the resource through a memory stream.
 */
#include "SoundTestSupport.h"
#include "ZeArray.h"
#include "ZeMemoryStream.h"
#include "rSoundCurveSet.h"
#include "rSoundDirectionalSet.h"
#include "rSoundPackage.h"
#include "rSoundRandom.h"
#include "rSoundRequest.h"
#include "rSoundStreamRequest.h"

#include <memory>
#include <string>
#include <vector>

namespace {

/// A sound document whose list holds objects of one class.
struct Document {
    // These three strings go into the XML as they stand, and mpList must name the same member that
    // mpListOf returns.
    const char* mpType;
    const char* mpList;
    const char* mpElement;
    cResource* (*mpMake)();
    const ZeArray& (*mpListOf)(const cResource&);
};

// Instantiated per class to give the table a plain function pointer; the caller owns the new
// object.
template <class T>
cResource* make() {
    return new T;
}

const Document kDocuments[] = {
    {"rSoundRequestXml", "mElementList", "rSoundRequestXml::ElementData", make<rSoundRequestXml>,
     [](const cResource& r) -> const ZeArray& {
         // The downcast is unchecked, so mpMake and mpListOf of one row must use the same class.
         return static_cast<const rSoundRequestXml&>(r).mElementList;
     }},
    {"rSoundStreamRequestXml", "mElementList", "rSoundStreamRequestXml::ElementData",
     make<rSoundStreamRequestXml>,
     [](const cResource& r) -> const ZeArray& {
         return static_cast<const rSoundStreamRequestXml&>(r).mElementList;
     }},
    {"rSoundCurveSetXml", "mCurveLists", "rSoundCurveSetXml::BasicCurves", make<rSoundCurveSetXml>,
     [](const cResource& r) -> const ZeArray& {
         return static_cast<const rSoundCurveSetXml&>(r).mCurveLists;
     }},
    {"rSoundDirectionalSetXml", "mCurveLists", "rSoundDirectionalSetXml::Curve",
     make<rSoundDirectionalSetXml>,
     [](const cResource& r) -> const ZeArray& {
         return static_cast<const rSoundDirectionalSetXml&>(r).mCurveLists;
     }},
    {"rSoundRandomXml", "mElementList", "rSoundRandomXml::ElementData", make<rSoundRandomXml>,
     [](const cResource& r) -> const ZeArray& {
         return static_cast<const rSoundRandomXml&>(r).mElementList;
     }},
    {"rSoundPackageXml", "mSplitList", "rSoundPackageXml::SplitData", make<rSoundPackageXml>,
     [](const cResource& r) -> const ZeArray& { return static_cast<const rSoundPackageXml&>(r).mSplitList; }},
};

/// The document with its list of the given element ids, without the list's auto-delete value.
std::string documentOf(const Document& document, const std::vector<u32>& ids) {
    // Ids 0 and 1 go to the root object and its list, so element ids start at 2. For {2, 3} the
    // array states a count of 2 and holds two classref entries.
    std::string text =
        std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<class name=\"Sound\" type=\"") +
        document.mpType + "\" id=\"0\"><class name=\"" + document.mpList +
        "\" type=\"ZeArray\" id=\"1\"><array name=\"mpArray\" type=\"classref\" count=\"" +
        std::to_string(ids.size()) + "\">";
    for (u32 id : ids)
        text +=
            std::string("<classref type=\"") + document.mpElement + "\" id=\"" + std::to_string(id) + "\"/>";
    return text + "</array></class></class>\r\n";
}

bool load(cResource& resource, std::string bytes) {
    // The stream reads the by-value copy of the text, which lives until load has returned.
    ZeMemoryStream stream(bytes.data(), u32(bytes.size()), ZeMemoryStream::AccessRead);
    return resource.load(stream);
}

class SoundDocuments : public SoundHeapTest {};

// The lists own their elements from the start, so the load itself refuses an element listed twice, and a
// load that fails frees what it made: the checked heaps end where they began.
TEST_F(SoundDocuments, listsOwnTheirElementsSoNoneIsListedTwiceOrLeftBehind) {
    for (const Document& document : kDocuments) {
        std::unique_ptr<cResource> good(document.mpMake());
        ASSERT_TRUE(load(*good, documentOf(document, {2, 3}))) << document.mpType;
        EXPECT_EQ(document.mpListOf(*good).getLength(), 2u) << document.mpType;
        EXPECT_TRUE(document.mpListOf(*good).isAutoDelete()) << document.mpType;

        // Both entries carry id 2 and so refer to one object; an owning list that took it twice
        // would delete it twice.
        std::unique_ptr<cResource> twice(document.mpMake());
        EXPECT_FALSE(load(*twice, documentOf(document, {2, 2}))) << document.mpType;

        const std::string whole = documentOf(document, {2, 3});
        std::unique_ptr<cResource> cut(document.mpMake());
        // The cut keeps both elements whole but leaves the array and both classes unclosed.
        EXPECT_FALSE(load(*cut, whole.substr(0, whole.find("</array>")))) << document.mpType;
        EXPECT_EQ(document.mpListOf(*cut).get(0), nullptr) << document.mpType;
    }
}

}  // namespace
