// Opening the store page: only store addresses reach the host's opener,
// and every attempt is traced.
#include "platform/engine/trace.h"
#include "platform/sdk/store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(StoreTest, OnlyStorePageAddressesReachTheOpenerAndEveryAttemptIsTraced) {
  std::vector<std::string> opened;
  std::vector<nlohmann::json> traced;
  Engine::Store::SetOpener([&](const std::string& address) { opened.push_back(address); });
  Engine::Trace::SetListener([&](std::string_view event, const nlohmann::json& fields) {
    if (event == "store") traced.push_back(fields);
  });
  struct Case {
    std::string address;
    bool opens;
  };
  const Case cases[] = {
      {"market://details?id=com.velmorant.tarnwick", true},
      {"https://example.com/apps/tarnwick", true},
      {"http://example.com/", false},        // not encrypted
      {"file:///etc/passwd", false},         // not a page
      {"https://", false},                   // nothing after the scheme
      {"https://a.b/ c", false},             // a space would split an argument
      {"https://a.b/\"; rm -rf ~", false},   // quotes and spaces
      {"market://x\nfile:///y", false},      // a second line
      {" https://example.com/", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Engine::Store::OpenPage(c.address), c.opens) << c.address;
  EXPECT_EQ(opened, (std::vector<std::string>{cases[0].address, cases[1].address}));
  ASSERT_EQ(traced.size(), std::size(cases));
  EXPECT_EQ(traced[2]["address"], "http://example.com/");
  EXPECT_EQ(traced[2]["opened"], false);
  Engine::Store::SetOpener({});
  Engine::Trace::SetListener({});
  EXPECT_TRUE(Engine::Store::OpenPage(cases[0].address)) << "without an opener nothing opens, but it is allowed";
}

}  // namespace
