/*
 * Builds small courses from door walls, hexagon tiles, platforms, loose bodies, volleys and
 * triggers, and checks their state after init, after a reset and frame by frame. The fixture's
 * builders make parts whose random outcome can be read back: a hard door is kinematic, a platform
 * variant shows in its scale, and a pad is found by its object name. Random draws come from one
 * global generator, so a test can seed it, make the expected draws itself, seed it again and
 * compare. That makes the order and number of draws in a reset part of what is tested.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "characters/RespawnPoint.h"
#include "courses/CourseFixture.h"
#include "courses/Doors.h"
#include "courses/InteractionTrigger.h"
#include "courses/InteractionTriggerReceiver.h"
#include "courses/Location.h"
#include "courses/Location003.h"
#include "courses/RigidbodysVolley.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"

namespace {

using platform::Vec3;

class Obstacles : public tmtest::CourseFixture {
 protected:
  // Makes a row of single-body doors two units apart, door 1 standing at (2, 1, 0). Which doors
  // are hard is not decided here but by Init or ResetDoors.
  game::Doors* DoorWall(int doors, int hard, platform::Transform* parent = nullptr) {
    platform::GameObject* go = scene().CreateObject("Doors", parent);
    auto* wall = go->AddComponent<game::Doors>();
    wall->m_HardDoors = hard;
    wall->m_CollisionLayer = 3;
    for (int i = 0; i < doors; ++i) {
      game::Door door;
      door.m_Rigidbodys.emplace_back(Body(Vec3(i * 2.0f, 1, 0), false, "Door", &go->transform()));
      // Soft doors are dynamic, so with gravity on they would drop out of their pose as soon as
      // the scene steps.
      door.m_Rigidbodys.back()->SetUseGravity(false);
      wall->m_Doors.push_back(door);
      // Door i and control point i belong together; HardDoors relies on the two lists having the
      // same order.
      wall->m_BotControlPoints.push_back(ControlPoint("DoorCP", Vec3(i * 2.0f, 0, 1)));
    }
    return wall;
  }

  // Reads the draw back from the bodies and checks on the way that a control point is enabled
  // exactly when its door is soft. The indexes come out in ascending order, so a caller comparing
  // them with its own draw must sort that first.
  static std::vector<int> HardDoors(const game::Doors& wall) {
    std::vector<int> hard;
    for (size_t i = 0; i < wall.m_Doors.size(); ++i) {
      const bool kinematic = wall.m_Doors[i].m_Rigidbodys[0]->isKinematic();
      EXPECT_EQ(kinematic, !wall.m_BotControlPoints[i]->m_IsEnabled) << "door " << i;
      EXPECT_EQ(wall.m_Doors[i].m_Rigidbodys[0]->gameObject().layer(), 3) << "door " << i;
      if (kinematic) hard.push_back(static_cast<int>(i));
    }
    return hard;
  }

  /// Two platforms, three variants told apart by their scale.
  game::Location003* Platforms(platform::Transform* parent = nullptr) {
    platform::GameObject* go = scene().CreateObject("Platforms", parent);
    auto* p = go->AddComponent<game::Location003>();
    // The scales are 1, 2 and 3, so variant i is recognised by a scale of 1 + i.
    for (int i = 0; i < 3; ++i)
      p->m_RandomScales.push_back(
          {Vec3(1.0f + static_cast<float>(i)), platform::Material::Create(platform::Vec4(0.3f * i))});
    for (int i = 0; i < 2; ++i) {
      platform::GameObject* plat = scene().CreateObject("Platform", &go->transform());
      plat->transform().SetPosition(Vec3(0, 0, 10.0f * i));
      platform::MeshRenderer::Add(*plat, platform::ProceduralMeshes::Box(), white);
      // This is child 0 of the platform, the spot where its pad is expected. As a child it follows
      // the platform's scale: at scale 3 it sits 3 units up.
      scene().CreateObject("PadSpot", &plat->transform())->transform().SetLocalPosition(Vec3(0, 1, 0));
      p->m_Platforms.emplace_back(&plat->transform());
    }
    p->m_SpeedUpTriggerPrefab = {"Pad", [](platform::GameObject&) {}};
    return p;
  }

  // Only scene roots are searched, so a pad has to be created without a parent to be counted.
  // Objects already marked for destruction are left out.
  int Pads() {
    int n = 0;
    for (platform::Transform* t : scene().roots())
      if (t->gameObject().name == "Pad" && !t->gameObject().IsDestroying()) ++n;
    return n;
  }
};

TEST_F(Obstacles, DoorWallDrawsExactlyTheHardDoorsAndDisablesTheirControlPoints) {
  for (int hard : {2, 0, 4}) {
    game::Doors* wall = nullptr;
    scene().Build([&] { wall = DoorWall(5, hard); });
    wall->Init();
    // The draw is random, so several resets give door 1 repeated chances to be soft and get
    // pushed. With no hard doors it is pushed every time.
    for (int reset = 0; reset < 6; ++reset) {
      // A door pushed over during the stage stands in its captured pose afterwards.
      platform::Rigidbody* pushed = wall->m_Doors[1].m_Rigidbodys[0].Get();
      // A hard door is kinematic and has not left its place, so the pose check below holds for it
      // without a push.
      if (!pushed->isKinematic()) {
        pushed->Teleport(Vec3(5, 3, 2), platform::Euler(0, 0, 80));
        pushed->SetVelocity(Vec3(3, 0, 0));
      }
      wall->ResetDoors();
      const auto doors = HardDoors(*wall);
      EXPECT_EQ(static_cast<int>(doors.size()), hard);
      EXPECT_EQ(std::set<int>(doors.begin(), doors.end()).size(), doors.size());
      EXPECT_EQ(pushed->position(), Vec3(2, 1, 0));
      EXPECT_EQ(pushed->velocity(), Vec3(0.0f));
    }
    // A second Init draws nothing new.
    const auto before = HardDoors(*wall);
    wall->Init();
    EXPECT_EQ(HardDoors(*wall), before);
    // The next pass builds a new wall; pointers into this one must not be used after the clear.
    scene().Clear();
  }
}

// All three kinds of obstacle draw from the same generator, so a reset that visited them in
// another order would hand every later draw a different value.
TEST_F(Obstacles, ResetDrawsDoorWallsThenHexagonPathsThenPlatforms) {
  game::Location* location = nullptr;
  game::Doors* wall = nullptr;
  game::HexagonPaths* paths = nullptr;
  game::Location003* platforms = nullptr;
  std::vector<game::FallingHexagon*> row1, row2;
  game::FallingHexagon* start = nullptr;
  scene().Build([&] {
    platform::GameObject* root = scene().CreateObject("Course");
    location = root->AddComponent<game::Location>();
    wall = DoorWall(5, 2, &root->transform());
    paths = root->AddComponent<game::HexagonPaths>();
    start = Tile(*paths, Vec3(0, 0, 0), false, &root->transform());
    for (int i = 0; i < 2; ++i) row1.push_back(Tile(*paths, Vec3(i * 2.0f, 0, 2), false, &root->transform()));
    for (int i = 0; i < 2; ++i) row2.push_back(Tile(*paths, Vec3(i * 2.0f, 0, 4), false, &root->transform()));
    // Neighbours are set by hand so that every step has exactly two choices in a known order, and
    // a draw of 0 or 1 is directly the index into the next row.
    start->m_NearestHexagons = {row1.begin(), row1.end()};
    for (auto* t : row1) t->m_NearestHexagons = {row2.begin(), row2.end()};
    paths->m_StartHexagons = {start};
    platforms = Platforms(&root->transform());
    platforms->m_SpeedUpTriggerSpawnChance = 0.5f;
    location->m_Doors.emplace_back(wall);
    location->m_HexagonPaths.emplace_back(paths);
    location->m_Location003 = platforms;
  });
  // Lets the components start up before the generator is seeded, so start-up cannot use up any of
  // the seeded draws.
  Step();

  for (uint64_t seed : {1u, 2u, 3u, 99u}) {
    // The draws the reset must make, in this order.
    platform::Random::InitState(seed);
    // Doors are drawn without replacement, first from five and then from four. Two draws of 1 pick
    // doors 1 and 2, because erasing door 1 moves door 2 into its slot.
    std::vector<int> pool = {0, 1, 2, 3, 4}, hard;
    for (int n = 0; n < 2; ++n) {
      const int k = platform::Random::Range(0, static_cast<int>(pool.size()));
      hard.push_back(pool[static_cast<size_t>(k)]);
      pool.erase(pool.begin() + k);
    }
    std::sort(hard.begin(), hard.end());
    // One draw for each step of the path. The declarators are evaluated from left to right, so
    // step1 takes the earlier value.
    const int step1 = platform::Random::Range(0, 2), step2 = platform::Random::Range(0, 2);
    std::vector<float> scales;
    int pads = 0;
    // Each platform draws its scale and then its pad chance before the next platform's turn.
    // Drawing all scales first would pair the values differently.
    for (int i = 0; i < 2; ++i) {
      scales.push_back(1.0f + static_cast<float>(platform::Random::Range(0, 3)));
      pads += platform::Random::Value() <= 0.5f;
    }

    // Seeding again rewinds the generator, so the reset sees the same sequence as the draws above.
    platform::Random::InitState(seed);
    location->ResetLocation();
    Step();
    EXPECT_EQ(HardDoors(*wall), hard) << seed;
    EXPECT_EQ(start->m_NextHexagon.Get(), row1[static_cast<size_t>(step1)]) << seed;
    EXPECT_EQ(row1[static_cast<size_t>(step1)]->m_NextHexagon.Get(), row2[static_cast<size_t>(step2)]) << seed;
    for (int i = 0; i < 2; ++i) EXPECT_EQ(platforms->m_Platforms[i]->localScale().x, scales[i]) << seed;
    EXPECT_EQ(Pads(), pads) << seed;
  }
}

TEST_F(Obstacles, ResetRestoresLooseBodiesAndSkipsDestroyedOnes) {
  game::Location* location = nullptr;
  platform::Rigidbody *a = nullptr, *b = nullptr;
  scene().Build([&] {
    platform::GameObject* root = scene().CreateObject("Course");
    location = root->AddComponent<game::Location>();
    a = Body(Vec3(0, 5, 0), false, "A", &root->transform());
    b = Body(Vec3(3, 5, 0), false, "B", &root->transform());
    location->m_Rigidbodys = {a, b};
  });
  Step(30);
  EXPECT_LT(a->position().y, 5.0f);
  // The location still lists b, so the reset below has to cope with an entry whose body is gone.
  scene().Destroy(&b->gameObject());
  Step();
  // Body a has fallen by now; a fresh capture here would make the reset leave it below height 5.
  location->Init();  // a second Init keeps the first capture
  location->ResetLocation();
  EXPECT_EQ(a->position(), Vec3(0, 5, 0));
  EXPECT_EQ(a->velocity(), Vec3(0.0f));
}

// Times a volley in frames, counted from StartVolley. The bodies have no gravity, so the first
// speed above zero marks a launch.
TEST_F(Obstacles, VolleyLaunchesEveryBodyOnceAndFinishesTheFrameAfterTheLast) {
  game::RigidbodysVolley* volley = nullptr;
  std::vector<platform::Rigidbody*> bodies;
  scene().Build([&] {
    platform::GameObject* go = scene().CreateObject("Volley");
    volley = go->AddComponent<game::RigidbodysVolley>();
    volley->pushDirection = &scene().CreateObject("Aim", &go->transform())->transform();
    // The multiplier is the launch speed itself, which is why 7 is expected below.
    volley->pushStrenghtMultiplier = 7.0f;
    for (int i = 0; i < 3; ++i) {
      bodies.push_back(Body(Vec3(i * 3.0f, 10, 0), false, "Ball"));
      bodies.back()->SetUseGravity(false);
      volley->rigidbodies.emplace_back(bodies.back());
    }
  });
  int finishes = 0;
  volley->onFinished.AddListener([&] { ++finishes; });
  Step(5);
  EXPECT_EQ(finishes, 0);  // armed until started
  volley->StartVolley();

  std::vector<int> launchFrame(3, -1);
  int finishFrame = -1;
  // Three waits of at most 61 frames and one more frame to finish make 184, so the limit of 400
  // only stops a volley that hangs.
  for (int frame = 1; frame <= 400 && finishFrame < 0; ++frame) {
    Step();
    for (size_t i = 0; i < 3; ++i) {
      const float speed = glm::length(bodies[i]->velocity());
      if (launchFrame[i] < 0 && speed > 0.0f) {
        launchFrame[i] = frame;
        EXPECT_NEAR(speed, 7.0f, 1e-3f);
        // Within 20 degrees of straight back from the aim's parent forward.
        EXPECT_LE(bodies[i]->velocity().z / speed, -std::cos(glm::radians(20.0f)) + 1e-4f);
      }
    }
    if (finishes && finishFrame < 0) finishFrame = frame;
  }
  // The launch order is not fixed, so the frames are sorted before the gaps are measured. A body
  // that was never launched keeps -1 and sorts to the front, where the next check catches it.
  std::vector<int> sorted = launchFrame;
  std::sort(sorted.begin(), sorted.end());
  ASSERT_GT(sorted[0], 0) << "a body was never launched";
  // Starting from 0 makes the first launch obey the same waiting time as the later ones.
  int previous = 0;
  for (int f : sorted) {
    EXPECT_GE(f - previous, 12);  // 0.2 s
    EXPECT_LE(f - previous, 61);  // 1 s and a frame
    previous = f;
  }
  EXPECT_EQ(finishFrame, sorted.back() + 1);
  Step(30);
  EXPECT_EQ(finishes, 1);

  // Reset puts the bodies back (rotation kept) and re-arms it.
  bodies[0]->Teleport(bodies[0]->position(), platform::Euler(0, 45, 0));
  volley->Reset();
  EXPECT_EQ(bodies[0]->position(), Vec3(0, 10, 0));
  EXPECT_EQ(bodies[0]->velocity(), Vec3(0.0f));
  // For unit rotations a dot product of 1 means equal. Had the reset restored the original pose,
  // it would be about 0.92 for this turn of 45 degrees.
  EXPECT_NEAR(glm::dot(bodies[0]->rotation(), platform::Euler(0, 45, 0)), 1.0f, 1e-4f);
  // Ninety frames outlast the longest wait of 61, so a volley that started again without
  // StartVolley would have had time to launch a body.
  Step(90);
  EXPECT_EQ(bodies[1]->velocity(), Vec3(0.0f));
  EXPECT_EQ(finishes, 1);
}

TEST_F(Obstacles, PlatformPadsAreReplacedOnEveryDrawAndGoWithTheCourse) {
  game::Location003* platforms = nullptr;
  scene().Build([&] { platforms = Platforms(); });
  // A chance of 1 gives each platform a pad, so the count after a draw is exactly two. A second
  // draw that kept the old pads would give four.
  platforms->m_SpeedUpTriggerSpawnChance = 1.0f;
  platforms->RandomizePlatforms();
  Step();
  EXPECT_EQ(Pads(), 2);
  EXPECT_EQ(platforms->m_CreatedSpeedUpTriggers[1]->transform().position(),
            platforms->m_Platforms[1]->GetChild(0)->position());
  platforms->RandomizePlatforms();
  Step();
  EXPECT_EQ(Pads(), 2);
  // Pads are scene roots, so switching the course off does not hide them through a parent; they
  // have to be removed. Switching it on again brings none back until the next draw.
  platforms->gameObject().SetActive(false);
  Step();
  EXPECT_EQ(Pads(), 0);
  platforms->gameObject().SetActive(true);
  Step();
  EXPECT_EQ(Pads(), 0);
}

// The receivers are called directly with the collider they are meant to have touched, so no
// physics step is needed. Two receivers raise the event twice, which shows that it does not switch
// itself off after the first entry.
TEST_F(Obstacles, InteractionTriggerFiresOnEveryEntryOfItsOwnObjectOnly) {
  game::InteractionTrigger* trigger = nullptr;
  platform::BoxCollider *own = nullptr, *child = nullptr;
  game::InteractionTriggerReceiver *first = nullptr, *second = nullptr;
  scene().Build([&] {
    platform::GameObject* go = scene().CreateObject("Trigger");
    trigger = go->AddComponent<game::InteractionTrigger>();
    own = go->AddComponent<platform::BoxCollider>(Vec3(0.0f), Vec3(1.0f));
    child =
        scene().CreateObject("Child", &go->transform())->AddComponent<platform::BoxCollider>(Vec3(0.0f), Vec3(1.0f));
    first = scene().CreateObject("R1")->AddComponent<game::InteractionTriggerReceiver>();
    second = scene().CreateObject("R2")->AddComponent<game::InteractionTriggerReceiver>();
  });
  int raised = 0;
  trigger->onTriggerEnter.AddPersistentListener([&] { ++raised; });
  first->OnTriggerEnter(*own);
  second->OnTriggerEnter(*own);
  EXPECT_EQ(raised, 2);
  first->OnTriggerEnter(*child);
  EXPECT_EQ(raised, 2);
}

// The course's bounds hold its colliders (hidden ones too, at their start pose) and its
// respawn points with room to spare; a course of nothing holds everything.
TEST_F(Obstacles, BoundsHoldTheCourseWithAMarginAndNothingFarBeyond) {
  game::Location* location = nullptr;
  scene().Build([&] {
    platform::GameObject* root = scene().CreateObject("Course");
    location = root->AddComponent<game::Location>();
    location->m_RootGameObject = root;
    Body({0, -0.5f, 100}, true, "Floor", &root->transform())->transform().SetLocalScale({10, 1, 200});
    platform::GameObject* low = scene().CreateObject("Knockout", &root->transform());
    low->transform().SetPosition({0, -14, 100});
    // This box sets most of the limits: x -20 to 20, the lowest y of -16 and the nearest z of -10.
    low->AddComponent<platform::BoxCollider>(Vec3(0.0f), Vec3(40, 4, 220))->SetIsTrigger(true);
    low->SetActive(false);
    platform::GameObject* rp = scene().CreateObject("Respawn", &root->transform());
    // The respawn point lies outside both colliders and alone stretches the bounds to y 30 and z
    // 250.
    rp->transform().SetPosition({0, 30, 250});
    location->m_ReSpawnPoints.emplace_back(rp->AddComponent<game::RespawnPoint>());
  });
  // Course x -20..20, y -16..30, z -10..250; 20 m more all round.
  struct Case {
    Vec3 at;
    bool in;
  };
  // With the margin the box is x -40 to 40, y -36 to 50 and z -30 to 270. Most points sit one unit
  // on either side of a face: y 49 is in, 51 is out.
  for (const Case& c :
       {Case{{0, 0, 100}, true}, Case{{0, 49, 0}, true}, Case{{0, 51, 0}, false}, Case{{0, -35, 100}, true},
        Case{{0, -37, 100}, false}, Case{{39, 0, 100}, true}, Case{{-41, 0, 100}, false}, Case{{0, 0, 269}, true},
        Case{{0, 0, 271}, false}, Case{{0, 0, -31}, false}, Case{{0, 29512, 148}, false}})
    EXPECT_EQ(location->IsInBounds(c.at), c.in) << c.at.x << ", " << c.at.y << ", " << c.at.z;

  // Without colliders or respawn points there is no box to compare with, so even a point a million
  // units up counts as inside.
  game::Location* empty = nullptr;
  scene().Build([&] { empty = scene().CreateObject("Empty")->AddComponent<game::Location>(); });
  EXPECT_TRUE(empty->IsInBounds({0, 1e6f, 0}));
}

}  // namespace
