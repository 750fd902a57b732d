#pragma once
// A designer-made data object (a level definition, an item, a tool definition) whose identity
// is its asset name. Data assets are loaded from documents and live as long as their source.
#include <string>
#include <string_view>

#include "platform/engine/Object.h"

namespace Platform {

class FieldVisitor;

class DataAsset : public EngineObject {
public:
    const std::string& AssetName() const { return assetName; }
    void SetAssetName(std::string n) { assetName = std::move(n); }
    virtual std::string_view TypeName() const { return "DataAsset"; }
    virtual void Describe(FieldVisitor& f) {}
    // Called once every asset of the same load has its fields.
    virtual void OnLoaded() {}

private:
    std::string assetName;
};

}  // namespace Platform
