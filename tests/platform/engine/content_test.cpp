/*
 * Checks how JSON files become scenes, prefabs and assets, and what is reported when they cannot.
 * The types at the top reflect their fields by name, which is what lets content fill them, copy
 * them and name them in errors. The fixture writes a small content folder, and a test adds its own
 * files and then loads one, builds a scene or runs a whole check. Results come back as objects and
 * as lines in ContentErrors, which start with the file and the JSON path of the fault. World,
 * content root and cache are shared by the whole process, so the fixture resets the world and
 * clears the cache around tests.
 */
#include "platform/engine/content.h"
#include "platform/engine/files.h"
#include "platform/engine/lazy_ref.h"
#include "platform/engine/world.h"
#include "tests/test_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

using namespace Engine;
namespace fs = std::filesystem;

namespace {
enum class Mood { Calm, Angry };
// Lists the values by name so that content can say "Angry". The same names make up the choices in
// the error for an unknown mood.
TW_ENUM(Mood, Calm, Angry)

struct Waypoint {
  // A plain record, with no base type and no registration. Its fields are reached through the list
  // that holds it, so an error reads fields.Path[0].Wait.
  template <class V>
  void Reflect(V& v) {
    v("Point", Point);
    v("Wait", Wait);
  }
  Vector3 Point;
  float Wait = 0;
};

class Guard : public Behaviour {
  TW_REFLECT(Guard, Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    // Hands the visitor to the base first, so what Behaviour reflects stays part of this type. A
    // derived type that left this out would drop those fields from loading and copying.
    Behaviour::Reflect(v);
    v("Speed", Speed);
    // Content says Mood while the member is Mood_, because the plain name already means the enum
    // inside this class.
    v("Mood", Mood_);
    v("Head", Head);
    v("Buddy", Buddy);
    v("Path", Path);
    v("Sight", Sight);
  }
  // A speed of 100 passes and 101 does not. The value still loads; this only adds an error line.
  // Push puts the field name on the end of the reported path, and the matching Pop must follow, or
  // later errors would carry a wrong path.
  void CheckDesign(LoadContext& context) const override {
    if (Speed <= 100) return;
    context.Push("Speed");
    context.Error("a speed a guard can run (at most 100)");
    context.Pop();
  }
  float Speed = 1;
  Mood Mood_ = Mood::Calm;
  Ref<Transform> Head;
  Ref<Guard> Buddy;
  std::vector<Waypoint> Path;
  LayerMask Sight;
};

// An asset rather than a component: it is a file of its own, with its fields at $.fields, and it
// can refer to a prefab by path.
class Tuning : public Asset {
  TW_REFLECT(Tuning, Asset)
 public:
  template <class V>
  void Reflect(V& v) {
    v("Limit", Limit);
    v("Spawn", Spawn);
  }
  int Limit = 0;
  Ref<GameObject> Spawn;
};

// A member written straight after TW_REFLECT is as private as in any class body.
class Sealed : public Behaviour {
  TW_REFLECT(Sealed, Behaviour)
  int hidden = 0;
};
// The requires expression is false where t.hidden may not be named. This scope is neither member
// nor friend of Sealed, so a private member makes it false, and the assertion below fails the
// build if the macro ever leaves public access behind.
template <class T>
concept OpensHidden = requires(T& t) { t.hidden; };
static_assert(!OpensHidden<Sealed>, "TW_REFLECT must not leave the class body public");

// A type whose header would only declare the classes of its fields: declared
// in the class, defined apart.
class Outpost : public Behaviour {
  TW_REFLECT_DECLARE(Outpost, Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("Range", Range);
    v("Watch", Watch);
  }
  float Range = 0;
  Ref<Guard> Watch;
};
// Stands outside the class and gives the same type and base as the declaration inside it.
TW_REFLECT_DEFINE(Outpost, Behaviour)

// Names guards kept in files of their own, read only when asked for.
class Roster : public Behaviour {
  TW_REFLECT(Roster, Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("Next", Next);
  }
  // check-content reads the named file too; a game about to start leaves it
  // until it is asked for.
  void CheckDesign(LoadContext& context) const override {
    ContentErrors errors;
    // The order matters, because Get reads the file. A check that does not read every file leaves
    // before that, and an empty reference is fine as it is. The local errors are dropped: the
    // broken file reports its own lines when it is checked, and this type adds one line at the
    // field that names it.
    if (!context.checksEveryFile() || !Next || Next.Get(errors)) return;
    context.Push("Next");
    context.Error("a guard that loads");
    context.Pop();
  }
  LazyRef<Guard> Next;
};

// Gives each test a fresh content folder with one guard prefab, one tuning asset and a scene of
// two guards. Tests may overwrite these files or add others, as long as they do so before the load
// that needs them.
class ContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Get().Reset();
    // Content finds a type by its registered name, so registration comes before any load.
    Types::Register<Guard>();
    Types::Register<Tuning>();
    Types::Register<Outpost>();
    Types::Register<Roster>();
    root = Tests::TestFolder("tw-content");
    // Clears what an interrupted run may have left, since CheckAll would count stray files too.
    fs::remove_all(root);
    // Gives layer 8 the name Enemy. The tag and layer names used by the prefab below, and the bit
    // tested in the layer mask, depend on this file.
    Write("Resources/Engine/TagsAndLayers.json",
          R"({"type": "TagsAndLayers", "fields": {"Tags": ["Enemy"], "Layers": {"8": "Enemy"}}})");
    // "#head" names an id inside this same file, so each copy of the prefab must get a reference
    // to its own head.
    Write("prefabs/Guard.json", R"({"root": {"name": "Guard", "tag": "Enemy", "layer": "Enemy",
      "components": [{"type": "Guard", "fields": {"Speed": 2, "Head": "#head", "Sight": ["Default", "Enemy"]}}],
      "children": [{"id": "head", "name": "Head", "position": [0, 1.7, 0]}]}})");
    Write("Resources/Core/Tuning.json", R"({"type": "Tuning", "fields": {"Limit": 3, "Spawn": "prefabs/Guard"}})");
    Write("scenes/build.json", R"({"scenes": ["Main"]})");
    // Object a refers to "#b" before b appears in the list, so the reference can only be settled
    // once both objects exist. Each object overrides different fields, which shows that an
    // override leaves the other prefab values and the other copy alone.
    Write("scenes/Main.json", R"({"objects": [
      {"id": "a", "prefab": "prefabs/Guard", "name": "A", "position": [5, 0, 0],
       "overrides": {"Guard": {"Mood": "Angry", "Buddy": "#b"}}},
      {"id": "b", "prefab": "prefabs/Guard", "name": "B",
       "overrides": {"Guard": {"Path": [{"Point": [1, 0, 0], "Wait": 0.5}]}}}]})");
    Content::SetRoot(root);
  }
  void TearDown() override {
    // Tests reuse paths such as prefabs/Guard and prefabs/Post with different text, so nothing
    // loaded may survive into the next test.
    Content::ClearCache();
    World::Get().Reset();
    fs::remove_all(root);
  }
  void Write(const std::string& rel, const std::string& text) {
    fs::create_directories((root / rel).parent_path());
    std::ofstream(root / rel) << text;
  }
  fs::path root;
};
}  // namespace

TEST_F(ContentTest, SceneWithPrefabInstancesOverridesAndReferences) {
  ContentErrors errors;
  ASSERT_TRUE(Scenes::Load("Main", errors)) << errors.Joined();
  World::Get().RunFrame(1.0f / 60);  // the switch happens at the end of the frame
  EXPECT_EQ(Scenes::ActiveSceneName(), "Main");
  GameObject* a = World::Get().Find("A");
  GameObject* b = World::Get().Find("B");
  ASSERT_TRUE(a && b);
  auto* ga = a->GetComponent<Guard>();
  auto* gb = b->GetComponent<Guard>();
  EXPECT_EQ(ga->Speed, 2.0f);
  EXPECT_EQ(ga->Mood_, Mood::Angry);
  EXPECT_EQ(gb->Mood_, Mood::Calm);
  EXPECT_EQ(ga->Buddy.get(), gb);
  EXPECT_EQ(ga->Head.get(), a->transform()->Find("Head")) << "the prefab's inner reference points into the copy";
  // The head sits at height 1.7 in the prefab and the scene moves A to x = 5, so the world
  // position is the sum of both.
  EXPECT_EQ(ga->Head->position(), (Vector3{5, 1.7f, 0}));
  EXPECT_EQ(a->tag(), "Enemy");
  EXPECT_EQ(a->layer(), 8);
  // Default is bit 0 and Enemy is bit 8, so the mask is 1 + 256 = 257.
  EXPECT_EQ(uint32_t(ga->Sight), (1u << 0) | (1u << 8)) << "a layer mask by names";
  ASSERT_EQ(gb->Path.size(), 1u);
  EXPECT_EQ(gb->Path[0].Wait, 0.5f);
}

TEST_F(ContentTest, ATypeDefinedApartFromItsClassLoadsAndCopiesLikeAnyOther) {
  Write("scenes/build.json", R"({"scenes": ["Main", "Post"]})");
  Write("scenes/Post.json", R"({"objects": [{"id": "g", "prefab": "prefabs/Guard", "name": "G"},
    {"name": "Post", "components": [{"type": "Outpost", "fields": {"Range": 4, "Watch": "#g"}}]}]})");
  ContentErrors errors;
  ASSERT_TRUE(Scenes::Load("Post", errors)) << errors.Joined();
  World::Get().RunFrame(1.0f / 60);
  GameObject* post = World::Get().Find("Post");
  ASSERT_TRUE(post && post->GetComponent<Outpost>());
  const Outpost& outpost = *post->GetComponent<Outpost>();
  EXPECT_EQ(outpost.type().name, "Outpost");
  // Compares addresses, not names: the object's own type and the static one must be a single
  // description, or checks by identity would fail for types defined apart.
  EXPECT_EQ(&outpost.type(), &Outpost::StaticType());
  EXPECT_EQ(outpost.type().base, Guard::StaticType().base) << "both are behaviours";
  EXPECT_EQ(outpost.Range, 4.0f);
  EXPECT_EQ(outpost.Watch.get(), World::Get().Find("G")->GetComponent<Guard>());
  // Copying a component gives the matching component of the new object. Watch points at G, which
  // is not part of what is copied, so it keeps its target, unlike the Head reference of a prefab
  // copy.
  const Outpost* copy = World::Get().Instantiate(&outpost);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Range, 4.0f);
  EXPECT_EQ(copy->Watch.get(), outpost.Watch.get()) << "a reference out of the copy stays";
}

TEST_F(ContentTest, ResourceFolderLoadsOnceAndResolvesAssetReferences) {
  ContentErrors errors;
  auto first = Content::LoadAll("Core", errors);
  auto second = Content::LoadAll("Core", errors);
  ASSERT_TRUE(errors.ok()) << errors.Joined();
  ASSERT_EQ(first.size(), 1u);
  // The same pointers come back, not equal copies, and the count below shows that the second call
  // did not read the folder again.
  EXPECT_EQ(first, second);
  EXPECT_EQ(Content::FolderReads(), 1);
  auto* tuning = dynamic_cast<Tuning*>(first[0]);
  ASSERT_NE(tuning, nullptr);
  EXPECT_EQ(tuning->Limit, 3);
  ASSERT_TRUE(tuning->Spawn);
  // The reference leads to the prefab itself, a template, and not to an object placed in the
  // world.
  EXPECT_TRUE(tuning->Spawn->isTemplate());
}

TEST_F(ContentTest, ErrorsNameTheFileThePathAndWhatWasExpected) {
  struct Case {
    const char* file;
    const char* text;
    const char* expected;  // a part of the one error line
  };
  // Each file has a single fault, so exactly one line is expected. A second line would mean that
  // one mistake is reported twice or sets off another error.
  const Case cases[] = {
      {"prefabs/BadJson.json", R"({"root": )", "prefabs/BadJson.json: $: expected valid JSON"},
      {"prefabs/UnknownType.json", R"({"root": {"components": [{"type": "Nope"}]}})",
       "prefabs/UnknownType.json: $.root.components[0].type: expected a known component type, not \"Nope\""},
      {"prefabs/UnknownField.json", R"({"root": {"components": [{"type": "Guard", "fields": {"Sped": 1}}]}})",
       "prefabs/UnknownField.json: $.root.components[0].fields.Sped: expected a field of Guard"},
      {"prefabs/WrongKind.json", R"({"root": {"components": [{"type": "Guard", "fields": {"Speed": "fast"}}]}})",
       "$.root.components[0].fields.Speed: expected a number, found a string"},
      {"prefabs/BadEnum.json", R"({"root": {"components": [{"type": "Guard", "fields": {"Mood": "Sad"}}]}})",
       "$.root.components[0].fields.Mood: expected one of \"Calm\" or \"Angry\", not \"Sad\""},
      {"prefabs/MissingRef.json", R"({"root": {"components": [{"type": "Guard", "fields": {"Buddy": "#x"}}]}})",
       "$.root.components[0].fields.Buddy: expected a reference that exists (no object or component has the id"},
      {"prefabs/WrongRef.json",
       R"({"root": {"id": "r", "children": [{"id": "c"}], "components": [{"type": "Guard", "fields": {"Buddy": "#c"}}]}})",
       "$.root.components[0].fields.Buddy: expected a reference to a Guard"},
      {"prefabs/BadLayer.json", R"({"root": {"components": [{"type": "Guard", "fields": {"Sight": ["Sky"]}}]}})",
       "$.root.components[0].fields.Sight: expected layer names of Resources/Engine/TagsAndLayers, not \"Sky\""},
      {"prefabs/Escape.json", R"({"root": {"prefab": "../outside"}})", "$.root.prefab: expected the path of a prefab"},
      {"prefabs/BadTag.json", R"({"root": {"tag": "Boss"}})", "$.root.tag: expected a tag listed"},
      {"Resources/Core/BadAsset.json", R"({"type": "Guard"})", "$.type: expected a known asset type"},
      // Finite as doubles, infinite as the floats the fields are.
      {"prefabs/HugeFloat.json", R"({"root": {"components": [{"type": "Guard", "fields": {"Speed": 1e39}}]}})",
       "$.root.components[0].fields.Speed: expected a number from -3.4e38 to 3.4e38"},
      {"prefabs/HugeInRecord.json",
       R"({"root": {"components": [{"type": "Guard", "fields": {"Path": [{"Point": [0, 0, 0], "Wait": -1e39}]}}]}})",
       "$.root.components[0].fields.Path[0].Wait: expected a number from -3.4e38 to 3.4e38"},
      {"prefabs/HugePosition.json", R"({"root": {"position": [0, 1e300, 0]}})",
       "$.root.position[1]: expected a number from -3.4e38 to 3.4e38"},
  };
  for (const Case& c : cases) {
    Write(c.file, c.text);
    ContentErrors errors;
    // Load takes the path without its extension, while the error line names the real file with it.
    std::string path = fs::path(c.file).replace_extension().generic_string();
    EXPECT_EQ(Content::Load(path, errors), nullptr) << c.file;
    ASSERT_EQ(errors.lines.size(), 1u) << c.file << "\n" << errors.Joined();
    EXPECT_NE(errors.lines[0].find(c.expected), std::string::npos) << errors.lines[0];
    // Searching backwards from position 0 can only match at the very start, so the line has to
    // begin with the file name and not merely contain it.
    EXPECT_EQ(errors.lines[0].rfind(fs::path(c.file).generic_string(), 0), 0u) << errors.lines[0];
  }
}

TEST_F(ContentTest, ALazyReferenceReadsItsFileOnlyWhenAskedAndOnce) {
  Write("prefabs/Post.json", R"({"root": {"name": "Post", "components": [
    {"type": "Roster", "fields": {"Next": "prefabs/Guard"}}]}})");
  ContentErrors errors;
  auto* post = Content::Load<GameObject>("prefabs/Post", errors);
  ASSERT_TRUE(post) << errors.Joined();
  const Roster* roster = post->GetComponent<Roster>();
  EXPECT_EQ(roster->Next.path(), "prefabs/Guard");
  // The prefab has loaded by now, yet neither the reference nor the cache holds the guard: loading
  // the holder must not read the file it names.
  EXPECT_FALSE(roster->Next.IsLoaded());
  EXPECT_FALSE(Content::IsCached("prefabs/Guard"));

  Guard* next = roster->Next.Get(errors);
  ASSERT_TRUE(next) << errors.Joined();
  EXPECT_EQ(next->Speed, 2.0f);
  EXPECT_TRUE(next->gameObject()->isTemplate());
  EXPECT_TRUE(roster->Next.IsLoaded());
  EXPECT_EQ(roster->Next.Get(errors), next) << "the content cache keeps it";
  EXPECT_EQ(World::Get().Instantiate(roster)->Next, roster->Next) << "a copy names the same file";

  Write("prefabs/Plain.json", R"({"root": {"name": "Plain"}})");
  // The file is a valid prefab and fails only because it has no Guard. The errors object is the
  // one used since the start of the test, so its single line also shows that the earlier calls
  // added none.
  EXPECT_EQ(LazyRef<Guard>("prefabs/Plain").Get(errors), nullptr);
  ASSERT_EQ(errors.lines.size(), 1u) << errors.Joined();
  EXPECT_EQ(errors.lines[0], "prefabs/Plain.json: $: expected a Guard (\"Plain\" is a GameObject)");
}

TEST_F(ContentTest, ALazyReferenceToNoFileIsAnErrorOfTheFileThatHoldsIt) {
  struct Case {
    const char* value;
    const char* expected;  // after "prefabs/Post.json: $.root.components[0].fields.Next: expected "
  };
  // The values are raw JSON, quotes included, so the last is a number and not a string. The others
  // are a missing file, a path out of the content folder and an id inside the same file.
  const Case cases[] = {
      {R"("prefabs/Nope")", "a reference that exists (there is no file \"prefabs/Nope.json\")"},
      {R"("../outside")", "a reference that exists (there is no file"},
      {R"("#head")", "the path of a file in the content folder, not a reference inside this file"},
      {"3", "a string"},
  };
  for (const Case& c : cases) {
    // Every case rewrites the same path, so a result kept from the case before could answer for
    // the new text.
    Content::ClearCache();
    Write("prefabs/Post.json", std::string(R"({"root": {"components": [{"type": "Roster", "fields": {"Next": )") +
                                   c.value + "}}]}}");
    ContentErrors errors;
    EXPECT_EQ(Content::Load("prefabs/Post", errors), nullptr) << c.value;
    ASSERT_EQ(errors.lines.size(), 1u) << c.value << "\n" << errors.Joined();
    EXPECT_EQ(errors.lines[0].rfind(std::string("prefabs/Post.json: $.root.components[0].fields.Next: expected ") +
                                        c.expected, 0),
              0u)
        << errors.lines[0];
  }
}

TEST_F(ContentTest, CheckAllRunsTheDesignChecksOfWhatAScenePutsOrOverrides) {
  Write("scenes/Fast.json", R"({"objects": [
    {"components": [{"type": "Guard", "fields": {"Speed": 500}}]},
    {"prefab": "prefabs/Guard", "overrides": {"Guard": {"Speed": 300}}}]})");
  ContentErrors all = Content::CheckAll();
  // Both speeds are over 100, but they are reported where they were written: one in a component
  // the scene puts itself, the other in an override. The prefab has a speed of 2 and gets no line.
  EXPECT_EQ(all.lines, (std::vector<std::string>{
                           "scenes/Fast.json: $.objects[0].components[0].fields.Speed: expected a speed a guard "
                           "can run (at most 100)",
                           "scenes/Fast.json: $.objects[1].overrides.Guard.Speed: expected a speed a guard can run "
                           "(at most 100)"}));
  ContentErrors errors;
  // A scene that loads gives a number of at least 0, which is also the handle to unload it by.
  const int scene = Content::BuildScene("Fast", errors);
  EXPECT_GE(scene, 0) << "the game loads the scene; only the check reports it\n" << errors.Joined();
  World::Get().UnloadScene(scene);
}

TEST_F(ContentTest, CheckAllReportsEveryProblemOfEveryFile) {
  Write("scenes/Broken.json", R"({"objects": [{"name": 5, "components": [{"type": "Guard", "fields": {"Speed": true,
    "Head": "#nobody"}}]}]})");
  ContentErrors all = Content::CheckAll();
  // The three faults are a number as the name, a boolean as the speed and an id that nothing has.
  // Reading goes on after a bad field, so one check shows them all.
  ASSERT_EQ(all.lines.size(), 3u) << all.Joined();
  for (const auto& line : all.lines) EXPECT_EQ(line.rfind("scenes/Broken.json: $.objects[0].", 0), 0u) << line;
  EXPECT_TRUE(World::Get().AllObjects().empty()) << "a checked scene leaves nothing behind";
}

// A game about to start checks the scenes it is given and the files they
// load, each file with its own lines as CheckAll gives them; a file they do
// not load, a scene it is not given and a file named to be read later wait
// for check-content.
TEST_F(ContentTest, CheckStartChecksTheScenesItIsGivenAndWhatTheyLoad) {
  // Five files hold a fault and only some may be reported. Broken uses Cut, so both count. Nothing
  // refers to Unused, Start names Later only through a lazy reference, and Other is not among the
  // scenes passed in.
  Write("prefabs/Cut.json", R"({"root": {"name": )");
  Write("prefabs/Unused.json", R"({"root": )");
  Write("prefabs/Later.json", R"({"root": {"components": [{"type": "Guard", "fields": {"Speed": "fast"}}]}})");
  Write("scenes/Broken.json", R"({"objects": [{"prefab": "prefabs/Cut"}]})");
  Write("scenes/Start.json", R"({"objects": [{"components": [{"type": "Guard", "fields": {"Speed": 500}},
    {"type": "Roster", "fields": {"Next": "prefabs/Later"}}]}, {"prefab": "prefabs/Guard"}]})");
  Write("scenes/Other.json", R"({"objects": [{"components": [{"type": "Guard", "fields": {"Speed": 500}}]}]})");
  const std::vector<std::string> start = Content::CheckStart({"Start", "Broken"}).lines;
  ASSERT_EQ(start.size(), 3u) << ContentErrors{start}.Joined();
  // Start is passed first but its line comes last: the lines follow the file names, not the order
  // of the arguments. Cut is reported as a file of its own, and once more where Broken refers to
  // it.
  EXPECT_EQ(start[0].rfind("prefabs/Cut.json: $: expected valid JSON", 0), 0u) << start[0];
  EXPECT_EQ(start[1].rfind("scenes/Broken.json: $.objects[0].prefab: expected ", 0), 0u) << start[1];
  EXPECT_EQ(start[2], "scenes/Start.json: $.objects[0].components[0].fields.Speed: expected a speed a guard can run "
                      "(at most 100)");
  EXPECT_TRUE(Content::IsCached("prefabs/Guard")) << "what the check loaded stays for the game";
  EXPECT_FALSE(Content::IsCached("prefabs/Later"));

  // The full check still finds everything after the smaller one has filled the cache. Later now
  // shows up twice, by its own fault and as the guard that Start names, because Roster follows its
  // reference only in this kind of check.
  const std::string all = Content::CheckAll().Joined();
  for (const char* line : {"prefabs/Unused.json: $: expected valid JSON", "prefabs/Later.json: $.root.components[0]",
                           "scenes/Other.json: $.objects[0]",
                           "scenes/Start.json: $.objects[0].components[1].fields.Next: expected a guard that loads"})
    EXPECT_NE(all.find(line), std::string::npos) << line << "\n" << all;
}

namespace {
// `levels` objects each the only child of the one before; the last is `leaf`.
std::string Chain(int levels, const std::string& leaf = "{}") {
  std::string text;
  for (int i = 1; i < levels; ++i) text += R"({"children": [)";
  text += leaf;
  for (int i = 1; i < levels; ++i) text += "]}";
  return text;
}
}  // namespace

// Objects nest at most kMaxObjectDepth deep, prefab copies counted in, so no
// hierarchy is deep enough to exhaust the stack of a walk over it.
TEST_F(ContentTest, NestingIsBoundedAndReportedWithTheFileAndPath) {
  const int limit = Content::kMaxObjectDepth;
  // Tall has 200 levels and is fine alone. The object that names it is also its topmost level, so
  // with a limit of 256, Chain(57) has 56 objects above and 56 + 200 = 256 just fits. Chain(58)
  // makes 257 and must fail.
  Write("prefabs/Tall.json", R"({"root": )" + Chain(200) + "}");
  struct Case {
    const char* file;
    std::string text;
    const char* expected;  // a part of the one error line; null: it loads
  };
  const Case cases[] = {
      {"prefabs/AtTheLimit.json", R"({"root": )" + Chain(limit) + "}", nullptr},
      {"prefabs/OneTooDeep.json", R"({"root": )" + Chain(limit + 1) + "}", "expected objects nested at most 256 deep"},
      {"prefabs/VeryDeep.json", R"({"root": )" + Chain(100000) + "}", "expected objects nested at most 256 deep"},
      {"prefabs/CopyAtTheLimit.json", R"({"root": )" + Chain(limit - 199, R"({"prefab": "prefabs/Tall"})") + "}",
       nullptr},
      {"prefabs/CopyTooDeep.json", R"({"root": )" + Chain(limit - 198, R"({"prefab": "prefabs/Tall"})") + "}",
       "expected objects nested at most 256 deep, counting the levels of \"prefabs/Tall\""},
      {"scenes/VeryDeep.json", R"({"objects": [)" + Chain(100000) + "]}", "expected objects nested at most 256 deep"},
  };
  for (const Case& c : cases) {
    Write(c.file, c.text);
    ContentErrors errors;
    const fs::path file(c.file);
    const bool scene = file.parent_path() == "scenes";
    // A scene is built by its bare name and fails with a negative number; a prefab is loaded by
    // its path and fails with null.
    bool loaded = scene ? Content::BuildScene(file.stem().string(), errors) >= 0
                        : Content::Load(fs::path(c.file).replace_extension().generic_string(), errors) != nullptr;
    if (!c.expected) {
      EXPECT_TRUE(loaded && errors.ok()) << c.file << "\n" << errors.Joined().substr(0, 500);
      continue;
    }
    EXPECT_FALSE(loaded) << c.file;
    ASSERT_EQ(errors.lines.size(), 1u) << c.file;
    const std::string& line = errors.lines[0];
    // Compares only the first steps of the path, since the whole of it repeats .children[0] for as
    // many levels as were entered.
    const std::string where = std::string(c.file) + (scene ? ": $.objects[0]" : ": $.root") + ".children[0].children[0]";
    EXPECT_EQ(line.rfind(where, 0), 0u) << line.substr(0, 200);
    EXPECT_NE(line.find(c.expected), std::string::npos) << line.substr(line.size() - 200);
  }
  ContentErrors all = Content::CheckAll();
  // The four are OneTooDeep, VeryDeep, CopyTooDeep and the deep scene. Tall and the two files at
  // the limit add no line.
  EXPECT_EQ(all.lines.size(), 4u) << "each deep file once, and nothing else";
}

namespace {
class Spawner : public Asset {
  TW_REFLECT(Spawner, Asset)
 public:
  template <class V>
  void Reflect(V& v) {
    // Both ends belong to the range: 0 and 1000 load, while -1 and 1001 do not. The bounds also
    // appear in the error text.
    v("Count", Count, FieldRange{0, 1000});
    v("Rate", Rate, FieldRange{0, 10});
  }
  int Count = 0;
  float Rate = 0;
};
}  // namespace

// A count or size with a stated range loads only inside it, so content
// cannot ask the game to build or cast without end.
TEST_F(ContentTest, CountsAndSizesLoadOnlyWithinTheirRange) {
  Types::Register<Spawner>();
  struct Case {
    const char* fields;
    const char* expected;  // a part of the one error line; null: it loads
  };
  // Includes numbers that no int can hold. 1e39 must be compared with the range before it is
  // converted, as converting such a value to int is undefined in C++. 2.5 lies inside the range
  // and fails for not being whole.
  const Case cases[] = {
      {R"({"Count": 0, "Rate": 0})", nullptr},
      {R"({"Count": 1000, "Rate": 10})", nullptr},
      {R"({"Count": 1001})", "$.fields.Count: expected an integer from 0 to 1000"},
      {R"({"Count": -1})", "$.fields.Count: expected an integer from 0 to 1000"},
      {R"({"Count": 1e9})", "$.fields.Count: expected an integer from 0 to 1000"},
      {R"({"Count": 2147483647})", "$.fields.Count: expected an integer from 0 to 1000"},
      {R"({"Count": 1e39})", "$.fields.Count: expected an integer from 0 to 1000"},
      {R"({"Count": 2.5})", "$.fields.Count: expected an integer"},
      {R"({"Rate": 10.5})", "$.fields.Rate: expected a number from 0 to 10"},
      {R"({"Rate": -0.1})", "$.fields.Rate: expected a number from 0 to 10"},
      {R"({"Rate": 1e300})", "$.fields.Rate: expected a number from 0 to 10"},
  };
  int n = 0;
  for (const Case& c : cases) {
    // A new file name for each case keeps the cache from answering with an earlier one.
    const std::string path = "Resources/Spawners/S" + std::to_string(n++);
    Write(path + ".json", std::string(R"({"type": "Spawner", "fields": )") + c.fields + "}");
    ContentErrors errors;
    Object* loaded = Content::Load(path, errors);
    if (!c.expected) {
      EXPECT_TRUE(loaded && errors.ok()) << c.fields << "\n" << errors.Joined();
      continue;
    }
    EXPECT_EQ(loaded, nullptr) << c.fields;
    ASSERT_EQ(errors.lines.size(), 1u) << c.fields << "\n" << errors.Joined();
    EXPECT_NE(errors.lines[0].find(c.expected), std::string::npos) << errors.lines[0];
  }
}

// Only regular files are read, and only up to a size: a link to a device, a
// FIFO or a huge file is one clear error, and nothing waits or fills memory.
TEST_F(ContentTest, OnlyRegularFilesOfBoundedSizeAreRead) {
  fs::create_directories(root / "prefabs");
  fs::create_symlink("/dev/zero", root / "prefabs/Zero.json");
  fs::create_symlink("/dev/urandom", root / "prefabs/Noise.json");
  // Nothing ever writes to this FIFO, so a loader that opened it before looking at its kind would
  // wait forever.
  ASSERT_EQ(mkfifo((root / "prefabs/Pipe.json").c_str(), 0666), 0);
  fs::create_directories(root / "prefabs/Folder.json");
  std::ofstream(root / "prefabs/Huge.json") << R"({"root": {}})";
  // The file is filled up with zero bytes, which are not valid JSON either. The expected line
  // speaks of the size, so the size has to be checked before the text is parsed.
  fs::resize_file(root / "prefabs/Huge.json", kMaxContentFileBytes + 1);
  const std::string smallest = R"({"root": {}})";
  // Exactly at the limit: 12 characters of JSON and 16777204 spaces, which JSON allows after the
  // value. It must load, so the limit itself is still within bounds.
  std::ofstream(root / "prefabs/Largest.json") << smallest << std::string(kMaxContentFileBytes - smallest.size(), ' ');
  struct Case {
    const char* path;
    const char* expected;  // the error line; null: it loads
  };
  const Case cases[] = {
      {"prefabs/Zero", "prefabs/Zero.json: $: expected a regular file (not a folder, device, FIFO or socket)"},
      {"prefabs/Noise", "prefabs/Noise.json: $: expected a regular file (not a folder, device, FIFO or socket)"},
      {"prefabs/Pipe", "prefabs/Pipe.json: $: expected a regular file (not a folder, device, FIFO or socket)"},
      {"prefabs/Folder", "prefabs/Folder.json: $: expected a regular file (not a folder, device, FIFO or socket)"},
      {"prefabs/Huge", "prefabs/Huge.json: $: expected a file of at most 16777216 bytes, not 16777217"},
  };
  for (const Case& c : cases) {
    ContentErrors errors;
    EXPECT_EQ(Content::Load(c.path, errors), nullptr) << c.path;
    EXPECT_EQ(errors.lines, (std::vector<std::string>{c.expected}));
  }
  ContentErrors largest;
  EXPECT_NE(Content::Load("prefabs/Largest", largest), nullptr) << largest.Joined();
  ContentErrors all = Content::CheckAll();
  // The four are Zero, Noise, Pipe and Huge. Largest loads, and a folder is not counted as a
  // content file even when its name ends in .json.
  EXPECT_EQ(all.lines.size(), 4u) << "the folder is a folder, the rest each once\n" << all.Joined();
}
