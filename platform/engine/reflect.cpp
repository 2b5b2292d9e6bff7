/*
 * Checks JSON values and converts them into fields, and keeps the list of registered types that
 * content is looked up in. Each loader tests the kind and range of a value first; on a mismatch it
 * records an error at the context's current path and returns, so loading carries on with the next
 * field. The value loaders for vectors, colours and masks build their result in locals and assign
 * it only on success, so a refused value leaves the field as it was. The path is a stack: each
 * Push needs its Pop, or later errors name the wrong place.
 */
#include "platform/engine/reflect.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

namespace Engine {

// --- LoadContext ---------------------------------------------------------------

void LoadContext::Push(std::string_view key) {
  // Keys of letters, digits and underscores read as .Speed; others, the empty key included, are
  // quoted as JSON in brackets, so a key a.b reads as ["a.b"] and can't be taken for two steps.
  bool plain = !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
  });
  // Appended piece by piece: g++ 12 warns falsely on "literal" + string temporaries.
  std::string part(plain ? "." : "[");
  part += plain ? std::string(key) : Json(std::string(key)).dump();
  if (!plain) part += ']';
  path_.push_back(std::move(part));
}

void LoadContext::Push(size_t index) {
  std::string part("[");
  part += std::to_string(index);
  part += ']';
  path_.push_back(std::move(part));
}

std::string LoadContext::Path() const {
  std::string out = "$";
  for (const auto& p : path_) out += p;
  return out;
}

void LoadContext::Error(std::string_view expected) {
  errors_.push_back(file_ + ": " + Path() + ": expected " + std::string(expected));
}

namespace TypeDetail {
// Compares addresses, so a class that merely inherits its base's StaticType gives false, and
// GameObject::GetComponent then falls back to dynamic_cast.
bool IsOwnType(const TypeInfo& info, const std::type_info& type) { return info.cppType == &type; }
bool IsA(const TypeInfo& type, const TypeInfo& base) { return type.IsA(base); }
}  // namespace TypeDetail

// --- registry ----------------------------------------------------------------

namespace {
// A static inside the function exists from the first call, so types can register during static
// initialisation in whatever order that runs.
std::vector<const TypeInfo*>& Registry() {
  static std::vector<const TypeInfo*> types;
  return types;
}
}  // namespace

namespace Types {
void Add(const TypeInfo& info) {
  auto& types = Registry();
  // Only the address is kept, so a record must live as long as the registry; those from StaticType
  // are statics. Adding the same record twice has no effect.
  if (std::find(types.begin(), types.end(), &info) == types.end()) types.push_back(&info);
}
const TypeInfo* Find(std::string_view name) {
  for (const TypeInfo* t : Registry())
    if (t->name == name) return t;
  return nullptr;
}
std::vector<const TypeInfo*> All() { return Registry(); }
}  // namespace Types

// --- field loading -------------------------------------------------------------

namespace Detail {

namespace {
const char* Kind(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    case Json::value_t::number_float: return "a number";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    default: return "something else";
  }
}
std::string Got(const Json& j) { return std::string(", found ") + Kind(j); }

// Fields are floats: a larger double would load as infinity.
bool FitsSingle(double x) {
  return std::isfinite(x) && std::abs(x) <= double(std::numeric_limits<float>::max());
}
constexpr const char* kSingleRange = "a number from -3.4e38 to 3.4e38 (a float)";
}  // namespace

bool LoadBool(const Json& j, bool& out, LoadContext& ctx) {
  if (!j.is_boolean()) {
    ctx.Error("true or false" + Got(j));
    return false;
  }
  out = j.get<bool>();
  return true;
}

bool LoadInt(const Json& j, long long& out, long long lo, long long hi, LoadContext& ctx) {
  // A float without a fraction counts as an integer, so 3.0 loads as 3 while 3.5 is refused.
  bool whole = j.is_number_integer() || j.is_number_unsigned() ||
               (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>());
  if (!whole) {
    ctx.Error("an integer" + Got(j));
    return false;
  }
  double asDouble = j.get<double>();
  // The range is tested on the double before the conversion below, because casting something like
  // 1e30 to an integer type is undefined.
  if (asDouble < double(lo) || asDouble > double(hi)) {
    ctx.Error("an integer from " + std::to_string(lo) + " to " + std::to_string(hi));
    return false;
  }
  out = j.is_number_unsigned() ? (long long)j.get<unsigned long long>() : j.get<long long>();
  return true;
}

bool LoadFloat(const Json& j, double& out, LoadContext& ctx) {
  if (!j.is_number()) {
    ctx.Error("a number" + Got(j));
    return false;
  }
  // Written before the checks here and in LoadFloatIn, so callers may use `out` only when the
  // result is true.
  out = j.get<double>();
  if (!std::isfinite(out)) {
    ctx.Error("a finite number");
    return false;
  }
  return true;
}

bool LoadFloatIn(const Json& j, double& out, double lo, double hi, LoadContext& ctx) {
  if (!LoadFloat(j, out, ctx)) return false;
  if (out >= lo && out <= hi) return true;
  std::ostringstream range;
  range << "a number from " << lo << " to " << hi;
  ctx.Error(range.str());
  return false;
}

bool LoadSingle(const Json& j, float& out, LoadContext& ctx) {
  // The local double keeps a refused value out of the caller's field, since LoadFloat can write
  // its output and still fail.
  double x;
  if (!LoadFloat(j, x, ctx)) return false;
  if (!FitsSingle(x)) {
    ctx.Error(kSingleRange);
    return false;
  }
  out = float(x);
  return true;
}

bool LoadString(const Json& j, std::string& out, LoadContext& ctx) {
  if (!j.is_string()) {
    ctx.Error("a string" + Got(j));
    return false;
  }
  out = j.get<std::string>();
  return true;
}

bool LoadEnumName(const Json& j, std::string& out, LoadContext& ctx) {
  if (!j.is_string()) {
    ctx.Error("a value name as a string" + Got(j));
    return false;
  }
  out = j.get<std::string>();
  return true;
}

// `out` needs room for maxCount floats; the size is checked before the first write. A wrong shape
// is reported for the whole array with the text in `what`, but a number too large for a float is
// reported at its own index. After a failure `out` may be partly filled and `count` is not set.
bool LoadFloats(const Json& j, float* out, size_t minCount, size_t maxCount, size_t& count, LoadContext& ctx,
                std::string_view what) {
  auto fail = [&] {
    ctx.Error(std::string(what));
    return false;
  };
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return fail();
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return fail();
    if (!FitsSingle(j[i].get<double>())) {
      ctx.Push(i);
      ctx.Error(kSingleRange);
      ctx.Pop();
      return false;
    }
    out[i] = j[i].get<float>();
  }
  count = j.size();
  return true;
}

bool IsNull(const Json& j) { return j.is_null(); }

bool IsArray(const Json& j, LoadContext& ctx) {
  if (j.is_array()) return true;
  ctx.Error("an array" + Got(j));
  return false;
}

bool IsObject(const Json& j, LoadContext& ctx) {
  if (j.is_object()) return true;
  ctx.Error("an object" + Got(j));
  return false;
}

size_t ArraySize(const Json& j) { return j.size(); }
const Json& ArrayAt(const Json& j, size_t i) { return j[i]; }

// Json keeps its keys sorted, so map entries load, and their errors appear, in key order rather
// than file order.
std::vector<std::string> ObjectKeys(const Json& j) {
  std::vector<std::string> keys;
  for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
  return keys;
}

// The pointer leads into `j` and is valid only while that value lives unchanged. Null means the
// key is absent; a key present with a JSON null still returns a pointer.
const Json* ObjectFind(const Json& j, std::string_view key) {
  if (!j.is_object()) return nullptr;
  auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

void ExpectRef(LoadContext& ctx, std::string_view typeName, std::string_view why) {
  ctx.Error("a reference to a " + std::string(typeName) + " (" + std::string(why) + ")");
}

// There are three outcomes: a target; null with isNull set, where the caller clears its reference;
// and null with isNull unset, where the error is already recorded and the caller leaves the field
// alone.
Object* ResolveRef(const Json& j, LoadContext& ctx, bool& isNull) {
  isNull = j.is_null() || (j.is_string() && j.get<std::string>().empty());
  if (isNull) return nullptr;
  if (!j.is_string()) {
    ctx.Error("a reference (\"#id\", \"#id/Child\" or an asset path) or null" + Got(j));
    return nullptr;
  }
  std::string why;
  Object* target = ctx.Resolve(j.get<std::string>(), why);
  if (!target) ctx.Error("a reference that exists (" + why + ")");
  return target;
}

// A component stands for the object that carries it, so a reference may name either one. Other
// objects, and null, give null.
GameObject* AsGameObject(Object* o) {
  if (auto* go = dynamic_cast<GameObject*>(o)) return go;
  if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject();
  return nullptr;
}

}  // namespace Detail

// --- value types -------------------------------------------------------------

void FieldTraits<Vector2>::Load(const Json& j, Vector2& v, LoadContext& ctx) {
  float f[2];
  size_t n;
  if (Detail::LoadFloats(j, f, 2, 2, n, ctx, "[x, y]")) v = {f[0], f[1]};
}

void FieldTraits<Vector2Int>::Load(const Json& j, Vector2Int& v, LoadContext& ctx) {
  // Stricter than LoadInt: a float such as 2.0 is refused here even though it is whole.
  if (!j.is_array() || j.size() != 2 || !j[0].is_number_integer() || !j[1].is_number_integer()) {
    ctx.Error("[x, y] with integers");
    return;
  }
  v = {j[0].get<int>(), j[1].get<int>()};
}

void FieldTraits<Vector3>::Load(const Json& j, Vector3& v, LoadContext& ctx) {
  float f[3];
  size_t n;
  if (Detail::LoadFloats(j, f, 3, 3, n, ctx, "[x, y, z]")) v = {f[0], f[1], f[2]};
}

void FieldTraits<Vector4>::Load(const Json& j, Vector4& v, LoadContext& ctx) {
  float f[4];
  size_t n;
  if (Detail::LoadFloats(j, f, 4, 4, n, ctx, "[x, y, z, w]")) v = {f[0], f[1], f[2], f[3]};
}

void FieldTraits<Quaternion>::Load(const Json& j, Quaternion& v, LoadContext& ctx) {
  float f[4];
  size_t n;
  if (!Detail::LoadFloats(j, f, 3, 4, n, ctx, "Euler degrees [x, y, z] or a quaternion [x, y, z, w]")) return;
  // The element count picks the meaning: three are Euler degrees, four a quaternion, normalised
  // because hand-written components rarely have length 1.
  v = n == 3 ? Quaternion::Euler(f[0], f[1], f[2]) : Quaternion(f[0], f[1], f[2], f[3]).normalized();
}

void FieldTraits<LayerMask>::Load(const Json& j, LayerMask& v, LoadContext& ctx) {
  if (j.is_number_integer()) {
    long long bits;
    if (Detail::LoadInt(j, bits, 0, 0xFFFFFFFFll, ctx)) v.value = uint32_t(bits);
    return;
  }
  if (!j.is_array()) {
    ctx.Error("a list of layer names or a bit mask");
    return;
  }
  uint32_t mask = 0;
  for (const Json& name : j) {
    // An entry that is not a string takes the same error path as an unknown name.
    int layer = name.is_string() ? Layers::NameToLayer(name.get<std::string>()) : -1;
    if (layer < 0) {
      ctx.Error("layer names of Resources/Engine/TagsAndLayers, not " + name.dump());
      return;
    }
    // One bit per layer: layers 0 and 3 give 1 | 8 = 9. An empty list gives 0.
    mask |= 1u << layer;
  }
  v.value = mask;
}

void FieldTraits<Color>::Load(const Json& j, Color& v, LoadContext& ctx) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    // Every digit is checked first because std::stoi throws on text it can't read and stops
    // quietly at a bad second digit.
    bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
               std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
    if (!hex) {
      ctx.Error("a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]");
      return;
    }
    // Reads two hex digits as 0 to 1: "#FF8000" gives 255, 128 and 0, so about (1, 0.502, 0), with
    // alpha 1 as no fourth pair is given.
    auto byte = [&](size_t at) { return float(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f; };
    v = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
    return;
  }
  // The preset alpha of 1 survives when the array has only three numbers.
  float f[4] = {0, 0, 0, 1};
  size_t n;
  if (Detail::LoadFloats(j, f, 3, 4, n, ctx, "a colour [r, g, b] or [r, g, b, a] or \"#RRGGBB\""))
    v = {f[0], f[1], f[2], f[3]};
}

void FieldTraits<Rect>::Load(const Json& j, Rect& v, LoadContext& ctx) {
  float f[4];
  size_t n;
  if (Detail::LoadFloats(j, f, 4, 4, n, ctx, "[x, y, width, height]")) v = {f[0], f[1], f[2], f[3]};
}

// --- visitors ------------------------------------------------------------------

void LoadVisitor::ReportUnknown(std::string_view typeName) {
  if (!fields_.is_object()) return;
  for (auto it = fields_.begin(); it != fields_.end(); ++it) {
    if (std::find(seen_.begin(), seen_.end(), it.key()) != seen_.end()) continue;
    std::string known;
    for (size_t i = 0; i < seen_.size(); ++i) known += (i ? ", " : "") + seen_[i];
    // Pushed so that the error's path points at the unknown key itself rather than at the object
    // holding it.
    ctx_.Push(it.key());
    ctx_.Error("a field of " + std::string(typeName) + (known.empty() ? " (it has none)" : " (one of " + known + ")"));
    ctx_.Pop();
  }
}

}  // namespace Engine
