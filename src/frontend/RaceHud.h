#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace platform

namespace game {

class BumpScript;
class GameManager;
class RectTransformLerp;

/// What the player needs to know while racing, along the top of the screen (above the
/// stick's part of it): how many have qualified of the stage's places, with a bump for each
/// new one and a warning colour when few places are left; the player's place among those
/// still racing; a thin course bar with the player's dot and the leaders'. Before GO a rule
/// card names the round and its rule.
class RaceHud : public platform::Component {
 public:
  platform::Ref<RectTransformLerp> panel;
  platform::Ref<platform::Text> qualifiedText;
  platform::Ref<BumpScript> qualifiedBump;
  platform::Ref<platform::Text> placeText;
  platform::Ref<platform::RectTransform> progressTrack;
  platform::Ref<platform::RectTransform> playerDot;
  std::vector<platform::Ref<platform::RectTransform>> leaderDots;
  platform::Ref<RectTransformLerp> ruleCard;
  platform::Ref<platform::Text> ruleText;
  platform::Vec4 countColour{1.0f};
  platform::Vec4 warningColour{1.0f, 0.45f, 0.4f, 1.0f};
  /// The count warns once this many places or fewer are left.
  int warnWhenPlacesLeft = 2;

  void Listen(GameManager& gm);
  void Update() override;

  /// "QUALIFIED 5 / 12".
  static std::string QualifiedLine(int finished, int places);
  /// "ROUND 2 — DOOR DASH · first 8 qualify" ("first across wins" for a final of one place);
  /// a name that starts with its round keeps it as it is.
  static std::string RuleLine(int round, const std::string& name, int places, bool lastStage);
  /// "1st", "2nd", "3rd", "4th", … "11th", "12th", "13th", "21st".
  static std::string Ordinal(int place);

  /// Finishers counted so far this stage (what the count shows).
  int shownFinished() const { return m_Finished; }

 private:
  void StageBegins(GameManager& gm);
  void Refresh(GameManager& gm);
  /// Share of the way from the start line to the finish, 0–1.
  float Progress(const platform::Vec3& at) const;

  bool m_Racing = false;
  int m_Finished = -1;
  int m_TextsGeneration = -1;
  platform::Vec3 m_Start{0.0f};
  platform::Ref<platform::Transform> m_Finish;
};

}  // namespace game
