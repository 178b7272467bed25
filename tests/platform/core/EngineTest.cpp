/*
 * Drives whole engine frames and checks what runs in them, in which order and how often. Recorder
 * subsystems and CallbackLog components write to one list, so engine hooks and component callbacks
 * can be compared as a single sequence. Further tests cover services made in the middle of a
 * frame, the number of fixed steps per frame, scaled against unscaled time, and input that is
 * queued between frames and read during the next one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "support/CallbackLog.h"
#include "support/EngineFixture.h"

using platform::Engine;
using platform::Subsystem;
using platform::Time;
using tmtest::CallbackLog;
using Lines = std::vector<std::string>;

namespace {

class EngineFrame : public tmtest::EngineFixture {
 protected:
  Lines lines;
};

// Records its hooks; created lazily by Engine::Service.
class Recorder : public Subsystem {
 public:
  explicit Recorder(Engine&) {}
  int Priority() const override { return priority; }
  void PreFrame() override { Add("PreFrame"); }
  // The length is checked on every call, even when no list is attached and nothing is recorded.
  void FixedStep(float dt) override {
    Add("FixedStep");
    EXPECT_FLOAT_EQ(dt, Time::fixedDeltaTime());
  }
  void AfterUpdate() override { Add("AfterUpdate"); }
  void BeforeRender() override { Add("BeforeRender"); }
  void Render() override { Add("Render"); }
  void EndFrame() override { Add("EndFrame"); }
  void Add(const std::string& hook) {
    if (lines) lines->push_back(name + "." + hook);
  }
  // While this is null the recorder still runs in the frame but writes nothing.
  Lines* lines = nullptr;
  std::string name;
  int priority = 0;
};

// Services are looked up by type, so each N gives a separate service with the same behaviour. Rank
// becomes its priority, and lower values run first.
template <int N, int Rank = 0>
class RecorderN : public Recorder {
 public:
  explicit RecorderN(Engine& e) : Recorder(e) { priority = Rank; }
};

TEST_F(EngineFrame, RunsHooksAndComponentStepsInFrameOrderWithHooksByPriority) {
  // The service with the higher priority value is made first, so the expected order cannot come
  // from creation order.
  auto& late = engine.Service<RecorderN<1, 10>>();
  auto& early = engine.SetService<RecorderN<2, -10>>(std::make_unique<RecorderN<2, -10>>(engine));
  late.lines = early.lines = &lines;
  late.name = "late";
  early.name = "early";
  EXPECT_EQ((&engine.Service<RecorderN<1, 10>>()), &late);
  EXPECT_EQ(engine.TryService<RecorderN<3>>(), nullptr);

  scene().CreateObject("C")->AddComponent<CallbackLog>(&lines);
  Step();
  // The first frame differs from later ones, as C gets Start but no FixedUpdate in it, so its
  // lines are dropped.
  lines.clear();
  Step();
  // Within a phase -10 runs before 10. The component callbacks come ahead of the matching hooks:
  // FixedUpdate before FixedStep, and Update before AfterUpdate.
  EXPECT_EQ(lines, (Lines{"early.PreFrame", "late.PreFrame", "C.FixedUpdate", "early.FixedStep", "late.FixedStep",
                          "C.Update", "early.AfterUpdate", "late.AfterUpdate", "C.LateUpdate", "early.BeforeRender",
                          "late.BeforeRender", "early.Render", "late.Render", "early.EndFrame", "late.EndFrame"}));

  // A replaced service leaves the frame with its old implementation.
  auto& replacement = engine.SetService<RecorderN<1, 10>>(std::make_unique<RecorderN<1, 10>>(engine));
  EXPECT_EQ((&engine.Service<RecorderN<1, 10>>()), &replacement);
  lines.clear();
  Step();
  // The replacement has neither a name nor a list, so a "late" line could only come from the old
  // object.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "late.PreFrame"), 0);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "early.PreFrame"), 1);
}

class Lazy : public Subsystem {
 public:
  explicit Lazy(Engine&) { ++created; }
  void PreFrame() override { ++preFrames; }
  void EndFrame() override { ++endFrames; }
  // Static, so the count outlives a test's engine and has to be reset before use.
  static inline int created = 0;
  int preFrames = 0, endFrames = 0;
};

// Makes a new service from inside its own hook, as game code reached from a hook does.
class Spawner : public Subsystem {
 public:
  explicit Spawner(Engine& e) : m_Engine(e) {}
  void PreFrame() override {
    ++calls;
    // Service makes the object on the first call and returns the same one afterwards. The three
    // rounds therefore add each recorder once, and Lazy brings the total to four new services in
    // the middle of the PreFrame phase.
    for (int i = 0; i < 3; ++i) {
      m_Engine.Service<RecorderN<10>>();
      m_Engine.Service<RecorderN<11>>();
      m_Engine.Service<RecorderN<12>>();
    }
    m_Engine.Service<Lazy>();
  }
  int calls = 0;

 private:
  Engine& m_Engine;
};

TEST_F(EngineFrame, ServiceCreatedInsideAHookJoinsFromTheNextPhase) {
  Lazy::created = 0;
  auto& spawner = engine.Service<Spawner>();
  auto& after = engine.Service<RecorderN<20, 5>>();
  Lines hooks;
  after.lines = &hooks;
  after.name = "after";
  Step();
  EXPECT_EQ(spawner.calls, 1);
  EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "after.PreFrame"), 1) << "hooks after the new one still run once";
  EXPECT_EQ(Lazy::created, 1);
  Lazy& lazy = engine.Service<Lazy>();
  // Lazy was made during PreFrame of the first frame, so it missed that phase but took part in
  // EndFrame. After the second frame its counts are 1 and 2.
  EXPECT_EQ(lazy.endFrames, 1);
  Step();
  EXPECT_EQ(spawner.calls, 2);
  EXPECT_EQ(lazy.preFrames, 1);
  EXPECT_EQ(lazy.endFrames, 2);
}

// stepsPerFrame holds one expected count per frame, so its length also decides how many frames are
// run.
struct StepCase {
  float dt;
  float timeScale;
  int maxSteps;
  std::vector<int> stepsPerFrame;
};

// GoogleTest finds this by name and uses it to describe a case in its output.
void PrintTo(const StepCase& c, std::ostream* os) {
  *os << "dt " << c.dt << " scale " << c.timeScale << " cap " << c.maxSteps;
}

class FixedSteps : public tmtest::EngineFixture, public ::testing::WithParamInterface<StepCase> {};

TEST_P(FixedSteps, FollowScaledTimeAt60HzWithACatchUpCap) {
  const StepCase c = GetParam();
  Time::SetTimeScale(c.timeScale);
  engine.SetMaxFixedStepsPerFrame(c.maxSteps);
  std::vector<int> got;
  for (size_t i = 0; i < c.stepsPerFrame.size(); ++i) {
    engine.Frame(c.dt);
    got.push_back(engine.FixedStepsLastFrame());
  }
  EXPECT_EQ(got, c.stepsPerFrame);
}

// The step is 1/60 s, and time too short for a step is carried over: frames of 1/120 s give 0, 1,
// 0, 1, as do 1/60 s frames at half speed. A frame of 1/30 s gives 2. The 600 equal frames show
// that rounding never costs or adds a step. A whole second would need 60 steps but is capped at 8,
// and negative time gives none.
INSTANTIATE_TEST_SUITE_P(Core, FixedSteps,
                         ::testing::Values(StepCase{1.0f / 60, 1.0f, 8, std::vector<int>(600, 1)},
                                           StepCase{1.0f / 30, 1.0f, 8, {2, 2, 2}},
                                           StepCase{1.0f / 120, 1.0f, 8, {0, 1, 0, 1}},
                                           StepCase{1.0f / 60, 0.5f, 8, {0, 1, 0, 1}},
                                           StepCase{1.0f / 60, 0.0f, 8, {0, 0, 0}},
                                           StepCase{1.0f, 1.0f, 8, {8, 8}},  // a long stall is dropped
                                           StepCase{-1.0f, 1.0f, 8, {0}}));

TEST_F(EngineFrame, TimeTracksScaledAndUnscaledFrames) {
  float fixedDt = 0.0f;
  auto* c = scene().CreateObject("C")->AddComponent<CallbackLog>(&lines);
  c->onCall = [&](CallbackLog&, const std::string& cb) {
    // Read inside the callback because the value differs there: 1/60 s during the fixed step, but
    // 1/120 s for the frame as a whole at half speed.
    if (cb == "FixedUpdate") fixedDt = Time::deltaTime();
  };
  Time::SetTimeScale(0.5f);
  Step(60);
  EXPECT_EQ(Time::frameCount(), 60u);
  // 60 frames of 1/120 s scaled time make 0.5 s, while unscaled time reaches 1 s.
  EXPECT_NEAR(Time::time(), 0.5, 1e-5);
  EXPECT_NEAR(Time::unscaledTime(), 1.0, 1e-5);
  EXPECT_FLOAT_EQ(Time::deltaTime(), kDt * 0.5f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), kDt);
  EXPECT_FLOAT_EQ(fixedDt, Time::fixedDeltaTime()) << "deltaTime inside FixedUpdate is the fixed step";
  Time::SetTimeScale(-2.0f);
  // A negative scale is held at zero, so time can stop but not run backwards.
  EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(EngineFrame, InputShowsEachFramesEventsOnceAndPressesForOneFrame) {
  auto& input = engine.Service<platform::Input>();
  // Events queued between frames become visible in the next Step. The pointer event and the text
  // last for that frame only, while the key and the button stay held until a release is sent.
  input.QueuePointer({platform::PointerEvent::Type::Down, 1, {10, 20}});
  input.QueueKey(platform::Key::Space, true);
  input.SetGamepadButton(true);
  input.QueueText("hé");
  Step();
  ASSERT_EQ(input.PointerEvents().size(), 1u);
  EXPECT_EQ(input.PointerEvents()[0].position, platform::Vec2(10, 20));
  EXPECT_EQ(input.TextInput(), "hé");
  EXPECT_TRUE(input.GetKeyDown(platform::Key::Space));
  EXPECT_TRUE(input.GamepadJumpDown());
  Step();
  EXPECT_TRUE(input.PointerEvents().empty());
  EXPECT_TRUE(input.TextInput().empty());
  // The key is still held, but its press belonged to the frame before.
  EXPECT_TRUE(input.GetKey(platform::Key::Space));
  EXPECT_FALSE(input.GetKeyDown(platform::Key::Space));
  EXPECT_TRUE(input.GamepadJump());
  EXPECT_FALSE(input.GamepadJumpDown());
  input.QueueKey(platform::Key::Space, false);
  input.SetGamepadButton(false);
  Step();
  EXPECT_FALSE(input.GetKey(platform::Key::Space));
  EXPECT_FALSE(input.GamepadJump());
}

}  // namespace
