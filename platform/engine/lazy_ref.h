#pragma once
// A designer reference to a file of the content folder that is loaded the
// first time the game asks for it, not when the object holding it loads: the
// level catalogue names every level template but builds one level at a time.
//
// In JSON it is an asset path, as a Ref's ("prefabs/levels/Station01"), or
// null. Loading the holder checks only that the file is there; the file's
// own errors come from Get, whose caller reports them, and from
// check-content, which loads every file. A loaded file stays in the content
// cache, so a second Get does not read it again.
#include "platform/engine/content.h"
#include "platform/engine/reflect.h"

#include <string>
#include <utility>

namespace Engine {

template <class T>
class LazyRef {
 public:
  LazyRef() = default;
  explicit LazyRef(std::string path) : path_(std::move(path)) {}

  // The content path; empty for null.
  const std::string& path() const { return path_; }
  explicit operator bool() const { return !path_.empty(); }
  bool operator==(const LazyRef&) const = default;

  // Whether the file was read already (loaded or failed).
  bool IsLoaded() const { return !path_.empty() && Content::IsCached(path_); }

  // What the file holds as a T (for a component type, the component on a
  // prefab's root). Null for null, and null with `errors` filled when the
  // file does not load or holds no T.
  T* Get(ContentErrors& errors) const {
    if (path_.empty()) return nullptr;
    Object* loaded = Content::Load(path_, errors);
    if (!loaded) return nullptr;
    T* typed = Detail::RefTarget<T>(loaded);
    if (!typed)
      errors.lines.push_back(Content::FileLabel(path_) + ": $: expected a " + Detail::RefTypeName<T>() + " (\"" +
                             loaded->name() + "\" is a " + loaded->type().name + ")");
    return typed;
  }

 private:
  std::string path_;
};

template <class T>
struct FieldTraits<LazyRef<T>> {
  static void Load(const Json& j, LazyRef<T>& v, LoadContext& ctx) {
    if (Detail::IsNull(j)) {
      v = {};
      return;
    }
    std::string path;
    if (!Detail::LoadString(j, path, ctx)) return;
    if (path.empty()) {
      v = {};
    } else if (path.front() == '#') {
      ctx.Error("the path of a file in the content folder, not a reference inside this file");
    } else if (!Content::Exists(path)) {
      ctx.Error("a reference that exists (there is no file \"" + Content::FileLabel(path) + "\")");
    } else {
      v = LazyRef<T>(std::move(path));
    }
  }
};

}  // namespace Engine
