/*
 * Checks which listeners an Event calls and in what order. Listeners write to a list of calls, so
 * one comparison shows both.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Event.h"

namespace {

using Calls = std::vector<std::string>;

TEST(Event, RemoveAllListenersKeepsTheSceneBoundOnesWhichRunFirst) {
  platform::Event<int> e;
  Calls calls;
  // Added first, yet expected second, because persistent listeners run ahead of the others.
  e.AddListener([&](int v) { calls.push_back("code " + std::to_string(v)); });
  e.AddPersistentListener([&](int v) { calls.push_back("scene " + std::to_string(v)); });
  e.Invoke(1);
  EXPECT_EQ(calls, (Calls{"scene 1", "code 1"}));

  calls.clear();
  e.RemoveAllListeners();
  e.Invoke(2);
  EXPECT_EQ(calls, (Calls{"scene 2"}));
  EXPECT_EQ(e.PersistentListenerCount(), 1u);
  EXPECT_EQ(e.ListenerCount(), 0u);
}

TEST(Event, RemoveListenerDropsOnlyThatOneAndChangesDuringInvokeWaitForTheNextCall) {
  platform::Event<> e;
  Calls calls;
  platform::Event<>::ListenerId second = 0;
  e.AddListener([&] {
    calls.push_back("first");
    // The id is captured by reference, as it is only known once the second listener has been added
    // below.
    e.RemoveListener(second);
    e.AddListener([&] { calls.push_back("added"); });
  });
  second = e.AddListener([&] { calls.push_back("second"); });
  e.AddListener([&] { calls.push_back("third"); });

  e.Invoke();
  EXPECT_EQ(calls, (Calls{"first", "second", "third"})) << "the running call uses the list it started with";
  calls.clear();
  e.RemoveListener(12345);  // unknown ids are ignored
  e.Invoke();
  // This call adds another "added" listener too, but that one would first run in a third Invoke.
  EXPECT_EQ(calls, (Calls{"first", "third", "added"}));
}

}  // namespace
