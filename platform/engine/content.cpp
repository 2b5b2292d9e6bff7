/*
 * Turns content files into live objects: assets and prefabs are loaded once and cached by path,
 * scenes are built afresh on each request. Content::Load picks a registered file loader or parses
 * JSON, which becomes an asset or a prefab template; scenes and prefabs share Builder, which first
 * creates the objects and then loads their fields, so references can be resolved. Resolving a path
 * calls Content::Load again, so loads nest. Problems are collected as text lines instead of
 * stopping at the first one. Scenes swaps a built scene in at the end of a frame. Cache, loaders
 * and root folder live in one shared state.
 */
#include "platform/engine/content.h"

#include "platform/engine/files.h"
#include "platform/engine/layers.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>

namespace Engine {

namespace fs = std::filesystem;

std::string ContentErrors::Joined() const {
  std::string out;
  for (const auto& line : lines) out += line + "\n";
  return out;
}

// Tag and layer names of the project.
class TagsAndLayers : public Asset {
  TW_REFLECT(TagsAndLayers, Asset)
 public:
  template <class V>
  void Reflect(V& v) {
    v("Tags", Tags);
    v("Layers", Layers);
  }
  std::vector<std::string> Tags;
  std::map<int, std::string> Layers;
};

namespace {

// At most one of asset and prefab is set. Both are empty after a failed load and also while the
// load is still under way, and get() is then null.
struct CacheEntry {
  std::unique_ptr<Asset> asset;  // JSON assets and file assets
  Ref<GameObject> prefab;        // prefab roots live in the world as templates
  ContentErrors errors;          // a failed load is remembered, not retried
  Object* get() const { return asset ? static_cast<Object*>(asset.get()) : prefab.get(); }
};

// The std::less<> maps can be searched with a string_view without making a temporary string.
struct ContentState {
  fs::path root = "content";
  std::map<std::string, CacheEntry, std::less<>> cache;
  std::map<std::string, Content::FileLoader, std::less<>> loaders;
  std::map<std::string, std::vector<Object*>, std::less<>> folders;
  // Counts the LoadAll calls that were not answered from the folders map.
  int folderReads = 0;
};

// Made on first use, so file loaders can be registered before any content is read.
ContentState& S() {
  static ContentState s;
  return s;
}

// "prefabs/Arrow" -> "prefabs/Arrow.json"; paths with an extension stay.
fs::path FileOf(std::string_view path) {
  fs::path p(path);
  if (!p.has_extension()) p += ".json";
  return S().root / p;
}

// Only a whole ".." part is refused: "a..b" passes, while "a/../b" fails even though it would end
// up inside the folder.
bool SafeContentPath(std::string_view path) {
  // Designer paths stay inside the content folder.
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
  for (const auto& part : fs::path(path))
    if (part == "..") return false;
  return true;
}

// Both kinds of failure become one "label: $: expected ..." line, where $ stands for the whole
// document. The label is passed in because error lines name the file as designers do, not by its
// place on disk.
bool ReadJson(const fs::path& file, const std::string& label, Json& out, ContentErrors& errors) {
  std::string text, error;
  if (!ReadRegularFile(file, kMaxContentFileBytes, text, error)) {
    errors.lines.push_back(label + ": $: expected " + error);
    return false;
  }
  try {
    out = Json::parse(text);
  } catch (const Json::exception& e) {
    errors.lines.push_back(label + ": $: expected valid JSON (" + e.what() + ")");
    return false;
  }
  return true;
}

// How many levels the hierarchy under `root` has, itself included. Walked
// without recursion: it is what keeps the recursive walks bounded.
int Height(const Transform* root) {
  int height = 0;
  std::vector<std::pair<const Transform*, int>> todo{{root, 1}};
  while (!todo.empty()) {
    // Copied out, not bound by reference, because pop_back destroys the element.
    auto [t, depth] = todo.back();
    todo.pop_back();
    height = std::max(height, depth);
    for (const Transform* child : t->children()) todo.push_back({child, depth + 1});
  }
  return height;
}

std::string DepthLimit() {
  return "objects nested at most " + std::to_string(Content::kMaxObjectDepth) + " deep";
}

// The path of a content file as designers name it. Worked out on the names
// alone: resolving links would name a link's target (/dev/zero) instead.
std::string Label(const fs::path& file) {
  fs::path rel = file.lexically_relative(S().root);
  // With the root "content", "content/scenes/A.json" becomes "scenes/A.json". A file outside the
  // root gives an empty or ".." result and keeps its full path.
  return (rel.empty() || *rel.begin() == ".." ? file : rel).generic_string();
}

// --- building objects from JSON -----------------------------------------------

class Builder : public LoadContext {
 public:
  // The scene is used only when templates is false; templates belong to no scene being built.
  // Calls go in a fixed order: BuildObject for the roots, then LoadPendingFields, then CheckDesign
  // if wanted. The parsed JSON must outlive LoadPendingFields, which reads it through stored
  // pointers.
  Builder(std::string file, int scene, bool templates)
      : LoadContext(std::move(file)), scene_(scene), templates_(templates) {}

  // Recurses through ApplyObjectKeys for the children. A null result has already been reported,
  // and the caller goes on with the siblings, so one pass finds as many errors as it can.
  GameObject* BuildObject(const Json& j, Transform* parent) {
    if (!j.is_object()) {
      Error("an object");
      return nullptr;
    }
    // Tested before anything is created, so deeply nested JSON stops the recursion here.
    if (depth_ >= Content::kMaxObjectDepth) {
      Error(DepthLimit());
      return nullptr;
    }
    ++depth_;
    GameObject* go = nullptr;
    if (const Json* prefab = Detail::ObjectFind(j, "prefab"))
      go = InstancePrefab(*prefab, parent);
    else
      go = NewObject(parent);
    if (go) ApplyObjectKeys(j, go);
    --depth_;
    return go;
  }

  // Field loads wait until every object of the file exists, so references
  // can point forwards.
  void LoadPendingFields() {
    // Loads in the order queued. An object queues its own components before its overrides, so an
    // override of the same component is applied last. The saved path makes errors point at the
    // right place in the file, long after the walk has left it.
    for (auto& p : pending_) {
      RestorePath(p.path);
      p.target->type().load(*p.target, *p.fields, *this);
    }
    pending_.clear();
  }

  // The design checks of every component the file adds or overrides, once
  // all of its fields have loaded.
  void CheckDesign() {
    for (const auto& [component, path] : designed_) {
      RestorePath(path);
      component->CheckDesign(*this);
    }
  }

  Object* Resolve(std::string_view ref, std::string& why) override {
    // The reference must not be empty, as front() reads its first character.
    if (ref.front() != '#') {
      if (!SafeContentPath(ref)) {
        why = "asset paths stay inside the content folder";
        return nullptr;
      }
      // The nested errors stay out of this file's list: the reference is reported here in one
      // line, and the details remain in the cache entry of the file that failed.
      ContentErrors errors;
      Object* asset = Content::Load(ref, errors);
      if (!asset) why = "asset \"" + std::string(ref) + "\" could not be loaded";
      return asset;
    }
    // "#boss/Arm/Hand" splits into the id "boss" and the child path "Arm/Hand"; "#boss" alone
    // gives the registered object or component itself.
    std::string_view rest = ref.substr(1);
    size_t slash = rest.find('/');
    std::string id(rest.substr(0, slash));
    auto it = ids_.find(id);
    if (it == ids_.end()) {
      why = "no object or component has the id \"" + id + "\" in this file";
      return nullptr;
    }
    if (slash == std::string_view::npos) return it->second;
    GameObject* go = Detail::AsGameObject(it->second);
    Transform* t = go ? go->transform()->Find(rest.substr(slash + 1)) : nullptr;
    if (!t) why = "\"" + std::string(ref) + "\" names no child";
    return t ? t->gameObject() : nullptr;
  }

 private:
  // The fields pointer leads into the caller's JSON document and owns nothing.
  struct Pending {
    Object* target;
    const Json* fields;
    std::vector<std::string> path;
  };

  GameObject* NewObject(Transform* parent) {
    World& w = World::Get();
    return templates_ ? w.CreateTemplate("GameObject", parent) : w.CreateObjectIn(scene_, "GameObject", parent);
  }

  GameObject* InstancePrefab(const Json& ref, Transform* parent) {
    Push("prefab");
    std::string path;
    GameObject* original = nullptr;
    if (Detail::LoadString(ref, path, *this)) {
      std::string why;
      // An id reference is refused, since a prefab has to come from a file. In both refused cases
      // no reason is set, and the message below goes out without brackets.
      Object* found = path.empty() || path.front() == '#' ? nullptr : Resolve(path, why);
      original = dynamic_cast<GameObject*>(found);
      if (!original) Error("the path of a prefab" + (why.empty() ? "" : " (" + why + ")"));
    }
    // BuildObject has already counted this object in depth_, and the prefab's root takes that same
    // level, hence the minus one: at depth_ 3 a prefab two levels high reaches 3 - 1 + 2 = 4.
    if (original && depth_ - 1 + Height(original->transform()) > Content::kMaxObjectDepth) {
      Error(DepthLimit() + ", counting the levels of \"" + path + "\"");
      original = nullptr;
    }
    Pop();
    if (!original) return nullptr;
    CopyContext map;
    World& w = World::Get();
    // A prefab inside a prefab is copied as a template, so it never runs.
    return templates_ ? w.InstantiateTemplate(original, parent, map) : w.InstantiateIn(scene_, original, parent, map);
  }

  void ApplyObjectKeys(const Json& j, GameObject* go) {
    static const char* const kKeys[] = {"id",       "name",  "tag",        "layer",    "active",    "position",
                                        "rotation", "scale", "components", "children", "prefab",    "overrides"};
    // An unknown key is reported, yet the known ones are still applied, so their errors show up in
    // the same run.
    for (auto it = j.begin(); it != j.end(); ++it)
      if (std::find_if(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return it.key() == k; }) ==
          std::end(kKeys)) {
        Push(it.key());
        Error("an object key (id, name, tag, layer, active, position, rotation, scale, components, children, "
              "prefab or overrides)");
        Pop();
      }
    if (const Json* v = Detail::ObjectFind(j, "id")) RegisterId(*v, go);
    if (const Json* v = Detail::ObjectFind(j, "name")) {
      std::string name;
      Push("name");
      if (Detail::LoadString(*v, name, *this)) {
        go->SetName(name);
        // The object and its transform each carry a name, and the two are kept equal.
        go->transform()->SetName(name);
      }
      Pop();
    }
    if (const Json* v = Detail::ObjectFind(j, "tag")) LoadTag(*v, go);
    if (const Json* v = Detail::ObjectFind(j, "layer")) LoadLayer(*v, go);
    if (const Json* v = Detail::ObjectFind(j, "active")) {
      bool active = true;
      Push("active");
      if (Detail::LoadBool(*v, active, *this)) go->SetActive(active);
      Pop();
    }
    LoadTransform(j, go);
    // The order of these three steps matters. Overrides look for components on the object, so its
    // own have to be added first. Children come last, so an override path can only name children
    // that the prefab brought along, not those listed in this file.
    if (const Json* v = Detail::ObjectFind(j, "components")) LoadComponents(*v, go);
    if (const Json* v = Detail::ObjectFind(j, "overrides")) LoadOverrides(*v, go);
    if (const Json* v = Detail::ObjectFind(j, "children")) {
      Push("children");
      if (Detail::IsArray(*v, *this))
        for (size_t i = 0; i < v->size(); ++i) {
          Push(i);
          BuildObject((*v)[i], go->transform());
          Pop();
        }
      Pop();
    }
  }

  // Objects and components share one set of ids per file. Prefabs are loaded by a Builder of their
  // own, so their ids neither clash with these nor can be referred to from here.
  void RegisterId(const Json& v, Object* target) {
    Push("id");
    std::string id;
    if (Detail::LoadString(v, id, *this)) {
      // A slash would be taken for the start of a child path when the reference is resolved.
      if (id.empty() || id.find('/') != std::string::npos)
        Error("an id without \"/\"");
      else if (!ids_.emplace(id, target).second)
        Error("an id not used before in this file (\"" + id + "\" is taken)");
    }
    Pop();
  }

  void LoadTag(const Json& v, GameObject* go) {
    Push("tag");
    std::string tag;
    if (Detail::LoadString(v, tag, *this)) {
      // The list of tags must be in place before other content loads; SetRoot fills it.
      if (Layers::IsTag(tag))
        go->SetTag(tag);
      else
        Error("a tag listed in Resources/Engine/TagsAndLayers, not \"" + tag + "\"");
    }
    Pop();
  }

  void LoadLayer(const Json& v, GameObject* go) {
    Push("layer");
    std::string name;
    if (Detail::LoadString(v, name, *this)) {
      int layer = Layers::NameToLayer(name);
      if (layer >= 0)
        go->SetLayer(layer);
      else
        Error("a layer named in Resources/Engine/TagsAndLayers, not \"" + name + "\"");
    }
    Pop();
  }

  // Only the keys present are written, so a prefab instance keeps the prefab's position, rotation
  // or scale where the file gives none. Each value starts from the current one before it is
  // loaded.
  void LoadTransform(const Json& j, GameObject* go) {
    Transform* t = go->transform();
    if (const Json* v = Detail::ObjectFind(j, "position")) {
      Vector3 p = t->localPosition();
      Push("position");
      FieldTraits<Vector3>::Load(*v, p, *this);
      Pop();
      t->SetLocalPosition(p);
    }
    if (const Json* v = Detail::ObjectFind(j, "rotation")) {
      Quaternion q = t->localRotation();
      Push("rotation");
      FieldTraits<Quaternion>::Load(*v, q, *this);
      Pop();
      t->SetLocalRotation(q);
    }
    if (const Json* v = Detail::ObjectFind(j, "scale")) {
      Vector3 s = t->localScale();
      Push("scale");
      FieldTraits<Vector3>::Load(*v, s, *this);
      Pop();
      t->SetLocalScale(s);
    }
  }

  void LoadComponents(const Json& list, GameObject* go) {
    Push("components");
    if (Detail::IsArray(list, *this))
      for (size_t i = 0; i < list.size(); ++i) {
        Push(i);
        LoadComponent(list[i], go);
        Pop();
      }
    Pop();
  }

  void LoadComponent(const Json& j, GameObject* go) {
    if (!Detail::IsObject(j, *this)) return;
    for (auto it = j.begin(); it != j.end(); ++it)
      if (it.key() != "type" && it.key() != "id" && it.key() != "fields") {
        Push(it.key());
        Error("a component key (type, id or fields)");
        Pop();
      }
    const Json* typeJson = Detail::ObjectFind(j, "type");
    std::string typeName;
    Push("type");
    // The comma expression reports a missing type and yields false, which keeps the unknown-type
    // error below from being added on top.
    bool named = typeJson ? Detail::LoadString(*typeJson, typeName, *this) : (Error("a component type"), false);
    const TypeInfo* type = named ? Types::Find(typeName) : nullptr;
    if (named && (!type || !type->isComponent || !type->create))
      Error("a known component type, not \"" + typeName + "\"");
    Pop();
    if (!type || !type->isComponent || !type->create) return;
    // The component exists from here on, so an id can point to it, but its fields keep their
    // defaults until LoadPendingFields.
    Component* c = go->AddComponent(*type);
    if (const Json* id = Detail::ObjectFind(j, "id")) RegisterId(*id, c);
    Push("fields");
    // Noted even when the file gives no fields, because a component left at its defaults has to
    // pass its design checks too.
    designed_.push_back({c, SavePath()});
    Pop();
    if (const Json* fields = Detail::ObjectFind(j, "fields")) {
      Push("fields");
      if (Detail::IsObject(*fields, *this)) pending_.push_back({c, fields, SavePath()});
      Pop();
    }
  }

  // {"Enemy": {...}, "Head/Neck:SphereCollider": {...}}
  void LoadOverrides(const Json& j, GameObject* go) {
    Push("overrides");
    if (Detail::IsObject(j, *this))
      for (auto it = j.begin(); it != j.end(); ++it) {
        Push(it.key());
        const std::string& key = it.key();
        // The last colon divides the key: "Head/Neck:SphereCollider" gives the child "Head/Neck"
        // and the type "SphereCollider". Without a colon the whole key is a type on the object
        // itself.
        size_t colon = key.rfind(':');
        std::string typeName = colon == std::string::npos ? key : key.substr(colon + 1);
        std::string childPath = colon == std::string::npos ? "" : key.substr(0, colon);
        Transform* t = childPath.empty() ? go->transform() : go->transform()->Find(childPath);
        // The type name has to match exactly, so naming a base class finds nothing. Of several
        // components of one type, the first is taken.
        Component* target = nullptr;
        if (t)
          for (auto& c : t->gameObject()->components())
            if (c->type().name == typeName) {
              target = c.get();
              break;
            }
        if (!target) {
          Error("\"Type\" or \"Child/Path:Type\" naming a component of the prefab");
        } else if (Detail::IsObject(it.value(), *this)) {
          pending_.push_back({target, &it.value(), SavePath()});
          designed_.push_back({target, SavePath()});
        }
        Pop();
      }
    Pop();
  }

  int scene_;
  bool templates_;
  int depth_ = 0;  // of the object being built, in this file's hierarchy
  // Filled while the objects are built and read when the fields load, which is why references may
  // point forwards.
  std::map<std::string, Object*, std::less<>> ids_;
  std::vector<Pending> pending_;
  std::vector<std::pair<Component*, std::vector<std::string>>> designed_;  // with the path of its fields
};

class AssetLoadContext : public LoadContext {
 public:
  using LoadContext::LoadContext;
  // Like Builder, an asset may refer to other content by path, and a failed load is reported here
  // in a single line.
  Object* Resolve(std::string_view ref, std::string& why) override {
    if (ref.front() == '#') {
      why = "assets hold no objects, so \"#id\" references are not allowed here";
      return nullptr;
    }
    if (!SafeContentPath(ref)) {
      why = "asset paths stay inside the content folder";
      return nullptr;
    }
    ContentErrors errors;
    Object* asset = Content::Load(ref, errors);
    if (!asset) why = "asset \"" + std::string(ref) + "\" could not be loaded";
    return asset;
  }
};

// Expects an object that has a "type" key, as Load has checked: operator[] on a const Json must
// not be given a missing key.
void LoadAssetFile(const Json& j, const std::string& label, const std::string& path, CacheEntry& entry) {
  AssetLoadContext ctx(label);
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "type" && it.key() != "fields") {
      ctx.Push(it.key());
      ctx.Error("an asset key (type or fields)");
      ctx.Pop();
    }
  std::string typeName;
  ctx.Push("type");
  const TypeInfo* type = nullptr;
  if (Detail::LoadString(j["type"], typeName, ctx)) {
    type = Types::Find(typeName);
    // Components are refused because they live on objects, types without create cannot be made,
    // and the IsA test is what makes the static_cast below valid.
    if (!type || type->isComponent || !type->create || !type->IsA(Asset::StaticType())) {
      ctx.Error("a known asset type, not \"" + typeName + "\"");
      type = nullptr;
    }
  }
  ctx.Pop();
  if (type) {
    // Stored in the entry before its fields load, so a reference that leads back to this path
    // finds this asset.
    entry.asset.reset(static_cast<Asset*>(type->create().release()));
    entry.asset->SetPath(path);
    entry.asset->SetName(fs::path(path).filename().string());
    if (const Json* fields = Detail::ObjectFind(j, "fields")) {
      ctx.Push("fields");
      if (Detail::IsObject(*fields, ctx)) type->load(*entry.asset, *fields, ctx);
      ctx.Pop();
    }
  }
  entry.errors.lines = ctx.errors();
  // CheckLoaded sees only an asset whose fields loaded without errors. Whatever it adds to the
  // lines makes the load fail as well.
  if (entry.asset && entry.errors.ok()) entry.asset->CheckLoaded(entry.errors.lines);
  if (!entry.errors.ok()) entry.asset.reset();
}

// Builds the root and all below it as templates, which InstancePrefab later copies. Expects a
// "root" key, as Load has checked.
void LoadPrefabFile(const Json& j, const std::string& label, CacheEntry& entry) {
  Builder builder(label, kPersistentScene, true);
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "root") {
      builder.Push(it.key());
      builder.Error("a prefab key (root)");
      builder.Pop();
    }
  builder.Push("root");
  GameObject* root = builder.BuildObject(j["root"], nullptr);
  builder.Pop();
  // Registered before the fields load, so a reference back to this prefab resolves.
  entry.prefab.Reset(root);
  builder.LoadPendingFields();
  entry.errors.lines = builder.errors();
  if (!entry.errors.ok()) {
    // The world holds the half-built template, so dropping the reference alone would leave it
    // there.
    if (root) World::Get().DestroyImmediate(root);
    entry.prefab.Reset();
  }
}

}  // namespace

// --- Content -----------------------------------------------------------------

namespace Content {

// Switches to another content folder. The cache is emptied first, since its entries were read from
// the old one, and the tag and layer names are loaded at once because objects are checked against
// them.
void SetRoot(fs::path root) {
  ClearCache();
  S().root = std::move(root);
  // Has to come before the Load below, which finds the asset's type by name.
  Types::Register<TagsAndLayers>();
  ContentErrors errors;
  // Without the file the present tag and layer names stay as they are.
  if (!fs::exists(FileOf("Resources/Engine/TagsAndLayers"))) return;
  if (auto* names = Load<TagsAndLayers>("Resources/Engine/TagsAndLayers", errors)) {
    std::array<std::string, Layers::kCount> layers;
    // Layer 0 is "Default" unless the file names it; an index outside 0 to kCount - 1 is passed
    // over.
    layers[0] = "Default";
    for (const auto& [index, name] : names->Layers)
      if (index >= 0 && index < Layers::kCount) layers[size_t(index)] = name;
    Layers::SetNames(layers);
    Layers::SetTags(names->Tags);
  } else {
    for (const auto& line : errors.lines) Log::Error(line);
  }
}

const fs::path& Root() { return S().root; }

// Prefab templates live in the world and are destroyed one by one, while assets go with their
// entries. Plain asset pointers that Load gave out must not be used afterwards.
void ClearCache() {
  auto& s = S();
  for (auto& [path, entry] : s.cache)
    if (GameObject* prefab = entry.prefab.get()) World::Get().DestroyImmediate(prefab);
  s.cache.clear();
  s.folders.clear();
}

// The extension is compared as written, with its dot, as in ".wav". Registering one again replaces
// its loader.
void RegisterFileLoader(std::string extension, FileLoader loader) { S().loaders[extension] = std::move(loader); }

// Finds the content at a path, reading it on the first request only. Returns null on failure and
// appends the reasons to the caller's list. The path's text is the key, so "prefabs/Arrow" and
// "prefabs/Arrow.json" would be two entries for one file.
Object* Load(std::string_view path, ContentErrors& errors) {
  auto& s = S();
  // Past failures are answered here too, and each caller gets their errors again.
  if (auto it = s.cache.find(path); it != s.cache.end()) {
    errors.lines.insert(errors.lines.end(), it->second.errors.lines.begin(), it->second.errors.lines.end());
    return it->second.get();
  }
  // Entered before the file is read, so a nested request for the same path ends at the lookup
  // above instead of recursing without end. A prefab that instances itself finds an entry with no
  // object yet and reports an error.
  CacheEntry& entry = s.cache[std::string(path)];
  fs::path file = FileOf(path);
  std::string label = Label(file);
  if (!SafeContentPath(path)) {
    entry.errors.lines.push_back(std::string(path) + ": $: expected a path inside the content folder");
  } else if (file.extension() != ".json") {
    auto loader = s.loaders.find(file.extension().string());
    if (loader == s.loaders.end()) {
      entry.errors.lines.push_back(label + ": $: expected a file kind the game reads (.json or a registered kind)");
    } else {
      std::string error;
      entry.asset = loader->second(file, error);
      if (entry.asset) {
        entry.asset->SetPath(std::string(path));
        entry.asset->SetName(file.stem().string());
      } else {
        entry.errors.lines.push_back(label + ": $: expected " + error);
      }
    }
  } else {
    Json j;
    if (ReadJson(file, label, j, entry.errors)) {
      // A file with both keys counts as an asset, and "root" is then reported as an unknown key.
      if (j.is_object() && j.contains("type"))
        LoadAssetFile(j, label, std::string(path), entry);
      else if (j.is_object() && j.contains("root"))
        LoadPrefabFile(j, label, entry);
      else
        entry.errors.lines.push_back(label + ": $: expected an asset {\"type\": ...} or a prefab {\"root\": ...}");
    }
  }
  // The entry may have moved while nested loads filled the cache; look it up again.
  const CacheEntry& done = s.cache.find(path)->second;
  errors.lines.insert(errors.lines.end(), done.errors.lines.begin(), done.errors.lines.end());
  return done.get();
}

bool Exists(std::string_view path) {
  std::error_code ec;
  return SafeContentPath(path) && fs::is_regular_file(FileOf(path), ec);
}

// Also true for a path whose load failed or is still under way.
bool IsCached(std::string_view path) { return S().cache.find(path) != S().cache.end(); }

std::string FileLabel(std::string_view path) { return Label(FileOf(path)); }

// Loads what lies directly in a folder below Resources, not in its subfolders. The result is kept
// until ClearCache, so files added later are not seen before that. A file that fails is left out
// of the list and its errors are appended.
std::vector<Object*> LoadAll(std::string_view folder, ContentErrors& errors) {
  auto& s = S();
  if (auto it = s.folders.find(folder); it != s.folders.end()) return it->second;
  ++s.folderReads;
  std::vector<fs::path> files;
  std::error_code ec;
  fs::path dir = s.root / "Resources" / fs::path(folder);
  if (SafeContentPath(folder) && fs::is_directory(dir, ec))
    for (const auto& e : fs::directory_iterator(dir, ec))
      if (!e.is_directory()) files.push_back(e.path());  // a special file is reported when it is read
  // Directory order is unspecified; sorting gives the same list on every machine.
  std::sort(files.begin(), files.end());
  std::vector<Object*> out;
  for (const auto& file : files) {
    fs::path rel = fs::path("Resources") / fs::path(folder) / file.filename();
    // The extension goes for JSON and stays for the rest, so Resources/Waves/1.json is asked for
    // as "Resources/Waves/1" and shares its cache entry with references written that way.
    std::string path = file.extension() == ".json" ? (rel.parent_path() / rel.stem()).generic_string() : rel.generic_string();
    if (file.extension() != ".json" && !s.loaders.count(file.extension().string())) continue;
    if (Object* o = Load(path, errors)) out.push_back(o);
  }
  s.folders[std::string(folder)] = out;
  return out;
}

int FolderReads() { return S().folderReads; }

namespace {
// Which design checks of the components a scene build runs: none when the
// game builds it, those of a game about to start, or check-content's.
enum class DesignChecks { None, Start, EveryFile };

// Builds a scene beside the ones already loaded and returns its number, or -1 with nothing left
// behind. Making it the active scene is up to the caller.
int BuildSceneFile(std::string_view name, DesignChecks checks, ContentErrors& errors) {
  fs::path file = S().root / "scenes" / (std::string(name) + ".json");
  std::string label = Label(file);
  if (name.empty() || !SafeContentPath(name)) {
    errors.lines.push_back(label + ": $: expected a scene name");
    return -1;
  }
  Json j;
  if (!ReadJson(file, label, j, errors)) return -1;
  World& w = World::Get();
  // From here on a scene exists in the world, so later failures must run through the UnloadScene
  // at the end rather than return early.
  int scene = w.BeginScene(std::string(name));
  Builder builder(label, scene, false);
  if (!j.is_object() || !j.contains("objects")) {
    builder.Error("a scene {\"objects\": [...]}");
  } else {
    for (auto it = j.begin(); it != j.end(); ++it)
      if (it.key() != "objects") {
        builder.Push(it.key());
        builder.Error("a scene key (objects)");
        builder.Pop();
      }
    const Json& objects = j["objects"];
    builder.Push("objects");
    if (Detail::IsArray(objects, builder))
      for (size_t i = 0; i < objects.size(); ++i) {
        builder.Push(i);
        builder.BuildObject(objects[i], nullptr);
        builder.Pop();
      }
    builder.Pop();
    builder.LoadPendingFields();
    builder.SetChecksEveryFile(checks == DesignChecks::EveryFile);
    // The checks judge loaded values, so they are left out once anything failed to load.
    if (checks != DesignChecks::None && builder.ok()) builder.CheckDesign();
  }
  if (!builder.ok()) {
    errors.lines.insert(errors.lines.end(), builder.errors().begin(), builder.errors().end());
    // The objects that did get built are removed along with the scene.
    w.UnloadScene(scene);
    return -1;
  }
  return scene;
}
}  // namespace

int BuildScene(std::string_view name, ContentErrors& errors) {
  return BuildSceneFile(name, DesignChecks::None, errors);
}

namespace {
// A scene built with its design checks into a scratch world state that is
// thrown away.
void CheckSceneFile(std::string_view name, DesignChecks checks, ContentErrors& errors) {
  // A result of -1 means the build has already cleaned up after itself.
  int scene = BuildSceneFile(name, checks, errors);
  if (scene >= 0) World::Get().UnloadScene(scene);
}
}  // namespace

// Loads every content file of a known kind under the root and gathers the errors in path order.
// Assets and prefabs go through the cache, so one that several scenes use is read once, and its
// own errors are listed under its own file.
ContentErrors CheckAll() {
  ContentErrors all;
  std::vector<fs::path> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(S().root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (!it->is_directory()) files.push_back(it->path());  // a special file is reported when it is read
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    fs::path rel = file.lexically_relative(S().root);
    std::string ext = file.extension().string();
    if (ext != ".json" && !S().loaders.count(ext)) continue;
    ContentErrors errors;
    // Files directly in scenes/ are scenes, apart from build.json, which holds the list of them.
    if (rel.parent_path() == "scenes" && ext == ".json") {
      if (rel.stem() == "build") {
        Scenes::BuildList(errors);
      } else {
        CheckSceneFile(rel.stem().string(), DesignChecks::EveryFile, errors);
      }
    } else {
      std::string path = ext == ".json" ? (rel.parent_path() / rel.stem()).generic_string() : rel.generic_string();
      // A failed load gives null, and the cast passes it on as null, so CheckWhole runs on loaded
      // assets only.
      if (const auto* asset = dynamic_cast<const Asset*>(Load(path, errors))) asset->CheckWhole(errors.lines);
    }
    all.lines.insert(all.lines.end(), errors.lines.begin(), errors.lines.end());
  }
  return all;
}

ContentErrors CheckStart(const std::vector<std::string>& scenes) {
  // File by file in path order, as CheckAll reports them.
  std::map<fs::path, std::vector<std::string>> byFile;
  for (const std::string& name : scenes) {
    ContentErrors errors;
    CheckSceneFile(name, DesignChecks::Start, errors);
    // Keyed by file, so a scene named twice in the list is reported once.
    byFile[fs::path("scenes") / (name + ".json")] = std::move(errors.lines);
  }
  // Read after the scenes are built, as building them is what pulls their assets and prefabs into
  // the cache. Failures already cached from earlier loads are included.
  for (const auto& [path, entry] : S().cache)
    if (!entry.errors.ok()) byFile[FileLabel(path)] = entry.errors.lines;
  ContentErrors all;
  for (const auto& [file, lines] : byFile) all.lines.insert(all.lines.end(), lines.begin(), lines.end());
  return all;
}

}  // namespace Content

// --- Scenes --------------------------------------------------------------------

namespace {
void SwitchTo(int scene) {
  World& w = World::Get();
  // Every scene but the persistent one and the new one goes.
  std::vector<int> old;
  // The scene numbers are gathered first and unloaded afterwards, so no scene is taken down while
  // the object list is being walked.
  for (GameObject* go : w.AllObjects()) {
    int s = go->scene();
    if (s != kPersistentScene && s != scene && std::find(old.begin(), old.end(), s) == old.end()) old.push_back(s);
  }
  for (int s : old) w.UnloadScene(s);
  w.ActivateScene(scene);
}
}  // namespace

namespace Scenes {

// Names that pass are returned even when others in the list fail, so callers have to look at the
// errors to know whether the list is complete.
std::vector<std::string> BuildList(ContentErrors& errors) {
  std::vector<std::string> names;
  fs::path file = Content::Root() / "scenes" / "build.json";
  std::string label = Label(file);
  Json j;
  if (!ReadJson(file, label, j, errors)) return names;
  const Json* list = Detail::ObjectFind(j, "scenes");
  if (!list || !list->is_array() || list->empty()) {
    errors.lines.push_back(label + ": $.scenes: expected a list of scene names");
    return names;
  }
  for (size_t i = 0; i < list->size(); ++i) {
    const Json& n = (*list)[i];
    // The string test comes first, because get<std::string>() throws on any other kind of value.
    if (!n.is_string() || !fs::is_regular_file(Content::Root() / "scenes" / (n.get<std::string>() + ".json")))
      errors.lines.push_back(label + ": $.scenes[" + std::to_string(i) + "]: expected the name of a file in scenes/");
    else
      names.push_back(n.get<std::string>());
  }
  return names;
}

// The scene is built during the call but takes over only at the end of the frame, so the objects
// of the running scene last until then. On failure the running scene stays.
bool Load(std::string_view name, ContentErrors& errors) {
  int scene = Content::BuildScene(name, errors);
  if (scene < 0) return false;
  World::Get().AtEndOfFrame([scene] { SwitchTo(scene); });
  return true;
}

// Returns a handle to watch or cancel the load. The callbacks share its ownership, so it stays
// alive even if the caller lets go of it. A bad name comes back already done, with the reason in
// errors.
std::shared_ptr<SceneLoad> LoadAsync(std::string_view name) {
  auto op = std::make_shared<SceneLoad>();
  op->name = std::string(name);
  fs::path file = Content::Root() / "scenes" / (op->name + ".json");
  if (name.empty() || !SafeContentPath(name) || !fs::is_regular_file(file)) {
    op->errors.lines.push_back(Label(file) + ": $: expected a scene file");
    op->isDone = true;
    return op;
  }
  // Built at the end of this frame, switched to at the end of the next.
  World::Get().AtEndOfFrame([op] {
    if (op->canceled) return;
    // The whole build happens in this one callback; only its start and the switch are put off.
    int scene = Content::BuildScene(op->name, op->errors);
    if (scene < 0) {
      op->isDone = true;
      return;
    }
    // The scene is built at this point and waits one more frame for the switch, during which the
    // load can still be canceled.
    op->progress = 0.9f;
    World::Get().AtEndOfFrame([op, scene] {
      if (op->canceled) {
        // The scene was built but never switched to, so it has to be removed here.
        World::Get().UnloadScene(scene);
        return;
      }
      SwitchTo(scene);
      op->progress = 1.0f;
      op->isDone = true;
    });
  });
  return op;
}

std::string ActiveSceneName() { return World::Get().SceneName(World::Get().activeScene()); }

}  // namespace Scenes

}  // namespace Engine
