#pragma once
// COLLADA document resource ("dae"): the element tree read from the file, kept until destruction.
#include "ZeCollada.h"
#include "cResource.h"

class rCollada : public cResource {
    ZE_CLASS(rCollada, cResource)
public:
    rCollada();

    const char* getExtension() const override { return "dae"; }
    /// Adds the file's elements to the tree; false for malformed or cut XML. A document of a version other
    /// than 1.1.0 loads with a message that its libraries were not read.
    bool load(ZeStream& stream) override;
    /// Writes the tree back as XML.
    bool save(ZeStream& stream) override;
    void registerProperties(ZePropertyList& list) override;

    ZeCollada& getCollada() { return mCollada; }

private:
    ZeCollada mCollada;
};
