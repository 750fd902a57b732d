// The document reader and the scene builder on arbitrary bytes: up to four documents (split at
// form feeds, so templates and data assets can come with the scene that uses them) are loaded,
// every scene among them is built, each built root is copied (written back to a document and
// read again), one frame runs, and everything is unloaded for the next input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "platform/assets/Assets.h"
#include "platform/assets/Document.h"
#include "platform/engine/SceneObject.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Platform::Engine& engine = QmFuzz::QuietEngine();
    Platform::Assets& assets = Platform::Assets::Get();
    std::string_view input(reinterpret_cast<const char*>(data), size);

    for (int n = 0; n < 4 && !input.empty(); ++n) {
        size_t end = n < 3 ? input.find('\f') : std::string_view::npos;
        assets.LoadText(std::string(input.substr(0, end)), "fuzz" + std::to_string(n) + ".json", "fuzz");
        input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    }
    std::vector<Platform::SceneOperationPtr> loads;
    for (const std::string& name : assets.SceneNames()) loads.push_back(assets.LoadScene(name));
    // Short steps: the reading and building are what is fuzzed here, not emitting thousands of particles.
    engine.Tick(1.0 / 1000);  // builds the scenes at its end

    std::vector<Platform::SceneObject*> roots;
    for (Platform::Scene* scene : engine.LoadedScenes())
        for (Platform::SceneObject* root : scene->RootObjects()) roots.push_back(root);
    for (Platform::SceneObject* root : roots) Platform::Instantiate(*root);
    engine.Tick(1.0 / 1000);  // the first Start and Update of everything

    // Copies and templates without a parent went to the active scene, one of the loaded ones:
    // without this every input's copies stay (and every later frame runs them).
    for (Platform::Scene* scene : engine.LoadedScenes()) engine.UnloadSceneImmediate(scene);
    assets.Clear();
    return 0;
}
