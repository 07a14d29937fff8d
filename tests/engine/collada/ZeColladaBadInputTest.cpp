#include "ColladaTestSupport.h"
#include "ZeColladaScene.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using C = ZeCollada;

TEST(ColladaBadInput, everyCutFailsUntilTheRootHasEnded) {
    const std::string documents[] = {
        kColladaEveryClass,
        "<COLLADA version=\"1\"><library type=\"GEOMETRY\"><geometry><mesh><source><float_array "
        "count=\"4\">1 2"
        "</float_array></source><triangles count=\"1\"><p>0 1 2</p></triangles></mesh></geometry></library>"
        "<asset><unit name=\"cm\" meter=\"0.01\"/></asset></COLLADA>\r\n",
    };
    for (const std::string& text : documents) {
        const size_t end = text.rfind("</COLLADA>") + std::strlen("</COLLADA>");
        for (size_t cut = 0; cut <= text.size(); ++cut) {
            const u32 before = colladaStaticUsed();
            auto* document = new ZeCollada;
            const bool ok = colladaLoad(*document, text.substr(0, cut));
            delete document;
            ASSERT_EQ(ok, cut >= end) << "cut at " << cut;
            ASSERT_EQ(colladaStaticUsed(), before) << "cut at " << cut;
        }
    }
}

TEST(ColladaBadInput, malformedMarkupFailsAndKeepsTheTreeBuiltSoFar) {
    const char* const documents[] = {
        "<COLLADA><scene id=\"s\"/><node/ x></COLLADA>",
        "<COLLADA><scene id=\"s\"/><library name=\"&bogus;\"/></COLLADA>",
        "<COLLADA><scene id=\"s\"/></library></COLLADA>",
    };
    for (const char* text : documents) {
        ZeCollada document;
        EXPECT_FALSE(colladaLoad(document, text)) << text;
        const C::Scene* scene = document.getRoot().getScene();
        ASSERT_NE(scene, nullptr) << text;
        EXPECT_STREQ(scene->getId().c_str(), "s") << text;
    }
    ZeCollada empty;
    EXPECT_FALSE(colladaLoad(empty, ""));
    EXPECT_EQ(colladaDump(empty.getRoot()), colladaDump(ZeCollada().getRoot()));
}

TEST(ColladaBadInput, unknownTagsAreSkippedWithTheirWholeSubtree) {
    ZeCollada document;
    EXPECT_TRUE(colladaLoad(document,
                            "<COLLADA><foo a=\"1\"><scene id=\"inner\"><node/></scene><bar>text<baz/>"
                            "</bar></foo><scene id=\"real\"><unknown><node id=\"x\"><node/></node>"
                            "</unknown><node id=\"y\"/></scene></COLLADA>"));
    const C::COLLADA& root = document.getRoot();
    ASSERT_EQ(root.getChildNum(), 1u);
    const C::Scene* scene = root.getScene();
    EXPECT_STREQ(scene->getId().c_str(), "real");
    ASSERT_EQ(scene->getChildNum(), 1u);
    EXPECT_STREQ(static_cast<C::Node*>(scene->getFirstChild())->getNodeId().c_str(), "y");
}

TEST(ColladaBadInput, documentsBeyondTheParsersLimitsFail) {
    std::string deep = "<COLLADA><scene>";
    for (u32 i = 0; i < 600; ++i)
        deep += "<node>";
    for (u32 i = 0; i < 600; ++i)
        deep += "</node>";
    deep += "</scene></COLLADA>";
    const std::string longTag = "<COLLADA><scene id=\"" + std::string(5000, 'x') + "\"/></COLLADA>";
    for (const std::string& text : {deep, longTag}) {
        const u32 before = colladaStaticUsed();
        {
            ZeCollada document;
            EXPECT_FALSE(colladaLoad(document, text));
        }
        EXPECT_EQ(colladaStaticUsed(), before);
    }
}
