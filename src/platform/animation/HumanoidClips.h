#pragma once
#include <memory>

namespace platform {

class AnimationClip;
class AnimatorController;

/// The character clips for the shared 16-bone skeleton (Humanoid.h), keyframed in code, and
/// the animator controller every character uses.
///
/// Controller parameters: bool "IsGrounded" (default true: a character nobody moves stands),
/// bool "IsRunning", bool "Dance" with int "DanceIdx" (0–6), int "GetUp" (1 from the belly,
/// 2 from the back; set it back to 0 once the body has regained its balance — the get-up
/// state holds its last, standing pose until then).
class HumanoidClips {
 public:
  /// Dances there are (DanceIdx 0 to 6).
  static constexpr int kDanceCount = 7;

  /// The clips of the humanoid skeleton, by name.
  static std::shared_ptr<AnimationClip> Idle();
  static std::shared_ptr<AnimationClip> Run();
  static std::shared_ptr<AnimationClip> Jump();
  static std::shared_ptr<AnimationClip> Fall();
  static std::shared_ptr<AnimationClip> GetUpFromBelly();
  static std::shared_ptr<AnimationClip> GetUpFromBack();
  /// Dance `index` in [0, kDanceCount); other values give dance 0.
  static std::shared_ptr<AnimationClip> Dance(int index);

  /// States "Idle", "Run", "Jump", "Fall", "GetUpFromBelly", "GetUpFromBack", "Dance0"…"Dance6".
  /// One controller, made on first use, shared by every character (each animator keeps its
  /// own parameter values): sixteen runners read one set of curves, not sixteen copies.
  static std::shared_ptr<const AnimatorController> CharacterController();

 private:
  static std::shared_ptr<AnimatorController> MakeCharacterController();
};

}  // namespace platform
