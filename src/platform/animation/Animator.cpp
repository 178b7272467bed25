/*
 * Runs a state machine over clips. Each Evaluate advances the current state and, during a fade,
 * the incoming one, then looks for a transition if no fade is running, and finally samples and
 * writes the result. Parameter values sit in an array parallel to the controller's parameter list,
 * and transitions test them. Event handlers may switch state or controller in the middle of a
 * step; both raise a generation counter, and the step compares it to abandon work that belongs to
 * the old state.
 */
#include "platform/animation/Animator.h"

#include <cmath>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace platform {

namespace {
// CurrentStateName returns a reference, so the name for "no state" needs static storage.
const std::string kNoState;

// Bools are stored as 0 or 1, so one integer test serves both parameter types.
bool Holds(const AnimatorCondition& c, int value) {
  switch (c.mode) {
    case AnimatorConditionMode::If:
      return value != 0;
    case AnimatorConditionMode::IfNot:
      return value == 0;
    case AnimatorConditionMode::Equals:
      return value == c.threshold;
    case AnimatorConditionMode::NotEquals:
      return value != c.threshold;
    case AnimatorConditionMode::Greater:
      return value > c.threshold;
    case AnimatorConditionMode::Less:
      return value < c.threshold;
  }
  return false;
}

HumanoidPose BlendPoses(const HumanoidPose& a, const HumanoidPose& b, float w) {
  HumanoidPose out;
  for (size_t i = 0; i < out.localRotation.size(); ++i)
    out.localRotation[i] = glm::normalize(glm::slerp(a.localRotation[i], b.localRotation[i], w));
  out.hipsLocalPosition = glm::mix(a.hipsLocalPosition, b.hipsLocalPosition, w);
  return out;
}
}  // namespace

// The value array is rebuilt in the order of the parameters, discarding earlier settings. State -1
// makes the next Evaluate enter the default state, and the new generation stops a step that is
// under way.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  m_Controller = std::move(controller);
  m_Values.clear();
  m_State = m_Next = -1;
  m_AnimatesBones = false;
  ++m_Generation;
  if (!m_Controller) return;
  for (const AnimatorParameter& p : m_Controller->parameters()) m_Values.push_back(p.defaultValue);
  for (const AnimatorState& s : m_Controller->states())
    if (s.clip && s.clip->HasHumanoidTracks()) m_AnimatesBones = true;
}

// Gives the index into the value array, or -1 when the name is missing or of the other type. A
// name is logged once per animator for either reason, and changing the controller does not reset
// that.
int Animator::ParameterFor(const std::string& name, bool wantBool) const {
  const int index = m_Controller ? m_Controller->ParameterIndex(name) : -1;
  if (index < 0) {
    if (m_Warned.insert(name).second)
      Log::Warning("animator on '" + gameObject().name + "' has no parameter '" + name + "'");
    return -1;
  }
  const bool isBool = m_Controller->parameters()[static_cast<size_t>(index)].type == AnimatorParameterType::Bool;
  if (isBool != wantBool) {
    if (m_Warned.insert(name).second)
      Log::Warning("animator parameter '" + name + "' is not " + (wantBool ? "a bool" : "an integer"));
    return -1;
  }
  return index;
}

void Animator::SetBool(const std::string& name, bool value) {
  const int i = ParameterFor(name, true);
  if (i >= 0) m_Values[static_cast<size_t>(i)] = value ? 1 : 0;
}

bool Animator::GetBool(const std::string& name) const {
  const int i = ParameterFor(name, true);
  return i >= 0 && m_Values[static_cast<size_t>(i)] != 0;
}

void Animator::SetInteger(const std::string& name, int value) {
  const int i = ParameterFor(name, false);
  if (i >= 0) m_Values[static_cast<size_t>(i)] = value;
}

int Animator::GetInteger(const std::string& name) const {
  const int i = ParameterFor(name, false);
  return i >= 0 ? m_Values[static_cast<size_t>(i)] : 0;
}

bool Animator::HasParameter(const std::string& name) const {
  return m_Controller && m_Controller->ParameterIndex(name) >= 0;
}

// Cuts to the state without a fade. Naming the current state restarts it, and an unknown name
// changes nothing.
void Animator::Play(const std::string& stateName) {
  if (!m_Controller) return;
  const int s = m_Controller->StateIndex(stateName);
  if (s < 0) return;
  EnterState(s);
}

const std::string& Animator::CurrentStateName() const {
  if (!m_Controller || m_State < 0) return kNoState;
  return m_Controller->states()[static_cast<size_t>(m_State)].name;
}

float Animator::CurrentNormalizedTime() const {
  if (!m_Controller || m_State < 0) return 0.0f;
  const auto& clip = m_Controller->states()[static_cast<size_t>(m_State)].clip;
  // A state without a clip counts as played through once.
  return clip ? m_Cursor.NormalizedTime(*clip) : 1.0f;
}

void Animator::Rebind() {
  const HumanoidBones bones = FindHumanoidBones(transform());
  for (size_t i = 0; i < bones.size(); ++i) m_Bones[i] = bones[i];
  m_HasBones = bones[static_cast<size_t>(HumanoidBone::Hips)] != nullptr;
}

void Animator::Awake() { Rebind(); }

// Also drops a running fade. Raising the generation tells an Evaluate that is waiting on an event
// handler that its state is gone.
void Animator::EnterState(int state) {
  m_State = state;
  m_Next = -1;
  m_Cursor.Reset();
  ++m_Generation;
}

bool Animator::Check(const AnimatorTransition& t, float normalizedTime, float previousTime, bool looping) const {
  // A transition whose target is not a valid state index is never taken.
  if (t.to < 0 || t.to >= static_cast<int>(m_Controller->states().size())) return false;
  if (t.from == AnimatorTransition::kAnyState && t.to == m_State && !t.canTransitionToSelf) return false;
  if (t.hasExitTime) {
    // Below 1 on a looping clip: that point of every loop, also when a step jumped past it.
    bool reached = normalizedTime >= t.exitTime;
    // With exit time 0.9, a step from 1.85 to 2.05 ends at fraction 0.05, below 0.9. The floors of
    // 1.15 and 0.95 are 1 and 0, which shows that the point was passed.
    if (reached && looping && t.exitTime < 1.0f)
      reached = normalizedTime - std::floor(normalizedTime) >= t.exitTime ||
                std::floor(normalizedTime - t.exitTime) > std::floor(previousTime - t.exitTime);
    if (!reached) return false;
  }
  // All conditions must hold, and one naming an unknown parameter fails. With no conditions, the
  // exit time alone decides.
  for (const AnimatorCondition& c : t.conditions) {
    const int i = m_Controller->ParameterIndex(c.parameter);
    if (i < 0 || !Holds(c, m_Values[static_cast<size_t>(i)])) return false;
  }
  return true;
}

// Needs a valid current state. Transitions from any state are tried before the state's own, and
// within each group the first match in list order wins.
const AnimatorTransition* Animator::ChooseTransition() const {
  const auto& clip = m_Controller->states()[static_cast<size_t>(m_State)].clip;
  const float n = clip ? m_Cursor.NormalizedTime(*clip) : 1.0f;
  const float prev = clip ? m_Cursor.PreviousNormalizedTime(*clip) : 1.0f;
  const bool looping = clip && clip->loop();
  for (const AnimatorTransition& t : m_Controller->transitions())
    if (t.from == AnimatorTransition::kAnyState && Check(t, n, prev, looping)) return &t;
  for (const AnimatorTransition& t : m_Controller->transitions())
    if (t.from == m_State && Check(t, n, prev, looping)) return &t;
  return nullptr;
}

// Returns false once an event handler has changed the state or controller, so the caller stops
// using what it read before. A state without a clip has nothing to advance and returns true.
bool Animator::AdvanceState(int state, ClipCursor& cursor, float dt, unsigned generation) {
  const AnimatorState& s = m_Controller->states()[static_cast<size_t>(state)];
  if (!s.clip) return true;
  const std::shared_ptr<const AnimationClip> clip = s.clip;
  cursor.Advance(*clip, dt * s.speed, [&](const AnimationEvent& e) {
    FireEvent(e);
    return m_Generation == generation;
  });
  return m_Generation == generation;
}

void Animator::Evaluate(float dt) {
  if (!m_Controller || m_Controller->states().empty()) return;
  // Keep the controller alive even if an event replaces it.
  const std::shared_ptr<const AnimatorController> controller = m_Controller;
  if (m_State < 0 || m_State >= static_cast<int>(controller->states().size())) {
    const int d = controller->defaultState();
    EnterState(d >= 0 && d < static_cast<int>(controller->states().size()) ? d : 0);
  }
  const float step = dt * m_Speed;
  // Read after the default state is entered, since EnterState raises the counter itself.
  const unsigned generation = m_Generation;

  // The order matters: if an event of the current state changes the state, the incoming one is not
  // advanced and the fade does not progress.
  if (AdvanceState(m_State, m_Cursor, step, generation) && m_Next >= 0 &&
      AdvanceState(m_Next, m_NextCursor, step, generation)) {
    m_FadeElapsed += step;
    if (m_FadeElapsed >= m_FadeDuration) {
      m_State = m_Next;
      m_Next = -1;
      // The incoming clip carries on from the time it reached during the fade. The generation
      // stays the same, so a new transition may be chosen in this very step.
      m_Cursor = m_NextCursor;
    }
  }
  // A running fade is not interrupted by another transition, and a state that an event has just
  // entered is left alone until the next step.
  if (m_Generation == generation && m_Next < 0) {
    if (const AnimatorTransition* t = ChooseTransition()) {
      if (t->duration > 0.0f) {
        m_Next = t->to;
        m_NextCursor.Reset();
        // The fade starts at weight 0: with a duration of 0.25 and steps of 0.1, the following
        // weights are 0.4 and 0.8, and the third step completes it.
        m_FadeElapsed = 0.0f;
        m_FadeDuration = t->duration;
      } else {
        EnterState(t->to);
      }
    }
  }
  SampleAndWrite();
}

void Animator::SampleAndWrite() {
  if (!m_Controller || m_State < 0) return;  // an event removed the controller
  // The skeleton may be built after the animator, or rebuilt by a skin change.
  if (m_AnimatesBones && (!m_HasBones || !m_Bones[0])) Rebind();
  const auto& states = m_Controller->states();
  const AnimatorState& cur = states[static_cast<size_t>(m_State)];
  const AnimatorState* next = m_Next >= 0 ? &states[static_cast<size_t>(m_Next)] : nullptr;
  const float w = next && m_FadeDuration > 0.0f ? std::min(m_FadeElapsed / m_FadeDuration, 1.0f) : 0.0f;

  const bool humanoid = IsHumanoid();
  if (humanoid) {
    HumanoidPose a;
    // Both poses start from the default pose, so a bone that a clip does not animate takes its
    // default rotation, not that of the other clip.
    if (cur.clip) cur.clip->SampleHumanoid(m_Cursor.ClipTime(*cur.clip), a);
    if (next) {
      HumanoidPose b;
      if (next->clip) next->clip->SampleHumanoid(m_NextCursor.ClipTime(*next->clip), b);
      m_Pose = BlendPoses(a, b, w);
    } else {
      m_Pose = a;
    }
    // With bone writing off, the pose is still kept in `m_Pose` but the skeleton is not touched.
    if (m_WriteBones) {
      HumanoidBones bones{};
      for (size_t i = 0; i < bones.size(); ++i) bones[i] = m_Bones[i].Get();
      ApplyPose(m_Pose, bones);
    }
  }

  m_Sample.Clear();
  // Bone tracks are skipped for a humanoid, as the pose above already covers them.
  if (cur.clip) cur.clip->Sample(transform(), m_Cursor.ClipTime(*cur.clip), humanoid, m_Sample);
  if (next && next->clip) {
    m_NextSample.Clear();
    next->clip->Sample(transform(), m_NextCursor.ClipTime(*next->clip), humanoid, m_NextSample);
    // Blending happens between the two samples, so the objects are written once. An incoming state
    // without a clip leaves the current sample unblended.
    m_Sample.BlendWith(m_NextSample, w);
  }
  m_Sample.Write();
}

}  // namespace platform
