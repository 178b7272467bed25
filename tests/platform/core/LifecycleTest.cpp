/*
 * Pins down the order in which components get Awake, OnEnable, Start and the per-frame callbacks.
 * CallbackLog components append "name.callback" lines to one shared list, so a comparison checks
 * order, count and absence together. Objects come from a Build block, from plain CreateObject
 * calls or from a Template, and the tests step the engine between changes. They cover components
 * added in mid-frame, inactive and disabled ones, and what Awake can already see on an
 * instantiated object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "support/CallbackLog.h"
#include "support/EngineFixture.h"

using platform::GameObject;
using platform::Quat;
using platform::Template;
using platform::Vec3;
using tmtest::CallbackLog;
using Lines = std::vector<std::string>;

namespace {

class Lifecycle : public tmtest::EngineFixture {
 protected:
  Lines lines;
};

TEST_F(Lifecycle, BuildAwakensEverythingBeforeAnyStartAndStartsBeforeTheFirstUpdate) {
  scene().Build([&] {
    GameObject* a = scene().CreateObject("A");
    a->AddComponent<CallbackLog>(&lines);
    GameObject* b = scene().CreateObject("B", &a->transform());
    b->AddComponent<CallbackLog>(&lines);
    EXPECT_TRUE(lines.empty()) << "nothing runs while the build is still going";
  });
  // Awake and OnEnable run as a pair for each component; B does not awaken until A has been
  // enabled.
  EXPECT_EQ(lines, (Lines{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}));

  lines.clear();
  Step();
  // No FixedUpdate before Start: the first fixed step of the frame comes before Start.
  EXPECT_EQ(lines, (Lines{"A.Start", "B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));

  lines.clear();
  Step();
  EXPECT_EQ(lines, (Lines{"A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));
}

// Execution order and per-frame grouping go by component type, so each N gives a separate type
// with the same behaviour as CallbackLog.
template <int N>
class Ordered : public CallbackLog {
 public:
  using CallbackLog::CallbackLog;
};

TEST_F(Lifecycle, ExecutionOrderDecidesWhoGoesFirstInEveryStep) {
  // -10 runs before the unset type and 5 after it. The objects are created in the opposite order,
  // so creation order cannot give the expected result.
  platform::ExecutionOrder::Set<Ordered<1>>(-10);
  platform::ExecutionOrder::Set<Ordered<2>>(5);
  scene().Build([&] {
    scene().CreateObject("Late")->AddComponent<Ordered<2>>(&lines);
    scene().CreateObject("Plain")->AddComponent<CallbackLog>(&lines);
    scene().CreateObject("Early")->AddComponent<Ordered<1>>(&lines);
  });
  Step(2);
  // Picks the object names out of the lines for one callback, so "Early.Update" gives "Early". The
  // dot in the pattern matters: without it "Update" would also match the FixedUpdate and
  // LateUpdate lines.
  auto order = [&](const std::string& callback) {
    Lines out;
    for (const std::string& l : lines)
      if (l.ends_with("." + callback)) out.push_back(l.substr(0, l.find('.')));
    return out;
  };
  const Lines expected{"Early", "Plain", "Late"};
  EXPECT_EQ(order("Awake"), expected);
  EXPECT_EQ(order("Start"), expected);
  const Lines twice{"Early", "Plain", "Late", "Early", "Plain", "Late"};
  EXPECT_EQ(order("Update"), twice);
  EXPECT_EQ(order("LateUpdate"), twice);
  // Two frames but one round of calls, because the first frame's fixed step comes before Start.
  EXPECT_EQ(order("FixedUpdate"), expected);
}

TEST_F(Lifecycle, PerFrameCallsOfOneTypeRunTogetherInCreationOrder) {
  // Awake and Start follow creation; the per-frame calls of equal order are grouped by type.
  for (const char* name : {"A", "B"}) {
    GameObject* go = scene().CreateObject(name);
    go->AddComponent<Ordered<3>>(&lines, std::string(name) + "3");
    go->AddComponent<Ordered<4>>(&lines, std::string(name) + "4");
  }
  Step();
  EXPECT_EQ(lines, (Lines{"A3.Awake",    "A3.OnEnable",   "A4.Awake",      "A4.OnEnable",   "B3.Awake",
                          "B3.OnEnable", "B4.Awake",      "B4.OnEnable",   "A3.Start",      "A4.Start",
                          "B3.Start",    "B4.Start",      "A3.Update",     "B3.Update",     "A4.Update",
                          "B4.Update",   "A3.LateUpdate", "B3.LateUpdate", "A4.LateUpdate", "B4.LateUpdate"}));
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateAwakensAtOnceAndStartsNextFrame) {
  GameObject* a = scene().CreateObject("A");
  auto* log = a->AddComponent<CallbackLog>(&lines, "A");
  log->onCall = [&](CallbackLog& self, const std::string& cb) {
    // Acts only in the second frame, since every Update would otherwise add one more component.
    if (cb == "Update" && platform::Time::frameCount() == 2) self.gameObject().AddComponent<CallbackLog>(&lines, "N");
  };
  Step();
  lines.clear();
  Step();
  // N awakens inside AddComponent but has not started, so it is left out of this frame's
  // LateUpdate.
  EXPECT_EQ(lines, (Lines{"A.FixedUpdate", "A.Update", "N.Awake", "N.OnEnable", "A.LateUpdate"}));
  lines.clear();
  Step();
  // N has no FixedUpdate here either, as the fixed step runs before its Start.
  EXPECT_EQ(lines, (Lines{"A.FixedUpdate", "N.Start", "A.Update", "N.Update", "A.LateUpdate", "N.LateUpdate"}));
}

TEST_F(Lifecycle, ObjectCreatedInactiveAwakensOnlyWhenActivated) {
  // The builder switches the root off before anything awakens. Child is not switched off itself,
  // but it waits as well because its parent is inactive.
  const Template tpl{"Hidden", [&](GameObject& root) {
                       root.AddComponent<CallbackLog>(&lines);
                       root.scene().CreateObject("Child", &root.transform())->AddComponent<CallbackLog>(&lines);
                       root.SetActive(false);
                     }};
  GameObject* go = scene().Instantiate(tpl, Vec3(0.0f), platform::IdentityQuat());
  Step(3);
  EXPECT_TRUE(lines.empty());
  EXPECT_FALSE(go->GetComponent<CallbackLog>()->IsAwake());

  go->SetActive(true);
  // The callbacks have run by the time SetActive returns, with no Step in between, and the parent
  // goes before its child.
  EXPECT_EQ(lines, (Lines{"Hidden.Awake", "Hidden.OnEnable", "Child.Awake", "Child.OnEnable"}));
  lines.clear();
  Step();
  EXPECT_EQ(lines, (Lines{"Hidden.Start", "Child.Start", "Hidden.Update", "Child.Update", "Hidden.LateUpdate",
                          "Child.LateUpdate"}));

  // Deactivating and reactivating runs OnDisable/OnEnable, never Awake or Start again.
  lines.clear();
  go->SetActive(false);
  Step();
  go->SetActive(true);
  // The Step taken while the object was inactive must leave no line between the two pairs.
  EXPECT_EQ(lines, (Lines{"Hidden.OnDisable", "Child.OnDisable", "Hidden.OnEnable", "Child.OnEnable"}));
}

TEST_F(Lifecycle, ChildrenAreActiveInHierarchyWhenTheirParentAwakens) {
  // A parent collecting its children's components in Awake/OnEnable must find them.
  const Template tpl{
      "Panel", [&](GameObject& root) {
        // Item and its component are made before Panel's own component, yet Panel awakens first:
        // the order follows the hierarchy and not the order of creation.
        root.scene().CreateObject("Item", &root.transform())->AddComponent<CallbackLog>(&lines);
        auto* log = root.AddComponent<CallbackLog>(&lines);
        log->onCall = [&](CallbackLog& self, const std::string& cb) {
          if (cb == "OnEnable")
            lines.push_back("found " + std::to_string(self.gameObject().GetComponentsInChildren<CallbackLog>().size()));
        };
        root.SetActive(false);
      }};
  GameObject* go = scene().Instantiate(tpl, Vec3(0.0f), platform::IdentityQuat());
  go->SetActive(true);
  // The count of 2 includes Panel's own log as well as Item's, which has not had its Awake yet.
  // "found 2" follows "Panel.OnEnable" because the log records a callback before it calls onCall.
  EXPECT_EQ(lines, (Lines{"Panel.Awake", "Panel.OnEnable", "found 2", "Item.Awake", "Item.OnEnable"}));
}

TEST_F(Lifecycle, ParentsAwakeMayDeactivateAChildWhichThenWaitsForItsOwnActivation) {
  GameObject* item = nullptr;
  const Template tpl{"Panel", [&](GameObject& root) {
                       auto* log = root.AddComponent<CallbackLog>(&lines);
                       item = root.scene().CreateObject("Item", &root.transform());
                       item->AddComponent<CallbackLog>(&lines);
                       // Runs while the activation of Panel is still on its way down to Item, so
                       // Item must be skipped although it was active when SetActive was called.
                       log->onCall = [&](CallbackLog&, const std::string& cb) {
                         if (cb == "Awake") item->SetActive(false);
                       };
                       root.SetActive(false);
                     }};
  GameObject* go = scene().Instantiate(tpl, Vec3(0.0f), platform::IdentityQuat());
  go->SetActive(true);
  EXPECT_EQ(lines, (Lines{"Panel.Awake", "Panel.OnEnable"}));
  // Panel is active by now, so it is Item's own setting that keeps it inactive.
  EXPECT_FALSE(item->activeInHierarchy());
  item->SetActive(true);
  EXPECT_EQ(lines, (Lines{"Panel.Awake", "Panel.OnEnable", "Item.Awake", "Item.OnEnable"}));
}

// Keeps what Awake could see at the moment it ran. The -1 defaults differ from the values the test
// expects, so an Awake that never ran would show.
struct Speedy : platform::Component {
  float speed = 0.0f;
  float speedSeenInAwake = -1.0f;
  Vec3 positionSeenInAwake{-1.0f};
  bool enabledSeen = false;
  void Awake() override {
    speedSeenInAwake = speed;
    positionSeenInAwake = transform().position();
  }
  void OnEnable() override { enabledSeen = true; }
};

TEST_F(Lifecycle, InstantiateRunsAwakeAndOnEnableBeforeReturningWithTheBuildersFields) {
  // The speed is set after AddComponent returns. Awake can only see 7.5 if it is held back until
  // the builder has finished.
  const Template tpl{"Runner", [](GameObject& root) { root.AddComponent<Speedy>()->speed = 7.5f; }};
  auto* s = scene().Instantiate<Speedy>(tpl, Vec3(1, 2, 3), platform::Euler(0, 90, 0));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->speedSeenInAwake, 7.5f);
  // The position is in place before Awake as well, not moved there afterwards.
  EXPECT_EQ(s->positionSeenInAwake, Vec3(1, 2, 3));
  EXPECT_TRUE(s->enabledSeen);
  // Start still waits for a frame, and none has been run.
  EXPECT_FALSE(s->IsStarted());
  EXPECT_EQ(s->gameObject().name, "Runner");

  // Under a parent the pose given is still the world pose.
  platform::Transform& parent = scene().CreateObject("Track")->transform();
  // With the parent at x = 10 and turned half way round, the world position (1, 2, 3) needs the
  // local position (9, 2, -3). Using the given pose as a local one would therefore miss by far.
  // The checks below allow a small error for the rounding in that conversion.
  parent.SetLocalPositionAndRotation(Vec3(10, 0, 0), platform::Euler(0, 180, 0));
  auto* child = scene().Instantiate<Speedy>(tpl, Vec3(1, 2, 3), platform::IdentityQuat(), &parent);
  EXPECT_EQ(child->transform().parent(), &parent);
  EXPECT_LT(glm::length(child->positionSeenInAwake - Vec3(1, 2, 3)), 1e-4f);
  EXPECT_LT(platform::Angle(child->transform().rotation(), platform::IdentityQuat()), 0.01f);
}

TEST_F(Lifecycle, DisabledComponentWaitsForStartAndGetsNoUpdates) {
  GameObject* a = scene().CreateObject("A");
  auto* log = a->AddComponent<CallbackLog>(&lines);
  // The component was enabled when it was added, so it has had Awake and OnEnable, but it is
  // switched off before its first frame.
  log->SetEnabled(false);
  Step(2);
  // Neither frame may bring a Start or an update.
  EXPECT_EQ(lines, (Lines{"A.Awake", "A.OnEnable", "A.OnDisable"}));
  lines.clear();
  log->SetEnabled(true);
  Step();
  // OnEnable runs for the second time and Start for the first. FixedUpdate is missing again,
  // because this frame's fixed step comes before that Start.
  EXPECT_EQ(lines, (Lines{"A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"}));
}

}  // namespace
