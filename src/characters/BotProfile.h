#pragma once

namespace game {

/// How one bot races, drawn once when the roster is made so that a competitor keeps its
/// character from stage to stage: some are sharp, some clumsy. Nothing of it shows in the
/// nickname or the skin, which are drawn on their own.
struct BotProfile {
  /// Forward input at full run (the share of the bot speed it reaches running ahead).
  float m_TopSpeed = 0.7f;
  /// Seconds between reaching a control point and heading for the next one.
  float m_ReactionSeconds = 0.0f;
  /// Longest delay of a jump after entering a jump zone, seconds.
  float m_JumpTimingError = 0.0f;
  /// Chance, at each control point choice, to take any next point, a closed one included.
  float m_RiskyLineChance = 0.0f;
  /// Chance per second of racing to trip over its own feet.
  float m_StumbleChance = 0.0f;

  /// The narrowest and the widest a profile may be; Draw stays within them.
  static const BotProfile kLowest;
  static const BotProfile kHighest;

  /// A profile drawn from the seeded random source: one overall sharpness for the bot, each
  /// trait spread a little around it.
  static BotProfile Draw();
  bool WithinBounds() const;
};

}  // namespace game
