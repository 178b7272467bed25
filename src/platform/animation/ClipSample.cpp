/*
 * Blends two sets of resolved clip values and writes the result onto the scene objects. BlendWith
 * folds the other sample into this one in place, pairing entries by target and, for floats and
 * texts, also by property. Write then sends the outcome out, transforms first, then floats, then
 * texts.
 */
#include "platform/animation/ClipSample.h"

#include "platform/animation/AnimationTrack.h"
#include "platform/core/GameObject.h"

namespace platform {

void ClipSample::Clear() {
  transforms.clear();
  floats.clear();
  texts.clear();
}

void ClipSample::BlendWith(const ClipSample& other, float w) {
  for (const TransformValue& o : other.transforms) {
    TransformValue* mine = nullptr;
    for (TransformValue& t : transforms)
      if (t.target == o.target) mine = &t;
    if (!mine) {
      transforms.push_back(o);
      continue;
    }
    // A channel this side lacks is taken at full value whatever w is, because there is nothing to
    // mix it with.
    if (o.hasPosition) {
      mine->position = mine->hasPosition ? glm::mix(mine->position, o.position, w) : o.position;
      mine->hasPosition = true;
    }
    if (o.hasRotation) {
      mine->rotation = mine->hasRotation ? glm::normalize(glm::slerp(mine->rotation, o.rotation, w)) : o.rotation;
      mine->hasRotation = true;
    }
    if (o.hasScale) {
      mine->scale = mine->hasScale ? glm::mix(mine->scale, o.scale, w) : o.scale;
      mine->hasScale = true;
    }
  }
  for (const FloatValue& o : other.floats) {
    FloatValue* mine = nullptr;
    for (FloatValue& f : floats)
      if (f.target == o.target && f.track->property == o.track->property) mine = &f;
    if (!mine) {
      floats.push_back(o);
    } else {
      // A value of 2 blended towards 6 with w = 0.25 gives 3.
      mine->value += (o.value - mine->value) * w;
    }
  }
  // Text can't be mixed, so the winner replaces the whole entry, and Write then calls the setter
  // of the winner's track.
  for (const TextValue& o : other.texts) {
    TextValue* mine = nullptr;
    for (TextValue& t : texts)
      if (t.target == o.target && t.track->property == o.track->property) mine = &t;
    if (!mine) {
      texts.push_back(o);
    } else if (w >= 0.5f) {
      *mine = o;
    }
  }
}

void ClipSample::Write() const {
  for (const TransformValue& t : transforms) {
    if (t.hasPosition && t.hasRotation) {
      t.target->SetLocalPositionAndRotation(t.position, t.rotation);
    } else if (t.hasPosition) {
      t.target->SetLocalPosition(t.position);
    } else if (t.hasRotation) {
      t.target->SetLocalRotation(t.rotation);
    }
    if (t.hasScale) t.target->SetLocalScale(t.scale);
  }
  for (const FloatValue& f : floats)
    if (f.track->setter) f.track->setter(*f.target, f.value);
  for (const TextValue& t : texts)
    if (t.track->setter) t.track->setter(*t.target, *t.text);
}

}  // namespace platform
