/*
 * Checks the course loader from both sides: shipped courses must build and let bots reach the
 * finish, and damaged ones must stop with a message that names the file and entry. Most failure
 * tests read a shipped course as JSON, change one thing and give the text to the builder under a
 * chosen file name. Two tests go through the whole game scene instead, and for those the assets
 * folder is copied so that the shipped files stay untouched. The navigation cache is shared by the
 * whole process, so the test that turns it on also turns it off.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "characters/BotControlPoint.h"
#include "characters/RespawnPoint.h"
#include "content/ContentError.h"
#include "content/CourseBuilder.h"
#include "content/CourseVisuals.h"
#include "content/GameScene.h"
#include "content/JsonFile.h"
#include "courses/Doors.h"
#include "courses/FallingHexagon.h"
#include "courses/HexagonPaths.h"
#include "courses/Location.h"
#include "courses/Location003.h"
#include "courses/RigidbodysVolley.h"
#include "match/FinishTrigger.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshCache.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

namespace fs = std::filesystem;

// Test runs of several build trees share /tmp: each process copies into its own folder.
fs::path OwnTempDir(const std::string& name) {
  // This only forms the path. Callers clear it before use, because a process with the same id may
  // have left a folder there.
  return fs::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
}

using nlohmann::json;
using platform::Vec3;

const fs::path kCourses = fs::path(TUMBLEMATES_ASSETS_DIR) / "courses";

// A missing or malformed file makes the JSON library throw, so a test cannot go on with an empty
// document by accident.
json Read(const fs::path& file) {
  json j;
  std::ifstream(file) >> j;
  return j;
}

TEST(CourseBuilder, EveryShippedCourseLeadsEveryBotFromItsSpawnGroupToTheFinish) {
  for (const fs::path& file : game::GameScene::CourseFiles(TUMBLEMATES_ASSETS_DIR)) {
    SCOPED_TRACE(file.filename().string());
    // Every course gets its own engine, so the searches by type below find only objects of that
    // course.
    platform::Engine engine;
    engine.Service<platform::PhysicsWorld>();
    game::Location* course = game::CourseBuilder::Build(engine.scene(), file, 16, {});
    // One frame runs before the course is inspected, so the checks see it as it is once the engine
    // has started ticking.
    engine.Frame(1.0f / 60.0f);
    // There must be a place for each of the 16 competitors the course was built for. A failed
    // ASSERT leaves the whole test, so later courses are then not checked.
    ASSERT_GE(course->m_SpawnPoints.size(), 16u);
    ASSERT_FALSE(course->m_ReSpawnPoints.empty());
    const auto finishes = engine.scene().FindObjectsOfType<game::FinishTrigger>();
    ASSERT_FALSE(finishes.empty());
    // The centre of a finish volume need not lie on the ground, so the nearest point of the mesh
    // within 4 units stands for it.
    const auto to = platform::NavMesh::SamplePosition(finishes[0]->transform().position(), 4.0f);
    ASSERT_TRUE(to.hit);
    // Every first control point of a group, every respawn point and every control point's
    // segment lies on the mesh, and the mesh leads from each group's first point to the finish.
    for (const auto& group : course->m_BotInitialControlPoints) {
      // The group's first control point stands for the whole group, so each group needs at least
      // one.
      const auto from =
          platform::NavMesh::SamplePosition(group.m_BotsInitialControlPoints[0]->pointA->position(), 2.0f);
      ASSERT_TRUE(from.hit);
      platform::NavMeshPath path;
      ASSERT_TRUE(platform::NavMesh::CalculatePath(from.position, to.position, path));
      // The path must also be Complete: one that stops short of the finish would strand the bots.
      EXPECT_EQ(path.status(), platform::NavMeshPathStatus::Complete);
    }
    for (auto& rp : course->m_ReSpawnPoints)
      EXPECT_TRUE(platform::NavMesh::SamplePosition(rp->transform().position(), 1.0f).hit);
    // Door control points and the lower floors' aim points only join the mesh during a stage.
    for (auto* cp : engine.scene().FindObjectsOfType<game::BotControlPoint>()) {
      if (!course->m_HexagonPaths.size()) {
        EXPECT_TRUE(platform::NavMesh::SamplePosition(cp->pointA->position(), 0.8f).hit) << cp->gameObject().name;
      }
    }
  }
}

TEST(CourseBuilder, StoredHexagonNeighboursAreWhatTheAuthoringStepFinds) {
  platform::Engine engine;
  const std::string text = game::JsonFile::ReadText(kCourses / "course4.json");
  const json stored = json::parse(text);
  // The stored lists are compared with lists computed from the same text, so a change to the tile
  // layout without a new authoring run shows up here.
  const json fresh = json::parse(
      game::CourseBuilder::WithHexagonNeighbours(engine.scene(), text, "course4.json", game::CourseVisuals::Make()));
  // Without this check an empty list would let the loop below pass with nothing compared.
  ASSERT_FALSE(stored["hexFloors"].empty());
  for (size_t f = 0; f < stored["hexFloors"].size(); ++f)
    EXPECT_EQ(stored["hexFloors"][f]["neighbours"], fresh["hexFloors"][f]["neighbours"])
        << "run build/hex_neighbours on course4.json";
}

// One damaged layout: the shipped course to start from, the change to make, and how the message
// must go on after the file name.
struct BadCase {
  const char* course;
  std::function<void(json&)> spoil;
  std::string expected;
};

TEST(CourseBuilder, BadLayoutsStopWithTheFileAndEntryNamed) {
  // Each entry damages one thing. The sizes 1e300 and 1e38 fall on either side of what a float can
  // hold, so the range check must catch both a value that would overflow and one that would still
  // convert. Size 0 is below the smallest allowed 0.01. A floor of 112 tiles has the numbers 0 to
  // 111, so 500 and -1 are both outside, while neighbour 3 of tile 10 exists but lies in the wrong
  // direction.
  const BadCase cases[] = {
      {"course1.json", [](json& j) { j["spawnGroups"][0]["name"] = "left"; },
       "spawn group 'left': the name must be an index"},
      {"course1.json", [](json& j) { j["spawnGroups"][1]["name"] = "2"; },
       "spawn group '2': the name must be an index"},
      {"course1.json", [](json& j) { j["controlPoints"][1]["next"] = json::array(); },
       "control point 'CP0R': is not a finish and has no successor"},
      {"course1.json", [](json& j) { j["controlPoints"][0]["next"][0] = "CP99"; },
       "control point 'CP0L': no control point 'CP99'"},
      {"course1.json",
       [](json& j) {
         // Taking eight points from the first group leaves 10 of the course's 18, fewer than the
         // 16 competitors need.
         auto& p = j["spawnGroups"][0]["points"];
         p.erase(p.begin(), p.begin() + 8);
       },
       "spawnGroups: 10 spawn points for 16 competitors"},
      {"course1.json", [](json& j) { j["triggers"][0]["kind"] = "lava"; }, "trigger 0 'lava': unknown kind"},
      // Wrong types name the field.
      {"course1.json", [](json& j) { j["controlPoints"][0]["onlyEnabled"] = "yes"; },
       "control point 'CP0L': 'onlyEnabled' must be true or false"},
      {"course1.json", [](json& j) { j["spawnGroups"][0]["points"][0][1] = "0"; },
       "spawn group '0': a point [x, y, z, yaw degrees] entries must be a number"},
      {"course1.json", [](json& j) { j["links"][0]["bidirectional"] = 1; },
       "link 0: 'bidirectional' must be true or false"},
      // Numbers that would stall the physics or cannot be meant.
      {"course1.json", [](json& j) { j["blocks"][0]["size"][0] = 1e300; },
       "block 0 'StartPlaza': 'size' entries must be from"},
      {"course1.json", [](json& j) { j["blocks"][0]["size"][2] = 1e38; },
       "block 0 'StartPlaza': 'size' entries must be from"},
      {"course1.json", [](json& j) { j["blocks"][0]["center"][0] = -1e7; },
       "block 0 'StartPlaza': 'center' entries must be from"},
      {"course1.json", [](json& j) { j["blocks"][0]["size"][1] = 0; },
       "block 0 'StartPlaza': 'size' entries must be from 0.01"},
      // Colours are the palette's names; another would draw grey in silence.
      {"course1.json", [](json& j) { j["blocks"][0]["color"] = "#GG00ZZ"; },
       "blocks/0/color: '\"#GG00ZZ\"' is not a colour of the palette (butter, coral"},
      // A course that could never end a race.
      {"course1.json",
       [](json& j) {
         auto& t = j["triggers"];
         for (size_t i = 0; i < t.size(); ++i)
           if (t[i]["kind"] == "finish") t.erase(t.begin() + static_cast<long>(i));
       },
       "triggers: the course has no 'finish' volume"},
      {"course1.json",
       [](json& j) {
         // The finish still exists but lies at z = 900, far off the mesh, so this reaches the path
         // check and not the check for a missing finish.
         for (auto& t : j["triggers"])
           if (t["kind"] == "finish") t["center"] = {0, 3.5, 900};
       },
       "spawn group '0': the navigation surface does not lead from it to the finish"},
      // Obstacle constraints.
      {"course2.json", [](json& j) { j["doorWalls"][0]["hardDoors"] = 5; },
       "door wall 'DoorWall1': 'hardDoors' 5 must be from 0 to one less than its 5 doors"},
      {"course2.json", [](json& j) { j["doorWalls"][1]["controlPoints"].erase(0); },
       "door wall 'DoorWall2': 4 control points for 5 doors"},
      {"course2.json", [](json& j) { j["volleys"][0]["balls"] = json::array(); },
       "volley 'Volley1': a volley needs at least one ball"},
      {"course2.json",
       [](json& j) {
         // The first volume starts a volley the course does not have.
         j["triggers"].insert(
             j["triggers"].begin(),
             json{{"kind", "interaction"}, {"center", {0, 1, 60}}, {"size", {4, 2, 1}}, {"starts", {"Volley9"}}});
       },
       "trigger 0 'interaction': no volley 'Volley9'"},
      {"course3.json", [](json& j) { j["randomPlatforms"]["variants"] = json::array(); },
       "randomPlatforms: 'variants' must hold at least one variant"},
      {"course4.json", [](json& j) { j["hexFloors"][0]["neighbours"][3] = {500}; },
       "hexagon floor 'FloorA' tile 3: 'neighbours' names 500, not a tile of the floor (0 to 111)"},
      {"course4.json", [](json& j) { j["hexFloors"][0]["neighbours"][10] = {3}; },
       "hexagon floor 'FloorA' tile 10: neighbour 3 does not lie further along z"},
      {"course4.json", [](json& j) { j["hexFloors"][1]["end"] = {-1}; },
       "hexagon floor 'FloorB': 'end' names -1, not a tile of the floor"},
      {"course4.json", [](json& j) { j["hexFloors"][1]["neighbours"].erase(0); },
       "hexagon floor 'FloorB': 'neighbours' must hold one list per tile"},
  };
  for (const BadCase& c : cases) {
    // The course is read again for each case, so one case's damage never carries over into the
    // next.
    json j = Read(kCourses / c.course);
    c.spoil(j);
    // A fresh engine per case keeps objects from a layout that was refused halfway out of the next
    // one.
    platform::Engine engine;
    try {
      // The name passed here is always course.json, whatever file the text came from, so a match
      // shows that the message uses the name it was given.
      game::CourseBuilder::Parse(engine.scene(), j.dump(), "course.json", 16, {});
      // Reached only when Parse returns normally, which means that the damaged layout was
      // accepted.
      ADD_FAILURE() << "accepted: " << c.expected;
    } catch (const game::ContentError& e) {
      EXPECT_NE(std::string(e.what()).find("course.json: " + c.expected), std::string::npos) << e.what();
    }
  }
}

TEST(CourseBuilder, ObstacleEntriesReachTheCourse) {
  platform::Engine engine;
  engine.Service<platform::PhysicsWorld>();
  // All three courses go into the same scene, so the checks below use the returned Location and do
  // not search by type.
  auto build = [&](const char* name) { return game::CourseBuilder::Build(engine.scene(), kCourses / name, 16, {}); };
  game::Location* doors = build("course2.json");
  // At least three walls must exist, or the loop could pass without looking at enough of them.
  ASSERT_GE(doors->m_Doors.size(), 3u);
  for (auto& wall : doors->m_Doors) {
    EXPECT_EQ(wall->m_Doors.size(), 5u);
    EXPECT_EQ(wall->m_HardDoors, 2);
  }
  EXPECT_FALSE(doors->m_RigidbodysVolleys.empty());
  game::Location* platforms = build("course3.json");
  ASSERT_TRUE(platforms->m_Location003);
  EXPECT_GE(platforms->m_Location003->m_Platforms.size(), 8u);
  game::Location* hexagons = build("course4.json");
  ASSERT_GE(hexagons->m_HexagonPaths.size(), 2u);
  // The flag is added as 0 or 1, so this ends up as the number of lower floors.
  int down = 0;
  for (auto& floor : hexagons->m_HexagonPaths) {
    down += floor->m_IsDownLevel;
    // A floor that is not a lower one starts its first stage with its paths drawn.
    int onPath = 0;
    // A tile counts as part of a path when it has a next tile, so the last tile of a path is not
    // counted.
    for (auto& tile : floor->m_AllHexagons) onPath += tile->m_NextHexagon ? 1 : 0;
    // The comparison works both ways: an upper floor needs at least one linked tile, and a lower
    // floor must have none yet.
    EXPECT_EQ(onPath > 0, !floor->m_IsDownLevel);
  }
  // Without a lower floor the loop would have tested only half of that rule.
  EXPECT_GE(down, 1);
}

// With the navigation loaded from a previous run's cache, the check still runs on it: a
// finish moved out of reach keeps the course's geometry (a cache hit) and still fails.
TEST(CourseBuilder, ACourseThatCannotEndFailsWithItsNavigationFromTheCache) {
  const fs::path cache = OwnTempDir("tm_course_navcache");
  fs::remove_all(cache);
  // The folder is process-wide state and would affect every later course build, so it is reset at
  // the end of the test.
  platform::NavMeshCache::SetFolder(cache);
  // Counts the stored navigation files. The iterator throws if the folder does not exist, so the
  // first build must have created it.
  const auto files = [&] {
    int n = 0;
    for (const auto& e : fs::directory_iterator(cache)) n += e.path().extension() == ".nav";
    return n;
  };
  // The same document is used for all builds; only the finish moves between them.
  json j = Read(kCourses / "course2.json");
  {
    platform::Engine engine;
    engine.Service<platform::PhysicsWorld>();
    game::CourseBuilder::Parse(engine.scene(), j.dump(), "cached-course2.json", 16, {});
  }
  // This count is the reference for the end: a later build that missed the cache would add a file
  // to it.
  const int stored = files();
  EXPECT_GE(stored, 1);
  for (auto& t : j["triggers"])
    if (t["kind"] == "finish") t["center"] = {0, 3.5, 900};
  // The second round shows that a refused course is refused again, so a failed check leaves
  // nothing behind that would let it through.
  for (int run = 0; run < 2; ++run) {
    platform::Engine engine;
    engine.Service<platform::PhysicsWorld>();
    EXPECT_THROW(game::CourseBuilder::Parse(engine.scene(), j.dump(), "cached-course2.json", 16, {}),
                 game::ContentError);
  }
  EXPECT_EQ(files(), stored) << "the same geometry: its navigation came from the cache";
  platform::NavMeshCache::SetFolder({});
  fs::remove_all(cache);
}

// The course a stage names is the course with that id: a file whose id was changed is refused.
TEST(CourseBuilder, ACourseWhoseIdNoStageNamesIsRefused) {
  const fs::path dir = OwnTempDir("tm_assets_ids");
  fs::remove_all(dir);
  // GameScene::Build takes a whole assets folder, so everything is copied and only one file in the
  // copy is changed.
  fs::copy(TUMBLEMATES_ASSETS_DIR, dir, fs::copy_options::recursive);
  json j = Read(dir / "courses" / "course1.json");
  // The first stage still asks for location 1, and after this change no course in the folder has
  // that id.
  j["id"] = 7;
  // Opening the stream empties the old copy, and the temporary closes at the end of the statement,
  // so Build reads the complete new text.
  std::ofstream(dir / "courses" / "course1.json") << j.dump();
  platform::Engine engine;
  try {
    game::GameScene::Build(engine.scene(), dir);
    ADD_FAILURE() << "a course with id 7 was raced as course 1";
  } catch (const game::ContentError& e) {
    // The message names stages.json and not the edited course, because the lookup starts from the
    // stage that cannot find its course.
    EXPECT_NE(
        std::string(e.what()).find("stages.json: stage 0 'ROUND 1 - TUMBLE RUN': 'locationId' 1 matches no course"),
        std::string::npos)
        << e.what();
  }
  fs::remove_all(dir);
}

}  // namespace

// The game's scene checks its courses after building the rest (their navigation builds on
// worker threads meanwhile): a course that cannot end still stops the build with its message.
TEST(CourseBuilder, TheGameSceneStillRefusesACourseThatCannotEnd) {
  // This test stands outside the unnamed namespace but in the same source file, so OwnTempDir,
  // Read and fs are still visible here.
  const fs::path dir = OwnTempDir("tm_assets_unreachable");
  fs::remove_all(dir);
  fs::copy(TUMBLEMATES_ASSETS_DIR, dir, fs::copy_options::recursive);
  json j = Read(dir / "courses" / "course3.json");
  // Every finish is moved, so that none is left within reach to make the course valid.
  for (auto& t : j["triggers"])
    if (t["kind"] == "finish") t["center"] = {0, 3.5, 900};
  std::ofstream(dir / "courses" / "course3.json") << j.dump();
  platform::Engine engine;
  engine.Service<platform::PhysicsWorld>();
  try {
    game::GameScene::Build(engine.scene(), dir);
    ADD_FAILURE() << "a course whose finish no bot can reach was accepted";
  } catch (const game::ContentError& e) {
    // Unlike the Parse tests this one expects the real file name, which shows that the message
    // still belongs to the right course when several are built together.
    EXPECT_NE(std::string(e.what()).find("course3.json: spawn group '0': the navigation surface does not lead"),
              std::string::npos)
        << e.what();
  }
  // A ContentError is caught above, so this clean-up runs after an expected refusal as well as
  // after an unexpected success.
  fs::remove_all(dir);
}
