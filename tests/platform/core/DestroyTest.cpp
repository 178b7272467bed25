/*
 * Pins down when Destroy takes effect and in what order the teardown callbacks run. A request
 * leaves the target usable for the rest of the frame; the teardown at the frame's end then calls
 * OnDisable and OnDestroy, and Refs to the target turn false. CallbackLog components append
 * "name.callback" lines to the fixture's shared list, which the tests compare or search. The
 * SceneReload tests put the same rules to work on a scene that is torn down and built again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "support/CallbackLog.h"
#include "support/EngineFixture.h"

using platform::GameObject;
using platform::Ref;
using tmtest::CallbackLog;
using Lines = std::vector<std::string>;

namespace {

class Destruction : public tmtest::EngineFixture {
 protected:
  // Awake and OnEnable run inside AddComponent, so they are already in the list when
  // recordEveryFrame is turned off. After that the per-frame callbacks are left out, but Start and
  // the teardown callbacks are still recorded.
  GameObject* Logged(const std::string& name, GameObject* parent = nullptr) {
    GameObject* go = scene().CreateObject(name, parent ? &parent->transform() : nullptr);
    go->AddComponent<CallbackLog>(&lines)->recordEveryFrame = false;
    return go;
  }
  // Gives -1 for a line that was not logged, which compares as earlier than every real position.
  long IndexOf(const std::string& line) const {
    auto it = std::find(lines.begin(), lines.end(), line);
    return it == lines.end() ? -1 : it - lines.begin();
  }
  Lines lines;
};

TEST_F(Destruction, DestroyedObjectStaysUsableUntilTheEndOfTheFrameThenRefsAreAbsent) {
  GameObject* victim = Logged("Victim");
  Ref<GameObject> ref(victim);
  Ref<CallbackLog> compRef(victim->GetComponent<CallbackLog>());
  bool seenLaterInFrame = false;
  GameObject* killer = scene().CreateObject("Killer");
  auto* k = killer->AddComponent<CallbackLog>(&lines);
  k->recordEveryFrame = false;
  // onCall still hears Update and LateUpdate although recordEveryFrame is off. The first Step is
  // frame 1, so the destroy is asked for in the second Step, once the victim has lived through a
  // whole frame.
  k->onCall = [&](CallbackLog& self, const std::string& cb) {
    if (platform::Time::frameCount() != 2) return;
    if (cb == "Update") self.scene().Destroy(ref.Get());
    // LateUpdate follows Update in the same frame, so this looks at the victim after its
    // destruction was asked for but before it is carried out.
    if (cb == "LateUpdate")
      seenLaterInFrame = ref && ref->name == "Victim" && ref->GetComponent<CallbackLog>() && compRef;
  };
  Step(1);
  lines.clear();
  Step(1);
  EXPECT_TRUE(seenLaterInFrame);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(compRef);
  EXPECT_FALSE(ref.IsNone()) << "a destroyed target is not the same as never set";
  EXPECT_EQ(scene().Find("Victim"), nullptr);
  // The lines from the first frame were cleared, so only the teardown pair may be left.
  EXPECT_EQ(lines, (Lines{"Victim.OnDisable", "Victim.OnDestroy"}));
}

TEST_F(Destruction, ChildrenGoFirstAndEachGetsOnDisableThenOnDestroy) {
  GameObject* root = Logged("Root");
  GameObject* a = Logged("A", root);
  Logged("A1", a);
  Logged("B", root);
  lines.clear();
  scene().Destroy(root);
  Step();
  // Four objects with two lines each. None of them gets a Start line, because the destroy is asked
  // for before their first frame. The count is checked first since the index comparisons below
  // would accept some missing lines as -1.
  ASSERT_EQ(lines.size(), 8u);
  for (const char* name : {"Root", "A", "A1", "B"}) {
    const std::string n = name;
    EXPECT_EQ(IndexOf(n + ".OnDestroy"), IndexOf(n + ".OnDisable") + 1) << n;
  }
  // A whole subtree must be finished before its parent begins: A1's last line comes before A's
  // first, and A and B are both done before Root's first. The order between the siblings A and B
  // is left open.
  EXPECT_LT(IndexOf("A1.OnDestroy"), IndexOf("A.OnDisable"));
  EXPECT_LT(IndexOf("A.OnDestroy"), IndexOf("Root.OnDisable"));
  EXPECT_LT(IndexOf("B.OnDestroy"), IndexOf("Root.OnDisable"));
  EXPECT_EQ(scene().ObjectCount(), 0u);
}

TEST_F(Destruction, DestroyingOneComponentKeepsItsObject) {
  GameObject* go = Logged("Go");
  Ref<CallbackLog> comp(go->GetComponent<CallbackLog>());
  scene().Destroy(comp.Get());
  Step();
  EXPECT_FALSE(comp);
  EXPECT_EQ(go->GetComponent<CallbackLog>(), nullptr);
  EXPECT_EQ(scene().Find("Go"), go);
  // The component was destroyed before its first frame, so there is no Start between OnEnable and
  // OnDisable.
  EXPECT_EQ(lines, (Lines{"Go.Awake", "Go.OnEnable", "Go.OnDisable", "Go.OnDestroy"}));
}

TEST_F(Destruction, DelayedDestroyWaitsForScaledTime) {
  Ref<GameObject> ref(Logged("Later"));
  scene().Destroy(ref.Get(), 0.5f);
  // Half a second at 60 frames per second is 30 frames.
  EXPECT_EQ(StepUntil([&] { return !ref; }, 100), 30);

  platform::Time::SetTimeScale(0.5f);
  Ref<GameObject> slow(Logged("Slow"));
  scene().Destroy(slow.Get(), 0.5f);
  // At half speed each frame adds only 1/120 s of scaled time, so the same delay takes 60 frames.
  EXPECT_EQ(StepUntil([&] { return !slow; }, 100), 60);
}

TEST_F(Destruction, OnDestroyMayDestroyMoreInTheSameFrame) {
  GameObject* owner = Logged("Owner");
  Ref<GameObject> tag(Logged("Tag"));
  // Owner's OnDestroy runs during the end-of-frame teardown, so the request for Tag arrives while
  // that work is going on. It must be carried out before the single Step below returns.
  owner->GetComponent<CallbackLog>()->onCall = [&](CallbackLog& self, const std::string& cb) {
    if (cb == "OnDestroy") self.scene().Destroy(tag.Get());
  };
  scene().Destroy(owner);
  Step();
  EXPECT_FALSE(tag);
  EXPECT_EQ(scene().ObjectCount(), 0u);
}

TEST_F(Destruction, ComponentsAddedWhileAnObjectIsTornDownGoWithIt) {
  GameObject* go = Logged("Go");
  for (int i = 0; i < 4; ++i) go->AddComponent<CallbackLog>(&lines, "Extra")->recordEveryFrame = false;
  // Adds a component to an object that is already being taken apart. The Extra components must
  // still get one OnDestroy each, whatever the addition does to the object's set of components.
  go->GetComponent<CallbackLog>()->onCall = [&](CallbackLog& self, const std::string& cb) {
    if (cb == "OnDestroy") self.gameObject().AddComponent<CallbackLog>(&lines, "Late");
  };
  scene().Destroy(go);
  lines.clear();
  Step(2);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Extra.OnDestroy"), 4);
  // Compared with each other and not with a fixed number: a Late component that was woken must
  // also be destroyed, and one that was never woken needs no OnDestroy.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Late.Awake"),
            std::count(lines.begin(), lines.end(), "Late.OnDestroy"));
  // The second of the two frames would be Late's chance to start if it had outlived its object.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Late.Start"), 0);
  EXPECT_EQ(scene().ObjectCount(), 0u);
}

class SceneReload : public Destruction {
 protected:
  // Scene 0: a level object and a name tag beside it that the level removes when it goes.
  void SetUp() override {
    // The builder runs once for BuildSceneNow below and once more for every later load, so each
    // scene gets a Level and a Tag of its own.
    engine.SetSceneBuilder(0, [this](platform::Scene& s) {
      ++builds;
      GameObject* level = s.CreateObject("Level");
      level->AddComponent<CallbackLog>(&lines)->recordEveryFrame = false;
      GameObject* tag = s.CreateObject("Tag");
      // The Ref is captured by value, so each Level keeps hold of the Tag built with it. If the
      // teardown has already taken that Tag, the Ref reads false and no destroy is asked for.
      level->GetComponent<CallbackLog>()->onCall = [tagRef = Ref<GameObject>(tag)](CallbackLog& self,
                                                                                   const std::string& cb) {
        if (cb == "OnDestroy" && tagRef) self.scene().Destroy(tagRef.Get());
      };
    });
    engine.BuildSceneNow(0);
  }
  int builds = 0;
};

TEST_F(SceneReload, KeepsPersistentObjectsAndRebuildsTheRestAtTheEndOfTheFrame) {
  GameObject* keeper = Logged("Keeper");
  keeper->DontDestroyOnLoad();
  Ref<GameObject> keeperRef(keeper);
  Ref<GameObject> oldLevel(scene().Find("Level"));
  Step();
  lines.clear();

  engine.LoadScene(0);
  EXPECT_TRUE(oldLevel) << "the reload waits for the end of the frame";
  Step();
  // One build came from SetUp and one from the reload.
  EXPECT_EQ(builds, 2);
  EXPECT_FALSE(oldLevel);
  EXPECT_TRUE(keeperRef);
  GameObject* newLevel = scene().Find("Level");
  ASSERT_NE(newLevel, nullptr);
  EXPECT_NE(Ref<GameObject>(newLevel), oldLevel);
  // The old Level is gone before the new one awakens. Start is missing because the new scene is
  // built at the end of the frame, so it comes with the next Step. Keeper must add no line at all.
  EXPECT_EQ(lines, (Lines{"Level.OnDisable", "Level.OnDestroy", "Level.Awake", "Level.OnEnable"}));
  // Keeper plus the new Level and Tag.
  EXPECT_EQ(scene().ObjectCount(), 3u);

  lines.clear();
  Step();
  EXPECT_EQ(lines, (Lines{"Level.Start"}));
}

// Level's OnDestroy asks for its Tag to go while the scene is being emptied. That request must end
// with the old scene and not remove the Tag of the new one.
TEST_F(SceneReload, DestroyAskedForDuringTheTeardownDoesNotReachTheRebuiltScene) {
  for (int reload = 0; reload < 3; ++reload) {
    engine.LoadScene(0);
    Step();
    Step();  // anything left queued by the teardown would be carried out now
    ASSERT_NE(scene().Find("Level"), nullptr) << "reload " << reload;
    ASSERT_NE(scene().Find("Tag"), nullptr) << "reload " << reload;
    EXPECT_EQ(scene().ObjectCount(), 2u);
  }
}

}  // namespace
