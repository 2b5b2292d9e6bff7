// The store's contract, run on the memory store and on the file store alike.
#include "platform/prefs/prefs.h"
#include "platform/prefs/sqlite_prefs.h"
#include "tests/platform/prefs/prefs_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Engine::PrefEntry;
using Engine::PrefsStore;
using Engine::PrefType;
using PrefsTest::StoreKind;
using PrefsTest::StoreUnderTest;

// No value written in the table below equals any of these three, so getting one back shows that
// the getter fell through to its default.
constexpr int32_t kDefInt = -7;
constexpr float kDefFloat = -7.5f;
constexpr const char* kDefString = "default";

// One row writes key "k" and lists the entry All() should then hold and what each getter should
// answer. The getters do not convert between types: the string "42" reads as "42" through
// GetString but as -7 through GetInt. An empty `stored` means the key must be absent.
struct TypedCase {
  const char* name;
  std::function<void(PrefsStore&)> write;  // writes key "k"
  std::optional<PrefEntry> stored;         // what All() shows afterwards
  int32_t asInt;
  float asFloat;
  std::string asString;
};

PrefEntry K(PrefType type, std::string value) { return {"k", type, std::move(value)}; }

// The rows are built on the first call and handed out by reference. The suite below carries
// indexes into them, so the test body and the name generator must both look at this same list.
const std::vector<TypedCase>& TypedCases() {
  constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  constexpr float kTiny = std::numeric_limits<float>::denorm_min();
  static const std::vector<TypedCase> cases = {
      {"Absent", [](PrefsStore&) {}, std::nullopt, kDefInt, kDefFloat, kDefString},
      {"Int", [](PrefsStore& s) { s.SetInt("k", 42); }, K(PrefType::Int, "42"), 42, kDefFloat, kDefString},
      {"IntMin", [](PrefsStore& s) { s.SetInt("k", INT32_MIN); }, K(PrefType::Int, "-2147483648"), INT32_MIN,
       kDefFloat, kDefString},
      {"FloatTenth", [](PrefsStore& s) { s.SetFloat("k", 0.1f); }, K(PrefType::Float, "0.1"), kDefInt, 0.1f,
       kDefString},
      {"FloatNegativeZero", [](PrefsStore& s) { s.SetFloat("k", -0.0f); }, K(PrefType::Float, "-0"), kDefInt, -0.0f,
       kDefString},
      {"FloatSmallestDenormal", [](PrefsStore& s) { s.SetFloat("k", kTiny); }, K(PrefType::Float, "1e-45"), kDefInt,
       kTiny, kDefString},
      {"FloatInfinity", [](PrefsStore& s) { s.SetFloat("k", kInf); }, K(PrefType::Float, "inf"), kDefInt, kInf,
       kDefString},
      {"FloatNan", [](PrefsStore& s) { s.SetFloat("k", kNan); }, K(PrefType::Float, "nan"), kDefInt, kNan,
       kDefString},
      {"String", [](PrefsStore& s) { s.SetString("k", "hello"); }, K(PrefType::String, "hello"), kDefInt, kDefFloat,
       "hello"},
      {"StringThatLooksLikeANumber", [](PrefsStore& s) { s.SetString("k", "42"); }, K(PrefType::String, "42"),
       kDefInt, kDefFloat, "42"},
      {"EmptyStringIsAValue", [](PrefsStore& s) { s.SetString("k", ""); }, K(PrefType::String, ""), kDefInt,
       kDefFloat, ""},
      {"StringWithNulAndNewline", [](PrefsStore& s) { s.SetString("k", std::string("a\0b\nc", 5)); },
       K(PrefType::String, std::string("a\0b\nc", 5)), kDefInt, kDefFloat, std::string("a\0b\nc", 5)},
      {"IntReplacedByString",
       [](PrefsStore& s) {
         // The last Set decides the type as well as the value. Once "five" is stored, GetInt must
         // give -7 and not the earlier 5.
         s.SetInt("k", 5);
         s.SetString("k", "five");
       },
       K(PrefType::String, "five"), kDefInt, kDefFloat, "five"},
      {"StringReplacedByFloat",
       [](PrefsStore& s) {
         s.SetString("k", "x");
         s.SetFloat("k", 2.5f);
       },
       K(PrefType::Float, "2.5"), kDefInt, 2.5f, kDefString},
      {"IntOverwritten",
       [](PrefsStore& s) {
         // Two Sets of the same type leave one entry holding "2", not two entries for one key.
         s.SetInt("k", 1);
         s.SetInt("k", 2);
       },
       K(PrefType::Int, "2"), 2, kDefFloat, kDefString},
  };
  return cases;
}

// Looks at "k" through HasKey, All and the three getters, so that they cannot disagree about what
// is stored.
void ExpectReads(const PrefsStore& store, const TypedCase& c) {
  EXPECT_EQ(store.HasKey("k"), c.stored.has_value());
  // The whole contents are compared, so a leftover or doubled entry fails here even when the
  // getters answer correctly.
  EXPECT_EQ(store.All(), c.stored ? std::vector<PrefEntry>{*c.stored} : std::vector<PrefEntry>{});
  EXPECT_EQ(store.GetInt("k", kDefInt), c.asInt);
  // Bitwise, so that -0 and NaN count.
  EXPECT_EQ(std::bit_cast<uint32_t>(store.GetFloat("k", kDefFloat)), std::bit_cast<uint32_t>(c.asFloat));
  EXPECT_EQ(store.GetString("k", kDefString), c.asString);
}

class TypedReads : public ::testing::TestWithParam<std::tuple<StoreKind, size_t>> {};

// The second round matters for the file store, where the value has to survive closing and opening:
// -0, NaN, the smallest denormal and a string with a NUL in it must come back unchanged. For the
// memory store Reopen() returns the same object.
TEST_P(TypedReads, ReadBackAsWrittenAndAfterReopening) {
  const auto [kind, index] = GetParam();
  const TypedCase& c = TypedCases()[index];
  StoreUnderTest subject(kind);
  c.write(subject.Store());
  ExpectReads(subject.Store(), c);
  ExpectReads(subject.Reopen(), c);
}

// Pairs each store kind with each row, so a row added to the table runs on both stores with no
// change here.
INSTANTIATE_TEST_SUITE_P(Stores, TypedReads,
                         ::testing::Combine(::testing::Values(StoreKind::Memory, StoreKind::Sqlite),
                                            ::testing::Range(size_t{0}, TypedCases().size())),
                         [](const auto& info) {
                           // Gives names such as Sqlite_IntMin. GoogleTest accepts only letters,
                           // digits and underscores here and wants unique names, so a new row's
                           // `name` must keep to that.
                           return std::string(PrefsTest::StoreKindName(std::get<0>(info.param))) + "_" +
                                  TypedCases()[std::get<1>(info.param)].name;
                         });

class EachStore : public ::testing::TestWithParam<StoreKind> {};

INSTANTIATE_TEST_SUITE_P(Stores, EachStore, ::testing::Values(StoreKind::Memory, StoreKind::Sqlite),
                         [](const auto& info) { return std::string(PrefsTest::StoreKindName(info.param)); });

// Keys are plain data: quotes, SQL text, control characters, non-ASCII text and the empty key must
// all come back as given.
TEST_P(EachStore, AwkwardKeysRoundTripInByteOrder) {
  const std::vector<std::string> keys = {
      "it's",          "\"quoted\"",   "a;b;c",      "x'); DROP TABLE prefs; --", "ключ",
      "鍵",            "pad 🎮",        "tab\there",  "",                          "%s?#*",
      "line\nbreak",   "back\\slash",  "SELECT 1",
  };
  StoreUnderTest subject(GetParam());
  // Each value is made from its key, so two keys that got mixed up would show. The empty key gets
  // "v:".
  for (const auto& key : keys) subject.Store().SetString(key, "v:" + key);

  std::vector<PrefEntry> expected;
  for (const auto& key : keys) expected.push_back({key, PrefType::String, "v:" + key});
  // std::string compares chars as unsigned bytes, so the empty key sorts first and the UTF-8 keys
  // that begin with a non-ASCII letter come after the ASCII ones.
  std::sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a.key < b.key; });

  const PrefsStore& reopened = subject.Reopen();
  EXPECT_EQ(reopened.All(), expected);
  for (const auto& key : keys) EXPECT_EQ(reopened.GetString(key, "missing"), "v:" + key) << key;
}

TEST_P(EachStore, ListenersHearEverySetInOrderFromASnapshot) {
  StoreUnderTest subject(GetParam());
  PrefsStore& store = subject.Store();
  std::vector<std::string> heard;
  // The ids are declared ahead of the lambdas because AddSetListener returns an id only after the
  // lambda has been made. The listener reads `once` by reference when it runs.
  int once = 0;
  int late = 0;
  store.AddSetListener([&](const PrefEntry& e) {
    heard.push_back("A " + e.key + " " + Engine::PrefTypeName(e.type) + " " + e.value);
  });
  // Leaves on its first call and brings in C, which hears only later Sets.
  once = store.AddSetListener([&](const PrefEntry& e) {
    heard.push_back("B " + e.key);
    // The listener removes itself while running and then still uses its captures, so the store has
    // to keep the callable alive until it returns. D must also not be skipped in this round.
    store.RemoveSetListener(once);
    late = store.AddSetListener([&](const PrefEntry& later) { heard.push_back("C " + later.key); });
  });
  store.AddSetListener([&](const PrefEntry& e) { heard.push_back("D " + e.key); });
  // "lives" reaches A, B and D. B has then gone and C has joined at the end, so "volume" reaches
  // A, D and C. With C removed, "name" reaches A and D.
  store.SetInt("lives", 3);
  store.SetFloat("volume", 0.75f);
  store.RemoveSetListener(late);
  store.SetString("name", "Wren");

  EXPECT_EQ(heard, (std::vector<std::string>{"A lives int 3", "B lives", "D lives", "A volume float 0.75",
                                             "D volume", "C volume", "A name string Wren", "D name"}));
}

TEST(SqlitePrefsListeners, RunOnlyOnceTheWriteIsInTheFile) {
  StoreUnderTest subject(StoreKind::Sqlite);
  std::vector<std::string> seenInFile;
  // Reads the folder through a separate snapshot while the Set is still under way. Were listeners
  // called before the write landed, the list would hold "not yet" and then "bridge".
  subject.Store().AddSetListener([&](const PrefEntry& e) {
    auto snapshot = Engine::SqlitePrefs::Read(subject.Dir());
    // A failed ASSERT returns from this lambda alone. The list then stays short and the comparison
    // at the end fails too.
    ASSERT_EQ(snapshot.status, Engine::PrefsSnapshot::Status::Ok) << snapshot.problem;
    seenInFile.push_back(snapshot.values->GetString(e.key, "not yet"));
  });
  subject.Store().SetString("checkpoint", "bridge");
  subject.Store().SetString("checkpoint", "tower");
  EXPECT_EQ(seenInFile, (std::vector<std::string>{"bridge", "tower"}));
}

// Tabs separate the three columns and a newline ends each entry, so those characters are escaped
// inside keys and values, and so is the backslash. The keys are set in reverse order to show that
// the dump sorts them.
TEST(DumpPrefs, OneEscapedLinePerKeySortedByKey) {
  Engine::MemoryPrefs store;
  store.SetString("z\tkey", "two\nlines \\ and\rmore");
  store.SetFloat("audio.volume", 0.8f);
  store.SetInt("level", 12);
  std::ostringstream out;
  Engine::DumpPrefs(store, out);
  EXPECT_EQ(out.str(),
            "audio.volume\tfloat\t0.8\n"
            "level\tint\t12\n"
            "z\\tkey\tstring\ttwo\\nlines \\\\ and\\rmore\n");
}

TEST(GlobalPrefs, StartsInMemoryAndTakesTheStoreItIsGiven) {
  Engine::Prefs::Store().SetInt("before", 1);
  // An empty File() tells that no file stands behind the store.
  EXPECT_TRUE(Engine::Prefs::Store().File().empty());
  EXPECT_EQ(Engine::Prefs::Store().GetInt("before", 0), 1);

  PrefsTest::TempDir dir;
  Engine::Prefs::SetStore(Engine::SqlitePrefs::Open(dir.Path()));
  EXPECT_EQ(Engine::Prefs::Store().File(), dir.Path() / Engine::kPrefsFileName);
  // SetStore swaps the store and carries nothing over, so "before" is gone.
  EXPECT_FALSE(Engine::Prefs::Store().HasKey("before"));

  // Null brings back an empty memory store. It also comes before `dir` is destroyed, so the global
  // store no longer points into a folder that is being removed.
  Engine::Prefs::SetStore(nullptr);
  EXPECT_TRUE(Engine::Prefs::Store().File().empty());
  EXPECT_TRUE(Engine::Prefs::Store().All().empty());
}

}  // namespace
