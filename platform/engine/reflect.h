#pragma once
// Reflection: every component, asset and designer record lists its fields
// once, in a member template `Reflect(V& v)` that calls `v("Name", field)`
// for each field (and first its base's Reflect). That one list loads the type
// from JSON, copies it for Instantiate and names its fields in content errors.
//
//   class Mover : public Engine::Behaviour {
//     TW_REFLECT(Mover, Engine::Behaviour)
//    public:
//     template <class V> void Reflect(V& v) {
//       Behaviour::Reflect(v);
//       v("Speed", Speed);
//       v("_target", _target);
//     }
//     float Speed = 1;
//    private:
//     Engine::Ref<Engine::Transform> _target;
//   };
//
// Types that content names must also be registered once: Types::Register<Mover>().
#include "platform/engine/enum.h"
#include "platform/engine/layers.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace Engine {

using Json = nlohmann::json;

// Where a load is in its file, the errors found so far, and how references
// are looked up. Loading goes on after an error so that one pass reports
// every problem of a file.
class LoadContext {
 public:
  explicit LoadContext(std::string file) : file_(std::move(file)) {}
  virtual ~LoadContext() = default;

  const std::string& file() const { return file_; }
  void Push(std::string_view key);
  void Push(size_t index);
  void Pop() { path_.pop_back(); }
  // For loads that happen after the walk that found them.
  std::vector<std::string> SavePath() const { return path_; }
  void RestorePath(std::vector<std::string> path) { path_ = std::move(path); }
  // "$.objects[2].components[0].fields.Speed"
  std::string Path() const;
  // Records "FILE: PATH: expected ..." (the message says what was expected).
  void Error(std::string_view expected);
  const std::vector<std::string>& errors() const { return errors_; }
  bool ok() const { return errors_.empty(); }
  void AddErrors(const std::vector<std::string>& more) { errors_.insert(errors_.end(), more.begin(), more.end()); }

  // Whether the design checks (Component::CheckDesign) run for check-content,
  // which checks every file: a component then also checks the files it
  // names to load only later (the level templates of the catalogue). A game
  // about to start checks only what its first frames load.
  bool checksEveryFile() const { return checksEveryFile_; }
  void SetChecksEveryFile(bool every) { checksEveryFile_ = every; }

  // A reference text: "#id", "#id/Child/Path" or an asset path. Returns the
  // target or null with the reason in `why`.
  virtual Object* Resolve(std::string_view ref, std::string& why) = 0;

 private:
  std::string file_;
  std::vector<std::string> path_;
  std::vector<std::string> errors_;
  bool checksEveryFile_ = false;
};

// Maps the originals of an Instantiate to their copies.
struct CopyContext {
  std::unordered_map<const Object*, Object*> remap;
  template <class T>
  T* Map(T* original) const {
    auto it = remap.find(original);
    return it == remap.end() ? original : dynamic_cast<T*>(it->second);
  }
};

struct TypeInfo {
  std::string name;
  const std::type_info* cppType = nullptr;  // the class this record was made for
  const TypeInfo* base = nullptr;
  bool isComponent = false;
  std::unique_ptr<Object> (*create)() = nullptr;  // null for abstract types
  void (*load)(Object& target, const Json& fields, LoadContext& ctx) = nullptr;
  void (*copy)(Object& dst, const Object& src, CopyContext& ctx) = nullptr;
  std::vector<std::string> (*fieldNames)() = nullptr;
  // For behaviours: whether the class has a frame call of its own rather
  // than Behaviour's empty one. The frame loop calls only those, so that
  // thousands of idle parts cost nothing. True where the record cannot tell.
  bool ownsUpdate = true;
  bool ownsFixedUpdate = true;
  bool ownsLateUpdate = true;
  bool IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
      if (t == &other) return true;
    return false;
  }
};

namespace Types {
void Add(const TypeInfo& info);
const TypeInfo* Find(std::string_view name);
std::vector<const TypeInfo*> All();
template <class T>
void Register() {
  Add(T::StaticType());
}
}  // namespace Types

// --- field traits ------------------------------------------------------------

template <class T>
struct FieldTraits;

template <class T>
concept Reflectable = requires(T& t, int& v) { t.template Reflect<int>(v); };

namespace Detail {
bool LoadBool(const Json& j, bool& out, LoadContext& ctx);
bool LoadInt(const Json& j, long long& out, long long lo, long long hi, LoadContext& ctx);
bool LoadFloat(const Json& j, double& out, LoadContext& ctx);
bool LoadFloatIn(const Json& j, double& out, double lo, double hi, LoadContext& ctx);
// A number a float holds: 1e39 is finite as a double but infinity as a float.
bool LoadSingle(const Json& j, float& out, LoadContext& ctx);
bool LoadString(const Json& j, std::string& out, LoadContext& ctx);
bool LoadFloats(const Json& j, float* out, size_t minCount, size_t maxCount, size_t& count, LoadContext& ctx,
                std::string_view what);
bool LoadEnumName(const Json& j, std::string& out, LoadContext& ctx);
bool IsNull(const Json& j);
bool IsArray(const Json& j, LoadContext& ctx);
bool IsObject(const Json& j, LoadContext& ctx);
size_t ArraySize(const Json& j);
const Json& ArrayAt(const Json& j, size_t i);
std::vector<std::string> ObjectKeys(const Json& j);
const Json* ObjectFind(const Json& j, std::string_view key);
void ExpectRef(LoadContext& ctx, std::string_view typeName, std::string_view why);
// Resolves a designer reference to the object a Ref<T> should hold.
Object* ResolveRef(const Json& j, LoadContext& ctx, bool& isNull);
GameObject* AsGameObject(Object* o);
}  // namespace Detail

template <>
struct FieldTraits<bool> {
  static void Load(const Json& j, bool& v, LoadContext& ctx) { Detail::LoadBool(j, v, ctx); }
};

template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct FieldTraits<T> {
  static void Load(const Json& j, T& v, LoadContext& ctx) {
    long long x;
    if (Detail::LoadInt(j, x, (long long)std::numeric_limits<T>::min(), (long long)std::numeric_limits<T>::max(), ctx))
      v = T(x);
  }
};

template <class T>
  requires std::is_floating_point_v<T>
struct FieldTraits<T> {
  static void Load(const Json& j, T& v, LoadContext& ctx) {
    if constexpr (std::is_same_v<T, float>) {
      Detail::LoadSingle(j, v, ctx);
    } else {
      double x;
      if (Detail::LoadFloat(j, x, ctx)) v = T(x);
    }
  }
};

template <>
struct FieldTraits<std::string> {
  static void Load(const Json& j, std::string& v, LoadContext& ctx) { Detail::LoadString(j, v, ctx); }
};

template <NamedEnum E>
struct FieldTraits<E> {
  static void Load(const Json& j, E& v, LoadContext& ctx) {
    std::string name;
    if (!Detail::LoadEnumName(j, name, ctx)) return;
    if (auto parsed = EnumParse<E>(name))
      v = *parsed;
    else
      ctx.Error("one of " + EnumNameList<E>() + ", not \"" + name + "\"");
  }
};

template <>
struct FieldTraits<Vector2> {
  static void Load(const Json& j, Vector2& v, LoadContext& ctx);
};
template <>
struct FieldTraits<Vector2Int> {
  static void Load(const Json& j, Vector2Int& v, LoadContext& ctx);
};
template <>
struct FieldTraits<Vector3> {
  static void Load(const Json& j, Vector3& v, LoadContext& ctx);
};
template <>
struct FieldTraits<Vector4> {
  static void Load(const Json& j, Vector4& v, LoadContext& ctx);
};
template <>
struct FieldTraits<Quaternion> {  // [x, y, z] Euler degrees or [x, y, z, w]
  static void Load(const Json& j, Quaternion& v, LoadContext& ctx);
};
template <>
struct FieldTraits<Color> {  // [r, g, b(, a)] or "#RRGGBB(AA)"
  static void Load(const Json& j, Color& v, LoadContext& ctx);
};
template <>
struct FieldTraits<LayerMask> {  // ["Default", "Ground"] or a bit mask
  static void Load(const Json& j, LayerMask& v, LoadContext& ctx);
};
template <>
struct FieldTraits<Rect> {  // [x, y, width, height]
  static void Load(const Json& j, Rect& v, LoadContext& ctx);
};

namespace Detail {
// What a reference to a T points at when it names `target`: the object
// itself, or for a component type the component of that type on it.
template <class T>
T* RefTarget(Object* target) {
  if constexpr (std::is_same_v<T, GameObject>) {
    return AsGameObject(target);
  } else if constexpr (std::is_base_of_v<Component, T>) {
    if (auto* t = dynamic_cast<T*>(target)) return t;
    GameObject* go = AsGameObject(target);
    return go ? go->GetComponent<T>() : nullptr;
  } else {
    return dynamic_cast<T*>(target);
  }
}
// The name content errors give a reference's type.
template <class T>
std::string RefTypeName() {
  if constexpr (requires { T::StaticType(); })
    return T::StaticType().name;
  else
    return "object";
}
}  // namespace Detail

template <class T>
struct FieldTraits<Ref<T>> {
  static void Load(const Json& j, Ref<T>& v, LoadContext& ctx) {
    bool isNull = false;
    Object* target = Detail::ResolveRef(j, ctx, isNull);
    if (isNull) {
      v.Reset();
      return;
    }
    if (!target) return;
    T* typed = Detail::RefTarget<T>(target);
    if (!typed) {
      Detail::ExpectRef(ctx, Detail::RefTypeName<T>(), "\"" + target->name() + "\" is a " + target->type().name);
      return;
    }
    v.Reset(typed);
  }
  static void Copy(Ref<T>& dst, const Ref<T>& src, CopyContext& ctx) { dst.Reset(ctx.Map(src.get())); }
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static void Load(const Json& j, std::vector<T>& v, LoadContext& ctx) {
    if (!Detail::IsArray(j, ctx)) return;
    size_t n = Detail::ArraySize(j);
    v.clear();
    v.resize(n);
    for (size_t i = 0; i < n; ++i) {
      ctx.Push(i);
      FieldTraits<T>::Load(Detail::ArrayAt(j, i), v[i], ctx);
      ctx.Pop();
    }
  }
  static void Copy(std::vector<T>& dst, const std::vector<T>& src, CopyContext& ctx);
};

// Maps keyed by enumeration names, strings or integers written as text.
template <class K, class V>
struct FieldTraits<std::map<K, V>> {
  static void Load(const Json& j, std::map<K, V>& m, LoadContext& ctx) {
    if (!Detail::IsObject(j, ctx)) return;
    m.clear();
    for (const std::string& key : Detail::ObjectKeys(j)) {
      ctx.Push(key);
      K k{};
      if (ParseKey(key, k, ctx)) FieldTraits<V>::Load(*Detail::ObjectFind(j, key), m[k], ctx);
      ctx.Pop();
    }
  }
  static void Copy(std::map<K, V>& dst, const std::map<K, V>& src, CopyContext& ctx);

 private:
  static bool ParseKey(const std::string& key, K& k, LoadContext& ctx) {
    if constexpr (std::is_same_v<K, std::string>) {
      k = key;
      return true;
    } else if constexpr (NamedEnum<K>) {
      if (auto parsed = EnumParse<K>(key)) {
        k = *parsed;
        return true;
      }
      ctx.Error("a key that is one of " + EnumNameList<K>());
      return false;
    } else {
      static_assert(std::is_integral_v<K>, "map keys are enumerations, strings or integers");
      try {
        size_t used = 0;
        long long x = std::stoll(key, &used);
        if (used == key.size()) {
          k = K(x);
          return true;
        }
      } catch (...) {
      }
      ctx.Error("an integer key");
      return false;
    }
  }
};

// --- visitors ----------------------------------------------------------------

// The range a count or size set in content must lie in, given as a third
// argument: v("InitCount", InitCount, FieldRange{0, 1000}). Loading refuses a
// value outside it, so no designer number makes the game build or cast
// without end.
struct FieldRange {
  double min;
  double max;
};

class LoadVisitor {
 public:
  LoadVisitor(const Json& fields, LoadContext& ctx) : fields_(fields), ctx_(ctx) {}
  template <class F>
  void operator()(const char* name, F& field) {
    seen_.push_back(name);
    if (const Json* value = Detail::ObjectFind(fields_, name)) {
      ctx_.Push(name);
      FieldTraits<F>::Load(*value, field, ctx_);
      ctx_.Pop();
    }
  }
  template <class F>
    requires std::is_arithmetic_v<F>
  void operator()(const char* name, F& field, FieldRange range) {
    seen_.push_back(name);
    if (const Json* value = Detail::ObjectFind(fields_, name)) {
      ctx_.Push(name);
      if constexpr (std::is_integral_v<F>) {
        long long x;
        if (Detail::LoadInt(*value, x, (long long)range.min, (long long)range.max, ctx_)) field = F(x);
      } else {
        double x;
        if (Detail::LoadFloatIn(*value, x, range.min, range.max, ctx_)) field = F(x);
      }
      ctx_.Pop();
    }
  }
  // Every key that no field took is an error naming the fields there are.
  void ReportUnknown(std::string_view typeName);

 private:
  const Json& fields_;
  LoadContext& ctx_;
  std::vector<std::string> seen_;
};

class CopyVisitor {
 public:
  // `dst` and `src` are the same most-derived type, so a field's offset in
  // one is its offset in the other.
  CopyVisitor(void* dst, const void* src, CopyContext& ctx)
      : dst_(static_cast<char*>(dst)), src_(static_cast<const char*>(src)), ctx_(ctx) {}
  template <class F>
  void operator()(const char*, F& field) {
    const F& from = *reinterpret_cast<const F*>(src_ + (reinterpret_cast<char*>(&field) - dst_));
    CopyField(field, from, ctx_);
  }
  template <class F>
  void operator()(const char* name, F& field, FieldRange) {
    (*this)(name, field);
  }

  template <class F>
  static void CopyField(F& dst, const F& src, CopyContext& ctx) {
    if constexpr (requires { FieldTraits<F>::Copy(dst, src, ctx); })
      FieldTraits<F>::Copy(dst, src, ctx);
    else
      dst = src;
  }

 private:
  char* dst_;
  const char* src_;
  CopyContext& ctx_;
};

class NameVisitor {
 public:
  template <class F>
  void operator()(const char* name, F&, FieldRange = {}) {
    names.emplace_back(name);
  }
  std::vector<std::string> names;
};

// Designer records (plain structs with a Reflect member) load from JSON objects.
template <Reflectable T>
struct FieldTraits<T> {
  static void Load(const Json& j, T& v, LoadContext& ctx) {
    if (!Detail::IsObject(j, ctx)) return;
    LoadVisitor visitor(j, ctx);
    v.Reflect(visitor);
    visitor.ReportUnknown("record");
  }
  static void Copy(T& dst, const T& src, CopyContext& ctx) {
    CopyVisitor visitor(&dst, &src, ctx);
    dst.Reflect(visitor);
  }
};

template <class T>
void FieldTraits<std::vector<T>>::Copy(std::vector<T>& dst, const std::vector<T>& src, CopyContext& ctx) {
  dst.resize(src.size());
  for (size_t i = 0; i < src.size(); ++i) CopyVisitor::CopyField(dst[i], src[i], ctx);
}

template <class K, class V>
void FieldTraits<std::map<K, V>>::Copy(std::map<K, V>& dst, const std::map<K, V>& src, CopyContext& ctx) {
  dst.clear();
  for (const auto& [k, v] : src) CopyVisitor::CopyField(dst[k], v, ctx);
}

// --- type info ---------------------------------------------------------------

template <class T>
TypeInfo MakeTypeInfo(const char* name, const TypeInfo* base) {
  TypeInfo info;
  info.name = name;
  info.cppType = &typeid(T);
  info.base = base;
  info.isComponent = std::is_base_of_v<Component, T>;
  using FrameCall = void (Behaviour::*)();
  if constexpr (requires { &T::Update; }) info.ownsUpdate = !std::is_same_v<decltype(&T::Update), FrameCall>;
  if constexpr (requires { &T::FixedUpdate; })
    info.ownsFixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), FrameCall>;
  if constexpr (requires { &T::LateUpdate; })
    info.ownsLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), FrameCall>;
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
    info.create = []() -> std::unique_ptr<Object> { return std::make_unique<T>(); };
  info.load = [](Object& target, const Json& fields, LoadContext& ctx) {
    LoadVisitor visitor(fields, ctx);
    static_cast<T&>(target).Reflect(visitor);
    visitor.ReportUnknown(target.type().name);
  };
  info.copy = [](Object& dst, const Object& src, CopyContext& ctx) {
    T& d = static_cast<T&>(dst);
    CopyVisitor visitor(&d, &static_cast<const T&>(src), ctx);
    d.Reflect(visitor);
  };
  info.fieldNames = []() {
    // Visiting needs an instance; the names do not depend on its state.
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
      NameVisitor visitor;
      T probe;
      probe.Reflect(visitor);
      return visitor.names;
    } else {
      return std::vector<std::string>{};
    }
  };
  return info;
}

}  // namespace Engine

namespace Engine::Detail {
// The reflected base's type, or null for a root (Engine::Object has none).
template <class B>
const TypeInfo* ReflectedBase() {
  if constexpr (requires { B::StaticType(); })
    return &B::StaticType();
  else
    return nullptr;
}

// The one TypeInfo of T, built on first use.
template <class T, class Base>
const TypeInfo& ReflectedType(const char* name) {
  static const TypeInfo info = MakeTypeInfo<T>(name, ReflectedBase<Base>());
  return info;
}
}  // namespace Engine::Detail

// Declares the reflected type of a class; `Base` is its reflected base class
// or Engine::Object for a root. It goes first in the class body and ends in
// `private:`, the access a class body starts in, so the members after it keep
// the access they would have without it: a class names its `public:` part.
#define TW_REFLECT(T, Base) TW_REFLECT_NAMED(T, #T, Base)

// The same for a class whose name alone would clash with another reflected
// type's in content ("Cheat.Button" beside the toolkit's "Button").
#define TW_REFLECT_NAMED(T, Name, Base)                                                                  \
 public:                                                                                                 \
  static const ::Engine::TypeInfo& StaticType() { return ::Engine::Detail::ReflectedType<T, Base>(Name); } \
  const ::Engine::TypeInfo& type() const override { return StaticType(); }                              \
                                                                                                         \
 private:

// The same for a class whose header only declares the classes of its
// reference fields: the type is built from the field list, which needs them
// whole, so one source file that includes them defines it with
// TW_REFLECT_DEFINE(T, Base) at namespace scope.
#define TW_REFLECT_DECLARE(T, Base)                \
 public:                                           \
  static const ::Engine::TypeInfo& StaticType();   \
  const ::Engine::TypeInfo& type() const override; \
                                                   \
 private:

#define TW_REFLECT_DEFINE(T, Base)                                                                    \
  const ::Engine::TypeInfo& T::StaticType() { return ::Engine::Detail::ReflectedType<T, Base>(#T); } \
  const ::Engine::TypeInfo& T::type() const { return StaticType(); }
