#pragma once
// Content: the designers' data under one folder, loaded through reflection.
//
// A JSON file is one of three kinds, told by its top-level key:
//   {"type": "OtherSettings", "fields": {...}}      an asset of a reflected type
//   {"root": {object}}                              a prefab
//   {"objects": [{object}, ...]}                    a scene
// An object:
//   {"id": "cam", "name": "Main Camera", "tag": "MainCamera", "layer": "Default",
//    "active": true, "position": [0, 1, -10], "rotation": [10, 0, 0], "scale": [1, 1, 1],
//    "components": [{"type": "Camera", "id": "camera", "fields": {...}}],
//    "children": [{object}, ...]}
// or an instance of a prefab with overrides of its root and its components:
//   {"prefab": "prefabs/Enemy", "id": "e1", "name": "Enemy 1", "position": [...],
//    "overrides": {"Enemy": {"Speed": 2}, "Head:SphereCollider": {"Radius": 0.3}},
//    "components": [...], "children": [...]}
// A reference field holds null, "#id" (an object or component of the same
// file), "#id/Child/Path" (a descendant of it) or an asset path relative to
// the content folder without ".json" ("prefabs/Arrow", "materials/Red").
//
// Errors never stop the program: each is one line naming the file, the JSON
// path and what was expected.
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Base of designer data that is not in a scene: settings, materials, clips,
// animator controllers. Owned by the content cache.
class Asset : public Object {
  TW_REFLECT(Asset, Object)
 public:
  template <class V>
  void Reflect(V&) {}
  // Content path without extension, e.g. "Resources/Core/OtherSettings".
  const std::string& path() const { return path_; }
  void SetPath(std::string path) { path_ = std::move(path); }
  // Checks that need the whole asset, run once its fields have loaded; each
  // problem is a content error line ("FILE: PATH: expected ...").
  virtual void CheckLoaded(std::vector<std::string>& problems) const {}
  // What the game reads of the file only when it first needs it (a
  // texture's pixels), read now: check-content checks every file whole.
  virtual void CheckWhole(std::vector<std::string>& problems) const {}

 private:
  std::string path_;
};

// A file that could not be loaded: every problem found in it.
struct ContentErrors {
  std::vector<std::string> lines;
  bool ok() const { return lines.empty(); }
  std::string Joined() const;
};

namespace Content {

// How deep objects may nest, prefab copies included: far above any real
// level, and low enough that walking a hierarchy never runs out of stack.
constexpr int kMaxObjectDepth = 256;

void SetRoot(std::filesystem::path root);
const std::filesystem::path& Root();
// Drops every cached asset and prefab (tests, a new run).
void ClearCache();

// Loaders for files that are not JSON (".wav"), registered by the module
// that owns the type. The loader fills `error` and returns null on failure.
using FileLoader = std::function<std::unique_ptr<Asset>(const std::filesystem::path& file, std::string& error)>;
void RegisterFileLoader(std::string extension, FileLoader loader);

// An asset or prefab by content path ("prefabs/Arrow", "audio/shot.wav").
// Cached: a second load returns the same object. Null with `errors` filled
// when it cannot be loaded.
Object* Load(std::string_view path, ContentErrors& errors);
template <class T>
T* Load(std::string_view path, ContentErrors& errors) {
  return dynamic_cast<T*>(Load(path, errors));
}
// Whether `path` names a file inside the content folder, without reading it.
bool Exists(std::string_view path);
// Whether the cache holds `path`: it was loaded, or it failed to load.
bool IsCached(std::string_view path);
// The file a content path names, as content errors name it
// ("prefabs/levels/Station01" -> "prefabs/levels/Station01.json").
std::string FileLabel(std::string_view path);
// Every asset of "Resources/<folder>" (JSON assets and registered file kinds),
// in file name order. Prefabs in the folder are included as their root objects.
std::vector<Object*> LoadAll(std::string_view folder, ContentErrors& errors);
// How many times a resource folder was read from disk (for tests of caching).
int FolderReads();

// A scene file "scenes/<name>.json" built into a new scene of the world in
// the building state (see World::BeginScene). Returns the scene id, or -1.
int BuildScene(std::string_view name, ContentErrors& errors);

// Checks every JSON file under the content folder: parses it and loads it
// as its kind would load (scenes into a scratch world state that is thrown
// away, after the design checks of their components: Component::CheckDesign).
// Returns every problem found.
ContentErrors CheckAll();

// Checks what a game loads before its first frame, as CheckAll checks the
// files it reaches: builds each of `scenes` the same way, with the design
// checks of a start (LoadContext::checksEveryFile false), and reports every
// problem of those scenes and of each file in the cache, loaded by them or
// before. What loaded stays cached, so that the game starts on it.
ContentErrors CheckStart(const std::vector<std::string>& scenes);

}  // namespace Content

// Engine-level scene switching. A switch replaces every scene but the
// persistent one; the old scene's objects are destroyed and the new scene's
// objects wake at the end of the frame in which the switch completes.
struct SceneLoad {
  std::string name;
  float progress = 0.0f;  // 0 to 0.9 while building, 1 when done
  bool isDone = false;
  bool canceled = false;  // set by the caller: the switch does not happen
  ContentErrors errors;
};

namespace Scenes {
// The names of the scenes in build order, from "scenes/build.json".
std::vector<std::string> BuildList(ContentErrors& errors);
// Checks and parses the scene now; the switch happens at the end of this frame.
bool Load(std::string_view name, ContentErrors& errors);
// Builds the scene over the next frames, then switches to it.
std::shared_ptr<SceneLoad> LoadAsync(std::string_view name);
std::string ActiveSceneName();
}  // namespace Scenes

}  // namespace Engine
