#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "characters/BotControlPoint.h"
#include "content/ContentError.h"
#include "content/CourseBuilder.h"
#include "courses/Location.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/navigation/NavMesh.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

namespace fs = std::filesystem;
using platform::Vec3;

const fs::path kCourse1 = fs::path(TUMBLEMATES_ASSETS_DIR) / "courses" / "course1.json";

TEST(CourseBuilder, Course1IsNavigableFromEverySpawnGroupToTheFinish) {
  platform::Engine engine;
  engine.Service<platform::PhysicsWorld>();
  game::Location* course = game::CourseBuilder::Build(engine.scene(), kCourse1, 16, {});
  engine.Frame(1.0f / 60.0f);  // the surface builds in Start

  ASSERT_GE(course->m_SpawnPoints.size(), 16u);
  ASSERT_EQ(course->m_BotInitialControlPoints.size(), 2u);
  Vec3 finish(0.0f);
  for (auto* cp : engine.scene().FindObjectsOfType<game::BotControlPoint>())
    if (cp->isFinish) finish = cp->pointA->position();
  for (const auto& group : course->m_BotInitialControlPoints) {
    const Vec3 start = group.m_BotsInitialControlPoints[0]->GetRandomPositionBetweenPoints();
    const auto from = platform::NavMesh::SamplePosition(start, 2.0f);
    const auto to = platform::NavMesh::SamplePosition(finish, 2.0f);
    ASSERT_TRUE(from.hit);
    ASSERT_TRUE(to.hit);
    platform::NavMeshPath path;
    ASSERT_TRUE(platform::NavMesh::CalculatePath(from.position, to.position, path));
    EXPECT_EQ(path.status(), platform::NavMeshPathStatus::Complete);
    EXPECT_LT(glm::distance(path.corners().back(), to.position), 0.5f);
  }
  // Every control point's segment lies on the mesh.
  for (auto* cp : engine.scene().FindObjectsOfType<game::BotControlPoint>()) {
    for (auto* end : {cp->pointA, cp->pointB})
      EXPECT_TRUE(platform::NavMesh::SamplePosition(end->position(), 0.6f).hit) << cp->gameObject().name;
  }
}

TEST(CourseBuilder, BadLayoutsStopWithTheEntryNamed) {
  nlohmann::json base;
  std::ifstream(kCourse1) >> base;
  struct Case {
    std::function<void(nlohmann::json&)> spoil;
    std::string expected;
  } cases[] = {
      {[](auto& j) { j["spawnGroups"][0]["name"] = "left"; }, "spawn group 'left': the name must be an index"},
      {[](auto& j) { j["spawnGroups"][1]["name"] = "2"; }, "spawn group '2': the name must be an index"},
      {[](auto& j) { j["controlPoints"][1]["next"] = nlohmann::json::array(); },
       "control point 'CP0R': is not a finish and has no successor"},
      {[](auto& j) { j["controlPoints"][0]["next"][0] = "CP99"; }, "control point 'CP0L': no control point 'CP99'"},
      {[](auto& j) {
         auto& p = j["spawnGroups"][0]["points"];
         p.erase(p.begin(), p.begin() + 8);
       },
       "spawnGroups: 10 spawn points for 16 competitors"},
      {[](auto& j) { j["triggers"][0]["kind"] = "lava"; }, "trigger 0 'lava': unknown kind"},
  };
  const fs::path dir = fs::temp_directory_path() / "tm_course_tests";
  fs::create_directories(dir);
  for (const auto& c : cases) {
    nlohmann::json j = base;
    c.spoil(j);
    std::ofstream(dir / "course.json") << j.dump();
    platform::Engine engine;
    try {
      game::CourseBuilder::Build(engine.scene(), dir / "course.json", 16, {});
      ADD_FAILURE() << "accepted: " << c.expected;
    } catch (const game::ContentError& e) {
      EXPECT_NE(std::string(e.what()).find("course.json: " + c.expected), std::string::npos) << e.what();
    }
  }
}

}  // namespace
