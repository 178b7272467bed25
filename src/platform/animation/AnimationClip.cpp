/*
 * Builds clips from transform, float, text and event tracks and turns a clip time into values.
 * Sample resolves each track's path below a root and collects the results, and nothing reaches the
 * objects until the collected sample is written. Humanoid bone tracks can instead go through
 * SampleHumanoid into a pose, which lets a caller blend skeletons apart from the other tracks.
 * Text keys and events are kept in time order as they are added, and the lookups and the length
 * computation depend on that order.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/ClipSample.h"
#include "platform/core/GameObject.h"

namespace platform {

namespace {

// Only the last path segment is compared, so "Hips/Spine" gives the index of the bone named
// "Spine" whatever precedes it. A name that matches no bone gives -1, which marks an ordinary
// transform track.
int BoneOfPath(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
  for (int i = 0; i < kHumanoidBoneCount; ++i)
    if (last == HumanoidBoneName(static_cast<HumanoidBone>(i))) return i;
  return -1;
}

Transform* Resolve(Transform& root, const std::string& path) { return path.empty() ? &root : root.Find(path); }

// Channels without a curve keep the current value.
Vec3 EvaluateOver(const Vec3Curves& c, float t, Vec3 current) {
  if (!c.x.empty()) current.x = c.x.Evaluate(t);
  if (!c.y.empty()) current.y = c.y.Evaluate(t);
  if (!c.z.empty()) current.z = c.z.Evaluate(t);
  return current;
}

// Stops at the first key later than `t`, which is correct only for sorted keys. With keys at 1 and
// 3 seconds, 2 gives the first text and 3 the second; before 1 the result is null. The pointer
// refers into the track and is not a copy.
const std::string* TextAt(const TextTrack& track, float t) {
  const std::string* text = nullptr;
  for (const TextKey& k : track.keys) {
    if (k.time > t) break;
    text = &k.text;
  }
  return text;
}

}  // namespace

std::string HumanoidBonePath(HumanoidBone bone) {
  std::string path = HumanoidBoneName(bone);
  // Climbs from the bone to the root, putting each parent's name in front; a negative parent index
  // ends the walk.
  for (int p = HumanoidBoneParent(bone); p >= 0; p = HumanoidBoneParent(static_cast<HumanoidBone>(p)))
    path = std::string(HumanoidBoneName(static_cast<HumanoidBone>(p))) + "/" + path;
  return path;
}

// The returned reference points into a vector, so finish with it before creating a track for
// another path, which may move the elements.
TransformTrack& AnimationClip::Track(const std::string& path) {
  for (TransformTrack& t : m_TransformTracks)
    if (t.path == path) return t;
  TransformTrack& t = m_TransformTracks.emplace_back();
  t.path = path;
  t.humanoidBone = BoneOfPath(path);
  return t;
}

FloatTrack& AnimationClip::AddFloatTrack(const std::string& path, const std::string& property, AnimationCurve curve,
                                         std::function<void(GameObject&, float)> setter) {
  return m_FloatTracks.emplace_back(FloatTrack{path, property, std::move(curve), std::move(setter)});
}

TextTrack& AnimationClip::AddTextTrack(const std::string& path, const std::string& property, std::vector<TextKey> keys,
                                       std::function<void(GameObject&, const std::string&)> setter) {
  // Stable, so of several keys at the same time the one given last stays last and is the text
  // shown.
  std::stable_sort(keys.begin(), keys.end(), [](const TextKey& a, const TextKey& b) { return a.time < b.time; });
  return m_TextTracks.emplace_back(TextTrack{path, property, std::move(keys), std::move(setter)});
}

void AnimationClip::AddEvent(AnimationEvent event) {
  // Finds the first event that is strictly later, which places the new one behind those with an
  // equal time.
  auto it = std::upper_bound(m_Events.begin(), m_Events.end(), event.time,
                             [](float t, const AnimationEvent& e) { return t < e.time; });
  m_Events.insert(it, std::move(event));
}

void AnimationClip::AddEvent(float time, std::function<void(GameObject& root)> callback) {
  AnimationEvent e;
  e.time = time;
  e.callback = std::move(callback);
  AddEvent(std::move(e));
}

void AnimationClip::AddEvent(float time, const std::string& functionName, const std::string& stringParameter) {
  AnimationEvent e;
  e.time = time;
  e.functionName = functionName;
  e.stringParameter = stringParameter;
  AddEvent(std::move(e));
}

// A negative stored length means it was not set, so an explicit 0 is honoured. Otherwise the
// tracks and events are scanned on every call, and later additions count at once.
float AnimationClip::length() const {
  if (m_Length >= 0.0f) return m_Length;
  float end = 0.0f;
  for (const TransformTrack& t : m_TransformTracks)
    end = std::max({end, t.position.EndTime(), t.rotation.EndTime(), t.scale.EndTime()});
  for (const FloatTrack& t : m_FloatTracks) end = std::max(end, t.curve.EndTime());
  for (const TextTrack& t : m_TextTracks)
    if (!t.keys.empty()) end = std::max(end, t.keys.back().time);
  for (const AnimationEvent& e : m_Events) end = std::max(end, e.time);
  return end;
}

float AnimationClip::WrapTime(float time) const {
  const float len = length();
  // Written as a negation so that NaN ends up at 0 together with zero and negative times.
  if (!(time > 0.0f)) return 0.0f;
  if (!m_Loop) return std::min(time, len);
  // A remainder by zero would be NaN.
  if (len <= 0.0f) return 0.0f;
  // With a length of 2, time 5 wraps to 1 and time 4 to 0; without looping both would have been
  // clamped to 2.
  const float wrapped = std::fmod(time, len);
  return wrapped < 0.0f ? wrapped + len : wrapped;
}

void AnimationClip::Sample(Transform& root, float clipTime, bool skipHumanoidBones, ClipSample& out) const {
  for (const TransformTrack& track : m_TransformTracks) {
    if (skipHumanoidBones && track.humanoidBone >= 0) continue;
    Transform* target = Resolve(root, track.path);
    if (!target) continue;
    ClipSample::TransformValue v;
    v.target = target;
    if (!track.position.empty()) {
      v.hasPosition = true;
      // The target's present value fills the channels without a curve, so a track with only an x
      // curve leaves y and z as they are.
      v.position = EvaluateOver(track.position, clipTime, target->localPosition());
    }
    if (!track.rotation.empty()) {
      v.hasRotation = true;
      // Unlike position and scale, a rotation channel without a curve counts as 0 degrees rather
      // than keeping the present angle.
      v.rotation = Euler(EvaluateOver(track.rotation, clipTime, Vec3(0.0f)));
    }
    if (!track.scale.empty()) {
      v.hasScale = true;
      v.scale = EvaluateOver(track.scale, clipTime, target->localScale());
    }
    out.transforms.push_back(v);
  }
  for (const FloatTrack& track : m_FloatTracks) {
    Transform* target = Resolve(root, track.path);
    // The sample stores pointers to the track, and for text tracks to the key's string, so the
    // clip must outlive the sample and stay unchanged until it is written.
    if (target) out.floats.push_back({&target->gameObject(), &track, track.curve.Evaluate(clipTime)});
  }
  for (const TextTrack& track : m_TextTracks) {
    Transform* target = Resolve(root, track.path);
    const std::string* text = TextAt(track, clipTime);
    if (target && text) out.texts.push_back({&target->gameObject(), &track, text});
  }
}

bool AnimationClip::SampleHumanoid(float clipTime, HumanoidPose& pose) const {
  bool any = false;
  for (const TransformTrack& track : m_TransformTracks) {
    if (track.humanoidBone < 0) continue;
    any = true;
    const auto bone = static_cast<size_t>(track.humanoidBone);
    if (!track.rotation.empty()) pose.localRotation[bone] = Euler(EvaluateOver(track.rotation, clipTime, Vec3(0.0f)));
    // Bone 0 alone takes a position; for the other bones only rotation enters the pose, and bone
    // scale curves are not read here.
    if (bone == 0 && !track.position.empty())
      pose.hipsLocalPosition = EvaluateOver(track.position, clipTime, pose.hipsLocalPosition);
  }
  return any;
}

bool AnimationClip::HasHumanoidTracks() const {
  for (const TransformTrack& track : m_TransformTracks)
    if (track.humanoidBone >= 0) return true;
  return false;
}

// All tracks are sampled before the first write, so no track reads a value that another has just
// changed. Bone tracks are included as plain transforms.
void AnimationClip::Apply(GameObject& root, float clipTime) const {
  ClipSample sample;
  Sample(root.transform(), clipTime, false, sample);
  sample.Write();
}

}  // namespace platform
