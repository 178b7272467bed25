#pragma once
#include <vector>

#include "characters/PlayerInfo.h"
#include "match/GameStage.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Template.h"

namespace platform {
class Camera;
class FollowCamera;
class Transform;
}  // namespace platform

namespace game {

class BeginGameCountDown;
class Bot;
class Joystick;
class Location;
class Player;
class RespawnPoint;

/// The match director: the stage table, the roster, spawning and removal, finish and
/// knockout, rewards and the start countdown. It calls nothing above it: the screens, the
/// sound, the skins, the tags and the podium follow it through the events below.
class GameManager : public platform::Component {
 public:
  using GameStage = game::GameStage;

  // Set in Awake and cleared in OnDestroy, so it can be null; the trigger receivers test it before
  // each call.
  static inline GameManager* Instance = nullptr;

  std::vector<platform::Ref<Location>> m_Locations;
  platform::Ref<Location> m_CurrentLocation;
  platform::Ref<platform::Camera> mainCamera;
  platform::Ref<platform::FollowCamera> m_CameraController;
  platform::Ref<Player> player;
  int m_PlayerPlaceInList = 0;
  platform::Template m_PlayerPrefab;
  float m_DefaultPlayerSpeed = 6.0f;
  float m_DefaultBotSpeed = 5.6f;
  float m_DefaultNoRagdollBotSpeed = 5.3f;
  platform::Template botPrefab;
  platform::Template m_BotPrefab_OriginalScale;
  platform::Template m_BotWithoutRagdoll;
  std::vector<platform::Ref<Bot>> bots;
  std::vector<GameStage> m_GameStages;
  int m_CurrentGameStageIdx = 0;
  int m_InitialPlayersCount = 16;
  std::vector<PlayerInfo> m_AllPlayersInfos;
  std::vector<PlayerInfo> m_QualifiedPlayersInfos;
  std::vector<PlayerInfo> m_CurrentStagePlayersInfos;
  std::vector<PlayerInfo> m_FinishedPlayers;
  std::vector<PlayerInfo> m_KnockoutPlayers;
  bool m_IsGameStarted = false;
  bool m_IsPlayerFinished = false;
  /// From a stage's countdown to its finalisation: the stretch in which a pause can help.
  bool m_IsStageRunning = false;
  /// Held by the player: simulated time (the race, the countdown) and the music stand still.
  bool m_IsPaused = false;
  /// The player left the match from a race: it ended as an elimination.
  bool m_HasLeft = false;
  platform::Ref<platform::Camera> m_PodiumCamera;
  /// The on-screen stick the human's character is steered with.
  platform::Ref<Joystick> m_Joystick;
  platform::Ref<BeginGameCountDown> beginGameCountDown;
  int m_TotalGames = 0;
  int m_CurrentCoins = 0;
  int m_CurrentTrophys = 0;

  /// A new roster entry (`m_Id` 1 for the human) before it is stored: the skin is filled in
  /// by whoever dresses characters.
  platform::Event<PlayerInfo&> onPlayerInfoCreated;
  /// Every character put on the course, first spawn or respawn, to be dressed.
  platform::Event<Player&> onCharacterSpawned;
  /// A knocked-out character put back at a respawn point (after onCharacterSpawned).
  platform::Event<Player&> onCharacterRespawned;
  /// A competitor's crossing of the finish, once, and a knockout, before the character is
  /// replaced (sounds play where it happened).
  platform::Event<Player&> onCharacterFinished;
  platform::Event<Player&> onCharacterKnockedOut;
  /// Each competitor at a stage's start line, then the whole line once it stands (tags).
  platform::Event<Player&> onCompetitorSpawned;
  platform::Event<> onCompetitorsSpawned;
  /// The countdown has begun; true before the very first game (the tutorial).
  platform::Event<bool> onCountdownStarted;
  /// The race is on: characters run and the stick steers.
  platform::Event<> onRaceStarted;
  /// The race is decided for the human: qualified or not (`FinishGame`).
  platform::Event<bool> onRaceEnded;
  /// The finishing order is complete and the qualifiers chosen (podium, music, summaries).
  platform::Event<> onStageFinalized;
  /// The next stage begins, before its competitors are spawned.
  platform::Event<> onNextStageStarting;
  platform::Event<const PlayerInfo&> onPlayerKnockedOut;
  /// The new totals, and whether the change is a payout to show with the counters sliding in.
  platform::Event<int, bool> onCoinsChanged;
  platform::Event<int, bool> onTrophysChanged;
  /// The player's pause began (true) or ended.
  platform::Event<bool> onPauseChanged;
  /// The player gave up the match; the lose reward has been paid and reported.
  platform::Event<> onMatchLeft;
  /// Raised for a racer found outside the course's bounds, just before its knockout.
  platform::Event<const PlayerInfo&> onPlayerOutOfBounds;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void FixedUpdate() override;

  // Stages.
  const GameStage& CurrentGameStage() const { return m_GameStages.at(static_cast<size_t>(m_CurrentGameStageIdx)); }
  bool IsPlayerQualified() const;
  void QualifiedPlayerInfosToCurrentStage();
  void StartGame();
  void FinishGame();
  void FinalizeStage();
  void StartNextStage();

  // Roster.
  void CreatePlayersInfo();

  // Spawning, respawn and removal.
  void SpawnPlayerAndBots();
  void SpawnPlayer(platform::Transform& _spawnPoint);
  void SpawnPlayer(const platform::Vec3& position, const platform::Quat& rotation);
  /// Where a racer coming back at `point` stands: its spot, or the nearest free one beside it.
  platform::Vec3 FreeSpotAt(const platform::Transform& point);
  Bot* SpawnBot(const PlayerInfo& _playerInfo, RespawnPoint& _respawnPoint);
  void RespawnMainPlayerOnNearestRespawnPoint();
  void RespawnBot(Player* _bot);
  void DestroyPlayer();
  platform::Routine DelayedPlayerDestroy(platform::Ref<Player> _player, float _delay);
  void DestroyAllBots();

  // Finish and knockout.
  void PlayerFinished(Player* _player);
  void PlayerKnockout(Player* _player);
  void AddFinishedPlayer(Player* _player);
  void AddFinishedPlayer(const PlayerInfo& _playerInfo);
  void AddKnockoutPlayer(Player* _player);
  /// A racer flung off the world, whatever did it, is knocked out like one that fell.
  void KnockoutPlayersOutOfBounds();

  // Rewards and saved progress.
  void AddCoins(int _coins, bool _handleUi);
  void AddTrophys(int _trophys, bool _handleUi);

  // Pause and leaving.
  /// Whether a pause means anything now: the human's stage is counting down or racing and
  /// the human has not finished it (nothing runs against the player elsewhere).
  bool CanPause() const { return m_IsStageRunning && !m_IsPlayerFinished && !m_HasLeft; }
  /// Holds or releases simulated time; a pause asked for when it cannot help is ignored.
  void SetPaused(bool paused);
  /// Ends the match as an elimination: the stage's lose reward is paid as for a last place,
  /// the publisher is told the game finished incomplete. Acts once; false when it did not.
  bool LeaveMatch();

  // Start countdown.
  void BeginGameCountdown();
  void BeginGameCountdownFinished() { StartGame(); }

 private:
  Bot* CreateBot(const platform::Template& tpl, const platform::Vec3& position, const platform::Quat& rotation,
                 const PlayerInfo& info);
  void SetBotSpeed(Player& character);
};

}  // namespace game
