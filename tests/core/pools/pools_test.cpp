/*
 * Follows copies of a template through their life in a pool: made on demand or in advance, handed
 * out active, returned hidden under the pool, and handed out again. The tests then move up to a
 * group, which holds one pool per template, and to the manager, which builds its pools from
 * content files in a test folder. Advance copies appear when a pool starts, so many tests run a
 * frame before they count children. Misuse is checked through the captured error lines, which must
 * name the pool or template concerned.
 */
#include "core/core_types.h"
#include "core/pools/particle_poolable_element.h"
#include "core/pools/pool.h"
#include "core/pools/pool_group.h"
#include "core/pools/pools_manager.h"
#include "core/settings/core_settings.h"
#include "platform/engine/content.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/render/particle_system.h"
#include "tests/log_capture.h"
#include "tests/test_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace Core;
using Engine::GameObject;
using Engine::World;
namespace fs = std::filesystem;

namespace {

// A component of the templates, to hand out by class.
class Arrow : public Engine::Behaviour {
  TW_REFLECT(Arrow, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("Speed", Speed);
  }
  // Shows which template a copy came from: 7 for the arrow and 3 for the knife in the group test.
  float Speed = 0;
};

class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Get().Reset();
    arrow = World::Get().CreateTemplate("Arrow");
    arrow->AddComponent<Arrow>()->Speed = 7;
  }
  void TearDown() override { World::Get().Reset(); }
  static void Frame() { World::Get().RunFrame(1.0f / 60); }
  static std::vector<std::string> ChildNames(const Engine::Transform* t) {
    std::vector<std::string> names;
    for (const Engine::Transform* child : t->children()) names.push_back(child->gameObject()->name());
    return names;
  }

  GameObject* arrow = nullptr;
  Tests::LogCapture log{Engine::LogLevel::Error};
  // A reference to the capture's own list, so it shows new lines as they come in. It must be
  // declared after `log`, because members are initialised in the order of their declaration.
  const std::vector<std::string>& errors = log.Lines();
};

}  // namespace

TEST_F(PoolTest, APoolWithoutAdvanceCopiesMakesNumberedActiveCopiesOnDemand) {
  Pool* pool = Pool::Create(arrow, 0, "Arrows", nullptr, PoolType::Default);
  Frame();
  EXPECT_EQ(pool->gameObject()->name(), "Arrows");
  // The frame has run the pool's start, and with a count of 0 that makes nothing.
  EXPECT_EQ(pool->transform()->childCount(), 0);

  GameObject* first = pool->Get();
  GameObject* second = pool->Get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->name(), "Pooled_Arrow_0");
  EXPECT_EQ(second->name(), "Pooled_Arrow_1");
  EXPECT_TRUE(first->activeInHierarchy());
  EXPECT_EQ(first->transform()->parent(), pool->transform());
  auto* element = first->GetComponent<PoolableElement>();
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(element->Pool(), pool);
  EXPECT_EQ(first->GetComponent<ParticlePoolableElement>(), nullptr) << "a Default pool";
  EXPECT_EQ(first->GetComponent<Arrow>()->Speed, 7) << "a copy of the template";
}

TEST_F(PoolTest, AReturnedCopyIsHandedOutAgainInsteadOfANewOne) {
  Pool* pool = Pool::Create(arrow, 0, "Arrows", nullptr, PoolType::Default);
  GameObject* level = World::Get().CreateObject("Level");
  GameObject* copy = pool->Get();
  int returned = 0;
  copy->GetComponent<PoolableElement>()->OnReturned.Subscribe([&] { ++returned; });
  // Moved away from the pool, as game code may do with a copy in use, so that the check below
  // proves Return brings it back.
  copy->transform()->SetParent(level->transform());

  copy->GetComponent<PoolableElement>()->Return();
  EXPECT_EQ(returned, 1);
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_EQ(copy->transform()->parent(), pool->transform()) << "back under the pool";

  // Returning twice, a foreign object or nothing is ignored.
  pool->Return(copy);
  pool->Return(level);
  pool->Return(nullptr);
  // Still 1: the second return of the same copy did not raise the event again.
  EXPECT_EQ(returned, 1);
  EXPECT_TRUE(level->activeSelf());

  EXPECT_EQ(pool->Get(), copy);
  EXPECT_TRUE(copy->activeSelf());
  EXPECT_EQ(pool->transform()->childCount(), 1) << "no second copy";
}

// A level warms its pools while it is built; what it takes in play must be
// the warmed copies, each handed out once, and a returned copy comes back
// before the others.
TEST_F(PoolTest, AWarmedPoolHandsOutItsIdleCopiesOnceEachAndTheOneReturnedLastFirst) {
  Pool* pool = Pool::Create(arrow, 0, "Arrows", nullptr, PoolType::Default);
  Frame();
  // Reserve tops up the idle copies to the given number and does not add that many. The call with
  // 2 further down therefore changes nothing.
  pool->Reserve(3);
  ASSERT_EQ(pool->transform()->childCount(), 3);
  for (const Engine::Transform* copy : pool->transform()->children()) EXPECT_FALSE(copy->gameObject()->activeSelf());
  pool->Reserve(2);
  EXPECT_EQ(pool->transform()->childCount(), 3) << "already three idle";

  std::set<GameObject*> taken;
  for (int i = 0; i < 3; ++i) {
    GameObject* copy = pool->Get();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->activeSelf());
    // insert reports false for a pointer already in the set, which would mean that one copy was
    // handed out twice.
    EXPECT_TRUE(taken.insert(copy).second) << "copy " << i << " was already out";
  }
  EXPECT_EQ(pool->transform()->childCount(), 3) << "no copy made while warmed ones were idle";

  // The set is ordered by address, so which two copies these are is arbitrary. Only the order of
  // the two returns below matters: the second goes back last and so comes out first.
  GameObject* first = *taken.begin();
  GameObject* second = *std::next(taken.begin());
  pool->Return(first);
  pool->Return(second);
  EXPECT_EQ(pool->Get(), second);
  EXPECT_EQ(pool->Get(), first);
  // All three warmed copies are out at this point, so the pool has to make a fourth.
  GameObject* fresh = pool->Get();
  EXPECT_EQ(taken.count(fresh), 0u) << "a fourth copy out at once is a new one";
  EXPECT_EQ(pool->transform()->childCount(), 4);

  pool->ReturnAll();
  pool->Reserve(4);
  EXPECT_EQ(pool->transform()->childCount(), 4) << "every copy is idle again";
}

TEST_F(PoolTest, AdvanceCopiesAppearHiddenWhenThePoolStarts) {
  Pool* pool = Pool::Create(arrow, 2, "Arrows", nullptr, PoolType::Default);
  Pool* early = Pool::Create(arrow, 2, "Early", nullptr, PoolType::Default);
  // Makes two copies at once, and the start then makes its own two, which gives the 4 checked
  // below.
  early->InitItems();
  EXPECT_EQ(pool->transform()->childCount(), 0) << "not before the pool starts";
  Frame();
  EXPECT_EQ(ChildNames(pool->transform()), (std::vector<std::string>{"Pooled_Arrow_0", "Pooled_Arrow_1"}));
  for (const Engine::Transform* child : pool->transform()->children()) EXPECT_FALSE(child->gameObject()->activeSelf());
  EXPECT_EQ(early->transform()->childCount(), 4) << "InitItems before the start doubles the count";

  GameObject* got = pool->Get();
  // Either copy will do; this test does not fix the order in which advance copies are handed out.
  EXPECT_TRUE(got->name() == "Pooled_Arrow_0" || got->name() == "Pooled_Arrow_1");
  EXPECT_EQ(pool->transform()->childCount(), 2) << "an idle copy was handed out";
}

TEST_F(PoolTest, GetByClassCallsTheCallbackWithTheActiveResult) {
  Pool* pool = Pool::Create(arrow, 0, "Arrows", nullptr, PoolType::Default);
  bool wasActive = false;
  Arrow* seen = nullptr;
  // The callback runs inside Get, once the copy is active, and gets the same component that Get
  // returns.
  Arrow* got = pool->Get<Arrow>([&](Arrow* a) {
    seen = a;
    wasActive = a->gameObject()->activeInHierarchy();
  });
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(seen, got);
  EXPECT_TRUE(wasActive);
  GameObject* object = nullptr;
  pool->Get([&](GameObject* go) { object = go; });
  EXPECT_NE(object, nullptr);
  // A class the template lacks gives null.
  EXPECT_EQ(pool->Get<Engine::ParticleSystem>(), nullptr) << "the template has no such component";
}

TEST_F(PoolTest, ReturnAllReturnsEveryCopyThatWasOutEvenWhenHandlersGetMore) {
  Pool* pool = Pool::Create(arrow, 0, "Arrows", nullptr, PoolType::Default);
  std::map<GameObject*, int> returns;
  int getsFromHandlers = 0;
  std::vector<GameObject*> out;
  for (int i = 0; i < 3; ++i) {
    GameObject* copy = pool->Get();
    out.push_back(copy);
    // The copy is captured by value because the loop variable is gone when the handler runs; the
    // counters live in the test body and are captured by reference.
    copy->GetComponent<PoolableElement>()->OnReturned.Subscribe([&, copy] {
      ++returns[copy];
      ++getsFromHandlers;
      // This changes the pool while ReturnAll is still at work. Each copy that was out must still
      // be returned exactly once, and a copy taken back out here must not be returned again in the
      // same pass.
      pool->Get();  // takes an idle copy straight back out
    });
  }
  pool->ReturnAll();
  for (GameObject* copy : out) EXPECT_EQ(returns[copy], 1) << copy->name();
  EXPECT_EQ(getsFromHandlers, 3);
  EXPECT_EQ(pool->transform()->childCount(), 3) << "the handlers' copies came from the idle ones";
}

TEST_F(PoolTest, ACopyDestroyedElsewhereIsForgottenNotReused) {
  Pool* pool = Pool::Create(arrow, 0, "Arrows", nullptr, PoolType::Default);
  GameObject* level = World::Get().CreateObject("Level");
  // Hung below the level, so that destroying the level takes this copy with it while it is out.
  pool->Get()->transform()->SetParent(level->transform());
  GameObject* idle = pool->Get();
  idle->GetComponent<PoolableElement>()->Return();
  World::Get().Destroy(level);
  World::Get().DestroyImmediate(idle);
  // Lets the destruction of the level take effect. The idle copy is gone already, through
  // DestroyImmediate.
  Frame();
  pool->ReturnAll();  // the destroyed copy is not touched
  GameObject* fresh = pool->Get();
  ASSERT_NE(fresh, nullptr);
  // Copies 0 and 1 no longer exist, but the number counts copies made and not copies left, so a
  // name is not used twice.
  EXPECT_EQ(fresh->name(), "Pooled_Arrow_2") << "numbered by every copy ever made";
}

TEST_F(PoolTest, APoolWithoutATemplateReportsItInsteadOfCopying) {
  // The count of 2 makes the pool try its advance copies at the start too; without a template the
  // frame must get by without them.
  Pool* pool = Pool::Create(nullptr, 2, "Nothing", nullptr, PoolType::Default);
  Frame();
  EXPECT_EQ(pool->Get(), nullptr);
  EXPECT_EQ(pool->Get<Arrow>(), nullptr);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors[0].find("\"Nothing\""), std::string::npos) << errors[0];
}

TEST_F(PoolTest, AParticleCopyReturnsItselfWhenItsParticlesHaveDied) {
  GameObject* spark = World::Get().CreateTemplate("Spark");
  auto* system = spark->AddComponent<Engine::ParticleSystem>();
  // One burst of three particles at time 0, each living 0.2 s, with no steady rate and no loop.
  // All are dead 0.2 s after the start, and the 30 further frames below last 0.5 s.
  system->duration = 0.1f;
  system->looping = false;
  system->rateOverTime = 0;
  system->bursts = {{0.0f, 3}};
  system->startLifetime = {0.2f, 0.2f};

  struct Case {
    PoolType type;
    bool returnsItself;
  };
  std::map<PoolType, int> returns;  // outlives the cases: the first copy plays on during the second
  for (Case c : {Case{PoolType::Particle, true}, Case{PoolType::Default, false}}) {
    Pool* pool = Pool::Create(spark, 0, "Sparks", nullptr, c.type);
    GameObject* copy = pool->Get();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<ParticlePoolableElement>() != nullptr, c.type == PoolType::Particle);
    // The handler keeps a reference to this counter. Entries of a std::map stay where they are
    // when others are added, so it remains good after the second case puts in its own.
    int& returned = returns[c.type];
    copy->GetComponent<PoolableElement>()->OnReturned.Subscribe([&returned] { ++returned; });
    Frame();
    EXPECT_TRUE(copy->GetComponent<Engine::ParticleSystem>()->isPlaying());
    EXPECT_EQ(returned, 0) << "not while its particles live";
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(returned, c.returnsItself ? 1 : 0) << Engine::EnumName(c.type);
    // The copy from the Default pool stays active after its particles have died, since nothing
    // returned it.
    EXPECT_EQ(copy->activeSelf(), !c.returnsItself) << Engine::EnumName(c.type);
    if (c.returnsItself) {
      EXPECT_EQ(pool->Get(), copy) << "and is handed out again";
      EXPECT_TRUE(copy->GetComponent<Engine::ParticleSystem>()->isPlaying()) << "playing afresh";
    }
  }
}

TEST_F(PoolTest, AGroupKeepsOnePoolPerTemplateAndFindsItByName) {
  GameObject* knife = World::Get().CreateTemplate("Knife");
  knife->AddComponent<Arrow>()->Speed = 3;
  // One pool for each template, with one advance copy each, as children in the order of the list.
  PoolGroup* group = PoolGroup::Create({arrow, knife}, 1, "Ammo");
  EXPECT_EQ(group->gameObject()->name(), "Ammo_Group");
  Frame();
  EXPECT_EQ(ChildNames(group->transform()), (std::vector<std::string>{"Pool_Arrow", "Pool_Knife"}));
  EXPECT_EQ(group->transform()->GetChild(1)->childCount(), 1) << "advance copies of each pool";

  // Another template that shares only the name and has no Arrow. The component that comes back has
  // the knife's speed of 3, so the lookup went by name and the copy was made from the group's own
  // template.
  GameObject* sameName = World::Get().CreateTemplate("Knife");
  Arrow* fromCallback = nullptr;
  Arrow* got = group->Get<Arrow>(sameName, [&](Arrow* a) { fromCallback = a; });
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->Speed, 3) << "the pool of the template with that name";
  EXPECT_EQ(fromCallback, got);
  // Number 0 is the advance copy, so no new one was made.
  EXPECT_EQ(got->gameObject()->name(), "Pooled_Knife_0");

  group->ReturnAll();
  EXPECT_FALSE(got->gameObject()->activeSelf());

  GameObject* stranger = World::Get().CreateTemplate("Stranger");
  // A template the group does not hold gives null and one error line with its name; no pool is
  // added for it.
  EXPECT_EQ(group->Get(stranger), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Stranger"), std::string::npos);
}

// --- the manager, over a content folder of its own ----------------------------

namespace {

class PoolsManagerTest : public PoolTest {
 protected:
  void SetUp() override {
    PoolTest::SetUp();
    // The files below name their classes in "type" fields, and loading finds those classes through
    // these registrations, Arrow included.
    RegisterSettingsTypes();
    RegisterSceneTypes();
    RegisterPrefsTypes();
    RegisterPoolTypes();
    Engine::Types::Register<Arrow>();
    root = Tests::TestFolder("tw-pools");
    // Clears what an interrupted run may have left behind. One stray container file would change
    // the exact list of children that the first manager test expects.
    fs::remove_all(root);
    Write("prefabs/Frost.json", R"({"root": {"name": "Frost", "components": [{"type": "Arrow"}]}})");
    Write("prefabs/Crate.json", R"({"root": {"name": "Crate"}})");
    Write("Resources/Core/PoolSettingsManager.json", R"({"type": "PoolSettingsManager", "fields": {}})");
    // Both pools use the same prefab and differ in name and count: the first gets two advance
    // copies, the second none.
    Write("Resources/Core/FX_SuperShoot.json", R"({"type": "PoolsContainer", "fields": {
      "PoolControllerType": "Default",
      "Datas": [{"PoolName": "FrostSuperShootEffect", "InitCount": 2, "PoolPrefab": "prefabs/Frost"},
                {"PoolName": "DefaultSuperShootEffect", "InitCount": 0, "PoolPrefab": "prefabs/Frost"}]}})");
    // Two entries share the name Crate. The counts differ, 1 against 5, so the number of copies
    // tells which of them was used.
    Write("Resources/Core/Props.json", R"({"type": "PoolsContainer", "fields": {
      "Datas": [{"PoolName": "Crate", "InitCount": 1, "PoolPrefab": "prefabs/Crate"},
                {"PoolName": "Crate", "InitCount": 5, "PoolPrefab": "prefabs/Crate"}]}})");
    Engine::Content::SetRoot(root);
  }
  void TearDown() override {
    // Drops the loaded objects before their files are deleted, so the next test reads its own
    // folder afresh.
    Engine::Content::ClearCache();
    PoolTest::TearDown();
    fs::remove_all(root);
  }
  void Write(const std::string& rel, const std::string& text) {
    // Makes the missing folders first, since an ofstream does not create them and would write
    // nothing without an error.
    fs::create_directories((root / rel).parent_path());
    std::ofstream(root / rel) << text;
  }
  PoolsManager* StartManager() {
    auto* manager = World::Get().CreateObject("PoolsManager")->AddComponent<PoolsManager>();
    manager->Init(nullptr);
    return manager;
  }
  fs::path root;
};

}  // namespace

TEST_F(PoolsManagerTest, InitBuildsOneObjectPerContainerWithItsPools) {
  PoolsManager* manager = StartManager();
  Frame();
  EXPECT_EQ(PoolsManager::Instance(), manager);
  EXPECT_EQ(manager->gameObject()->scene(), Engine::kPersistentScene);
  // One child per container, named after its file without the extension. The settings file beside
  // them gives no child.
  EXPECT_EQ(ChildNames(manager->transform()), (std::vector<std::string>{"FX_SuperShoot", "Props"}));
  const Engine::Transform* effects = manager->transform()->Find("FX_SuperShoot");
  EXPECT_EQ(ChildNames(effects), (std::vector<std::string>{"FrostSuperShootEffect", "DefaultSuperShootEffect"}));
  EXPECT_EQ(effects->Find("FrostSuperShootEffect")->childCount(), 2);
  EXPECT_EQ(manager->transform()->Find("Props")->childCount(), 1) << "the second pool named Crate is refused";
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Crate"), std::string::npos);
}

TEST_F(PoolsManagerTest, AnEnumerationValueAddressesItsPool) {
  PoolsManager* manager = StartManager();
  Frame();
  // The enumeration type stands for the container and the value for the pool: FX_SuperShoot, then
  // FrostSuperShootEffect.
  Pool* frost = manager->GetPool(PoolEnums::FX_SuperShoot::FrostSuperShootEffect);
  ASSERT_NE(frost, nullptr);
  EXPECT_EQ(frost->gameObject()->name(), "FrostSuperShootEffect");
  EXPECT_EQ(frost->transform()->parent()->gameObject()->name(), "FX_SuperShoot");

  Arrow* element = manager->GetElement<Arrow>(PoolEnums::FX_SuperShoot::FrostSuperShootEffect);
  ASSERT_NE(element, nullptr);
  // A copy in use stays below its pool until someone moves it.
  EXPECT_EQ(element->transform()->parent(), frost->transform());
  GameObject* other = manager->GetElement(PoolEnums::FX_SuperShoot::DefaultSuperShootEffect);
  ASSERT_NE(other, nullptr);
  // Named after the prefab and not the pool. The number is 0 although the Frost pool has copies of
  // the same prefab, so each pool counts for itself.
  EXPECT_EQ(other->name(), "Pooled_Frost_0");

  // The value exists in the enumeration but the container has no entry for it, so the lookup gives
  // null and an error line.
  EXPECT_EQ(manager->GetElement(PoolEnums::FX_SuperShoot::ElectroSuperShootEffect), nullptr);
  EXPECT_EQ(manager->GetPool("Missing", "Pool"), nullptr);
  ASSERT_EQ(errors.size(), 3u);  // the refused Crate, then the two lookups
  EXPECT_NE(errors[1].find("ElectroSuperShootEffect"), std::string::npos) << errors[1];
  EXPECT_NE(errors[2].find("Missing"), std::string::npos) << errors[2];

  // Reaches both pools at once: `element` and `other` come from different ones.
  manager->ReturnAll();
  EXPECT_FALSE(element->gameObject()->activeSelf());
  EXPECT_FALSE(other->activeSelf());
}

TEST_F(PoolsManagerTest, ASecondManagerRemovesItselfAndBuildsNothing) {
  PoolsManager* first = StartManager();
  Engine::Ref<GameObject> second(StartManager()->gameObject());
  // Checked before any frame has run: the second manager has been through Init by now and still
  // made no pools, though it removes itself only later.
  EXPECT_EQ(second->transform()->childCount(), 0);
  Frame();
  EXPECT_FALSE(second);
  EXPECT_EQ(PoolsManager::Instance(), first);
}


// Every count of copies that content sets is bounded, so a pool cannot be
// asked to build without end; the bound is in the error line.
TEST_F(PoolsManagerTest, ContentAsksForAtMostAThousandCopiesPerPool) {
  struct Case {
    const char* file;
    const char* text;
    const char* expected;  // the error line; null: it loads
  };
  // The bound itself, 1000, loads, and 1001 is refused. The others are far beyond it, two of them
  // written with an exponent, and get the same message. Containers, single pools and groups are
  // all covered, since each has a count field of its own.
  const Case cases[] = {
      {"Resources/Core/Big.json",
       R"({"type": "PoolsContainer", "fields": {"Datas": [{"PoolName": "A", "InitCount": 1000}]}})", nullptr},
      {"Resources/Core/Huge.json",
       R"({"type": "PoolsContainer", "fields": {"Datas": [{"PoolName": "A", "InitCount": 2147483647}]}})",
       "Resources/Core/Huge.json: $.fields.Datas[0].InitCount: expected an integer from 0 to 1000"},
      {"Resources/Core/Many.json",
       R"({"type": "PoolsContainer", "fields": {"Datas": [{"PoolName": "A", "InitCount": 1e7}]}})",
       "Resources/Core/Many.json: $.fields.Datas[0].InitCount: expected an integer from 0 to 1000"},
      {"prefabs/PoolOfCrates.json",
       R"({"root": {"components": [{"type": "Pool", "fields": {"_prefab": "prefabs/Crate", "_initElementsCount": 1e9}}]}})",
       "prefabs/PoolOfCrates.json: $.root.components[0].fields._initElementsCount: expected an integer from 0 to 1000"},
      {"prefabs/GroupOfCrates.json",
       R"({"root": {"components": [{"type": "PoolGroup", "fields": {"_prefabs": ["prefabs/Crate"], "_initElementsCount": 1001}}]}})",
       "prefabs/GroupOfCrates.json: $.root.components[0].fields._initElementsCount: expected an integer from 0 to 1000"},
  };
  for (const Case& c : cases) {
    // Files are written one at a time as the loop goes, and each case gets a fresh error list, so
    // a message can only come from its own file.
    Write(c.file, c.text);
    Engine::ContentErrors loadErrors;
    // Content is addressed without its extension and with forward slashes:
    // "Resources/Core/Big.json" is loaded as "Resources/Core/Big".
    Engine::Object* loaded = Engine::Content::Load(fs::path(c.file).replace_extension().generic_string(), loadErrors);
    if (!c.expected) {
      EXPECT_TRUE(loaded && loadErrors.ok()) << c.file << "\n" << loadErrors.Joined();
      continue;
    }
    // One bad count refuses the whole file: no object comes back, and the only error line gives
    // the file, the path to the field and the allowed range.
    EXPECT_EQ(loaded, nullptr) << c.file;
    EXPECT_EQ(loadErrors.lines, (std::vector<std::string>{c.expected}));
  }
}
