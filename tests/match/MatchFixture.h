/*
 * Gives match tests a complete but light stage in two calls. BuildScene creates and wires the
 * objects and runs one frame. StartStage then makes the roster, spawns the characters and starts
 * the race. The pointers kept here are raw and belong to the scene, so they hold until it is
 * cleared, and they are null before BuildScene.
 */
#pragma once
// A small match scene: the director with light character templates, a course of spawn
// groups and control points, the UI labels the director shows, and a nickname pool.
#include <string>
#include <vector>

#include "characters/AICharacterInput.h"
#include "characters/Bot.h"
#include "characters/BotControlPoint.h"
#include "characters/CharacterMobileJoystickInput.h"
#include "characters/Player.h"
#include "characters/RespawnPoint.h"
#include "courses/Location.h"
#include "frontend/RectTransformLerp.h"
#include "frontend/UIManager.h"
#include "match/BotNicknames.h"
#include "match/Countries.h"
#include "match/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

namespace tmtest {

/// Names the template a character was built from.
class TemplateName : public platform::Component {
 public:
  std::string name;
};

class MatchFixture : public EngineFixture {
 protected:
  game::GameManager* gm = nullptr;
  game::UIManager* ui = nullptr;
  game::Location* location = nullptr;
  std::vector<game::BotControlPoint*> groupPoints;  // the first control point of each spawn group
  // Counted up by the listeners that Label attaches, so a test can tell how often a label began to
  // show.
  int qualifiedShows = 0, notQualifiedShows = 0, tutorialShows = 0;
  platform::Text* coinsLabel = nullptr;

  // Returns a recipe, not a character: the function runs on the root object of the character being
  // built. It captures the name and the flag by value because it is called long after this
  // function has returned.
  static platform::Template Character(const std::string& name, bool human) {
    return {name, [name, human](platform::GameObject& root) {
              root.AddComponent<TemplateName>()->name = name;
              auto* p = root.AddComponent<game::Player>();
              // There is no separate model, so the root also serves as the skin.
              p->skinRoot = &root.transform();
              if (human) {
                p->isPlayer = true;
                p->characterMobileJoystickInput = root.AddComponent<game::CharacterMobileJoystickInput>();
                // The human is complete at this point. What follows is the bot's brain and input.
                return;
              }
              p->isBot = true;
              auto* bot = root.AddComponent<game::Bot>();
              auto* input = root.AddComponent<game::AICharacterInput>();
              // Bot, input and player refer to one another, and tests go both ways, from a bot to
              // its player and from a player to its bot.
              input->bot = bot;
              bot->playerComponent = p;
              bot->characterInput = input;
              bot->characterTransform = &root.transform();
              p->bot = bot;
            }};
  }

  // The label starts hidden, and its listener writes through `shows`, so that counter must live as
  // long as the label. The fixture's own members do.
  game::RectTransformLerp* Label(const std::string& name, int* shows) {
    auto* r = platform::CreateUIObject(scene(), name, nullptr);
    auto* lerp = r->gameObject().AddComponent<game::RectTransformLerp>();
    lerp->rectTransform = r;
    lerp->showPos = platform::CreateUIObject(scene(), name + "Show", nullptr);
    lerp->hidePos = platform::CreateUIObject(scene(), name + "Hide", nullptr);
    lerp->hide = true;
    lerp->onShowLerpStarted.AddListener([shows] { ++*shows; });
    return lerp;
  }

  /// Spawn points on a line along +X at z = 0, `perGroup` in each of `groups` groups.
  void BuildScene(int groups = 2, int perGroup = 8, int leftPlayers = 8, int spawnLimit = 8) {
    scene().Build([&] {
      platform::GameObject* directors = scene().CreateObject("Directors");
      gm = directors->AddComponent<game::GameManager>();
      ui = directors->AddComponent<game::UIManager>();
      auto* names = directors->AddComponent<game::BotNicknames>();
      // 40 different names are more than the 15 bots of a full roster need, so nicknames can stay
      // unique. The line break goes before each name but the first, which leaves no empty last
      // entry.
      for (int i = 0; i < 40; ++i) {
        if (i) names->nicknamesAsset += '\n';
        names->nicknamesAsset += "Bot" + std::to_string(i);
      }
      names->ParseNicknames();
      auto* countries = directors->AddComponent<game::Countries>();
      countries->m_CountriesWeights = {1, 1, 1};

      platform::GameObject* course = scene().CreateObject("Course");
      location = course->AddComponent<game::Location>();
      location->m_LocationId = 1;
      location->m_RootGameObject = course;
      for (int g = 0; g < groups; ++g) {
        platform::GameObject* cp = scene().CreateObject("CP" + std::to_string(g), &course->transform());
        auto* point = cp->AddComponent<game::BotControlPoint>();
        point->pointA = &scene().CreateObject("A", &cp->transform())->transform();
        point->pointB = &scene().CreateObject("B", &cp->transform())->transform();
        point->pointA->SetPosition(platform::Vec3(g * 10.0f, 0, 20));
        point->pointB->SetPosition(platform::Vec3(g * 10.0f + 1, 0, 20));
        groupPoints.push_back(point);
        // One entry per group, in group order, so the bots of a group share their first target.
        location->m_BotInitialControlPoints.push_back({{point}});
        platform::GameObject* group = scene().CreateObject(std::to_string(g), &course->transform());
        for (int i = 0; i < perGroup; ++i) {
          platform::GameObject* s = scene().CreateObject("Spawn", &group->transform());
          // Points are 2 units apart and the numbering runs on across groups: slot 3 of group 1 is
          // (8 + 3) * 2 = 22. The default 16 points span x 0 to 30.
          s->transform().SetPosition(platform::Vec3((g * perGroup + i) * 2.0f, 0, 0));
          location->m_SpawnPoints.emplace_back(&s->transform());
        }
      }
      platform::GameObject* rp = scene().CreateObject("Respawn", &course->transform());
      // Lies off the spawn line, so a respawned character can be told from a freshly spawned one
      // by its position.
      rp->transform().SetPosition(platform::Vec3(0, 0, 5));
      auto* respawn = rp->AddComponent<game::RespawnPoint>();
      // Uses the first group's point, so at least one group must be built.
      respawn->m_BotControlPoints = {groupPoints[0]};
      location->m_ReSpawnPoints.emplace_back(respawn);

      gm->m_Locations = {location};
      gm->m_CurrentLocation = location;
      gm->m_PlayerPrefab = Character("human", true);
      gm->botPrefab = Character("ragdoll", false);
      gm->m_BotWithoutRagdoll = Character("plain", false);
      // The parameters shape the first stage: leftPlayers is how many qualify, and spawnLimit is
      // how many leading positions get the ragdoll template. The second stage always leaves one.
      gm->m_GameStages = {{"S1", leftPlayers, false, spawnLimit, 1, 50, 10, 0, 1},
                          {"S2", 1, true, spawnLimit, 1, 100, 20, 3, 0}};
      ui->m_QualifiedLabelRect = Label("Qualified", &qualifiedShows);
      ui->m_NotQualifiedLabelRect = Label("NotQualified", &notQualifiedShows);
      ui->tutorialPanel = Label("Tutorial", &tutorialShows);
      coinsLabel = platform::CreateUIObject(scene(), "Coins", nullptr)->gameObject().AddComponent<platform::Text>();
      ui->coinsTxt = coinsLabel;
      ui->Listen(*gm);
    });
    // Runs the first frame, so the stored coins and trophies have been read and the labels filled
    // when a test goes on.
    Step();
  }

  /// Roster built with the human at `place`, characters spawned.
  void StartStage(int place) {
    // The place has to be set before the roster is made, as it decides which entry is the human
    // and later which spawn point it gets. The characters are then spawned from that roster.
    gm->m_PlayerPlaceInList = place;
    gm->CreatePlayersInfo();
    gm->SpawnPlayerAndBots();
    gm->StartGame();
  }

  // Searches the bots alone, so the human's id 1 gives null. Entries whose bot has been destroyed
  // are skipped. After a respawn the same id gives a different character.
  game::Player* BotById(int id) {
    for (auto& b : gm->bots)
      if (b && b->playerComponent->m_CurrentPlayerInfo.m_Id == id) return b->playerComponent.Get();
    return nullptr;
  }
  // Keeps the order of the list, so a comparison also checks the finishing or knockout order.
  static std::vector<int> Ids(const std::vector<game::PlayerInfo>& list) {
    std::vector<int> ids;
    for (const auto& p : list) ids.push_back(p.m_Id);
    return ids;
  }
};

}  // namespace tmtest
