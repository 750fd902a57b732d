#pragma once
// Building scene objects from JSON object trees and writing them back.
//
// An object:   {"name": "Root", "id": 1, "active": true, "layer": 0, "tag": "",
//               "position": [x, y, z], "rotation": z or [x, y, z], "scale": [x, y, z],
//               "rect": {"anchorMin": [..], "anchorMax": [..], "pivot": [..],
//                        "anchoredPosition": [..], "sizeDelta": [..]},
//               "components": [{"type": "SpriteRenderer", "id": 2, "enabled": true, ...fields}],
//               "children": [ ...objects ]}
// or an instance of a template: {"template": "Name", "name": ..., "position": ..., "active": ...}.
// A scene document is {"scene": "Name", "objects": [...]}; a template document is
// {"template": "Name", "root": {...}}; data assets are {"type": "LevelSO", "name": "Level1", ...}
// or {"assets": [...]}.
//
// Objects are built inactive, their fields and references resolved, and only then activated,
// so Awake and OnEnable see a complete tree. A bad document builds nothing and gives one error
// naming the document, the object, the component and the field.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/Field.h"
#include "platform/assets/JsonRead.h"
#include "platform/assets/Template.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"

namespace Platform {

// Object trees of documents may nest this deep, counting children and template instances.
constexpr int MaxObjectDepth = 100;

struct BuildResult {
    bool ok = false;
    std::string error;                // the first error, with its place
    std::vector<std::string> errors;  // every error
    std::vector<SceneObject*> roots;
};

// Builds object trees under a parent, or as roots of a scene when parent is null.
BuildResult BuildObjects(const std::vector<Json>& objects, const std::string& document, SceneObject* parent,
                         Scene* scene);
// Fills a scene from a scene document.
BuildResult BuildScene(const Json& sceneDocument, const std::string& document, Scene& scene);

// Writes an object tree; references inside it become local ids, others live instance ids.
Json WriteObjectTree(const SceneObject& root);

// Creates a copy of a template under the parent (or in the active scene). Null on error (logged).
SceneObject* Instantiate(const Template& t, SceneObject* parent = nullptr);
SceneObject* Instantiate(const Template& t, Vec3 position, SceneObject* parent = nullptr);
// Copies a live object tree; references inside the copy point into the copy.
SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr);

}  // namespace Platform
