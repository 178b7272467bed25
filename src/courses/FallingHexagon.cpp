/*
 * Lets a floor tile drop when a player enters its trigger and puts it back for the next stage.
 * OnTriggerEnter leads to Collide, which either starts the fall or, in m_Location004Mode, can
 * reveal the path ahead. StartFalling releases the body, Update times the fall and deactivates the
 * tile, and ResetPosition undoes all of it. While m_IsFall is set, touches are ignored and the
 * timer runs.
 */
#include "courses/FallingHexagon.h"

#include "characters/Player.h"
#include "courses/HexagonPaths.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

namespace game {

void FallingHexagon::CaptureOnce() {
  // Runs from Awake or from ResetPosition, whichever comes first, so a reset never writes back a
  // pose that was not captured.
  if (isAwake) return;
  m_OriginalPosition = transform().position();
  m_OriginalRotation = transform().rotation();
  m_Rigidbody = gameObject().GetComponent<platform::Rigidbody>();
  // Path resets colour tiles of either mode.
  m_MeshRenderer = gameObject().GetComponent<platform::MeshRenderer>();
  if (m_Location004Mode) {
    // Trigger boxes are passed over, since StartFalling turns off the box found here.
    for (platform::BoxCollider* box : gameObject().GetComponents<platform::BoxCollider>())
      if (!box->isTrigger()) m_BoxCollider = box;
    m_MeshCollider = gameObject().GetComponent<platform::MeshCollider>();
  }
  isAwake = true;
}

void FallingHexagon::OnTriggerEnter(platform::Collider& other) {
  if (m_IsFall) return;
  Player* player = other.transform().root()->gameObject().GetComponent<Player>();
  if (player) Collide(*player);
}

void FallingHexagon::Collide(Player& player) {
  if (!m_Location004Mode) {
    StartFalling();
    return;
  }
  if (!m_IsStaticHexagon) {
    HexagonPaths* paths = m_HexagonPath.Get();
    if (!paths || !paths->m_IsDownLevel || player.m_IsTouchedBelowLevelHexagon) {
      StartFalling();
      return;
    }
    // A competitor's first touch of the lower floor grows a path from here instead.
    player.m_IsTouchedBelowLevelHexagon = true;
    // Must come before the reveal below: it makes this tile static and sets the m_NextHexagon
    // links that the reveal follows.
    paths->InsertPath(this);
  }
  SetGreenMaterial();
  if (FallingHexagon* next = m_NextHexagon.Get()) {
    next->SetGreenMaterial();
    if (FallingHexagon* after = next->m_NextHexagon.Get()) {
      // The tile two steps ahead turns green 0.1 seconds later; the Ref lets the callback do
      // nothing if that tile is gone by then.
      platform::Ref<FallingHexagon> ref(after);
      after->Invoke(
          [ref] {
            if (FallingHexagon* h = ref.Get()) h->SetGreenMaterial();
          },
          0.1f);
    }
  }
}

void FallingHexagon::StartFalling() {
  if (m_IsFall) return;
  if (m_Location004Mode) {
    if (auto* box = m_BoxCollider.Get()) box->SetEnabled(false);
    if (auto* mesh = m_MeshCollider.Get()) mesh->SetEnabled(true);
  }
  m_IsFall = true;
  m_FallTimer = 0.0f;
  if (auto* body = m_Rigidbody.Get()) body->SetIsKinematic(false);
  onStartedFalling.Invoke();
}

void FallingHexagon::Update() {
  if (!m_IsFall) return;
  m_FallTimer += platform::Time::deltaTime();
  // With the default m_FallTime of 3, the first frame past 3 seconds hides the tile; m_IsFall
  // stays set until ResetPosition.
  if (m_FallTimer > m_FallTime) {
    m_FallTimer = 0.0f;
    gameObject().SetActive(false);
  }
}

void FallingHexagon::SetMaterial(const std::shared_ptr<platform::Material>& material, bool marked) {
  // A missing material leaves the renderer as it was, but the mark still follows.
  if (auto* r = m_MeshRenderer.Get(); r && material) r->SetSharedMaterial(material);
  if (auto* mark = m_RevealMark.Get()) mark->SetActive(marked);
}

void FallingHexagon::SetGreenMaterial() { SetMaterial(m_GreenMaterial, true); }

void FallingHexagon::SetWhiteMaterial() { SetMaterial(m_WhiteMaterial, false); }

void FallingHexagon::ResetPosition() {
  CaptureOnce();
  gameObject().SetActive(true);
  m_FallTimer = 0.0f;
  platform::Rigidbody* body = m_Rigidbody.Get();
  if (body) {
    body->SetIsKinematic(true);
    body->SetVelocity(platform::Vec3(0.0f));
    body->SetAngularVelocity(platform::Vec3(0.0f));
  }
  // A tile that never fell stands where it started: its pose written again would have the
  // physics world refresh it like a moved one.
  platform::Transform& t = transform();
  if (t.position() != m_OriginalPosition || t.rotation() != m_OriginalRotation)
    t.SetPositionAndRotation(m_OriginalPosition, m_OriginalRotation);
  if (m_Location004Mode) {
    SetWhiteMaterial();
    if (auto* box = m_BoxCollider.Get()) box->SetEnabled(true);
    if (auto* mesh = m_MeshCollider.Get()) mesh->SetEnabled(false);
  }
  m_IsFall = false;
}

}  // namespace game
