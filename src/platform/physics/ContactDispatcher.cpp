#include "platform/physics/internal/ContactDispatcher.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <new>

#include "platform/physics/internal/PhysicsInternal.h"

namespace platform {

namespace {

bool IsTrigger(const btCollisionObjectWrapper* w) {
  return (w->getCollisionObject()->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// One point per step: touching (distance <= 0) while the two shapes overlap, kept within
// the manifold's breaking distance while they are just apart, none beyond. That is all the
// enter/exit bookkeeping reads; the solver never sees trigger points.
class TriggerOverlapAlgorithm : public btCollisionAlgorithm {
 public:
  explicit TriggerOverlapAlgorithm(const btCollisionAlgorithmConstructionInfo& ci) : btCollisionAlgorithm(ci) {}
  ~TriggerOverlapAlgorithm() override {
    if (m_Manifold) m_dispatcher->releaseManifold(m_Manifold);
  }

  void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1, const btDispatcherInfo&,
                        btManifoldResult* out) override {
    if (!m_Manifold) m_Manifold = m_dispatcher->getNewManifold(w0->getCollisionObject(), w1->getCollisionObject());
    out->setPersistentManifold(m_Manifold);
    m_Manifold->clearManifold();
    const auto* a = static_cast<const btConvexShape*>(w0->getCollisionShape());
    const auto* b = static_cast<const btConvexShape*>(w1->getCollisionShape());
    const btTransform& ta = w0->getWorldTransform();
    const btTransform& tb = w1->getWorldTransform();
    const btScalar margins = a->getMargin() + b->getMargin();
    btGjkEpaSolver2::sResults r;
    // Distance between the shapes' inner cores; each shape is its core grown by its margin.
    if (btGjkEpaSolver2::Distance(a, ta, b, tb, tb.getOrigin() - ta.getOrigin(), r)) {
      const btScalar distance = r.distance - margins;
      if (distance > m_Manifold->getContactBreakingThreshold()) return;
      out->addContactPoint(r.normal, r.witnesses[1] + r.normal * b->getMargin(), distance);
      return;
    }
    // The cores overlap (or the test gave up, which only happens on overlap-like cases).
    const btVector3 between = ta.getOrigin() - tb.getOrigin();
    const btVector3 normal = between.length2() > SIMD_EPSILON ? between.normalized() : btVector3(0, 1, 0);
    out->addContactPoint(normal, (ta.getOrigin() + tb.getOrigin()) * 0.5f, -margins);
  }

  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1.0f;
  }

  void getAllContactManifolds(btManifoldArray& manifolds) override {
    if (m_Manifold) manifolds.push_back(m_Manifold);
  }

 private:
  btPersistentManifold* m_Manifold = nullptr;
};

bool HoldsPoints(const btBroadphasePair& pair) {
  if (!pair.m_algorithm) return false;
  thread_local btManifoldArray manifolds;
  manifolds.resizeNoInitialize(0);
  pair.m_algorithm->getAllContactManifolds(manifolds);
  for (int i = 0; i < manifolds.size(); ++i)
    if (manifolds[i]->getNumContacts() > 0) return true;
  return false;
}

}  // namespace

ContactDispatcher::ContactDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {}

// The broadphase keeps a pair while the two bodies' enlarged boxes overlap, and lets go of
// it only some steps after they part: in a crowd most pairs are of bodies well apart. Boxes
// of this step that do not meet (each already grown by the contact distance) cannot give a
// contact point, so the shape test runs only to clear the points such a pair still holds.
// Only those pairs are put in a fixed order (by their proxies' ids, as Bullet orders the
// whole cache), so the same steps make the same manifolds in the same order.
void ContactDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* cache, const btDispatcherInfo& info,
                                                  btDispatcher*) {
  btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
  m_Near.clear();
  for (int i = 0; i < pairs.size(); ++i) {
    const btBroadphasePair& pair = pairs[i];
    const btBroadphaseProxy* a = pair.m_pProxy0;
    const btBroadphaseProxy* b = pair.m_pProxy1;
    if (TestAabbAgainstAabb2(a->m_aabbMin, a->m_aabbMax, b->m_aabbMin, b->m_aabbMax) || HoldsPoints(pair))
      m_Near.push_back({a->m_uniqueId, b->m_uniqueId, i});
  }
  if (info.m_deterministicOverlappingPairs)
    std::sort(m_Near.begin(), m_Near.end(),
              [](const NearPair& x, const NearPair& y) { return x.id0 > y.id0 || (x.id0 == y.id0 && x.id1 > y.id1); });
  for (const NearPair& n : m_Near) getNearCallback()(pairs[n.index], *this, info);
}

btCollisionAlgorithm* ContactDispatcher::findAlgorithm(const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1,
                                                       btPersistentManifold* sharedManifold,
                                                       ebtDispatcherQueryType queryType) {
  // Contact generation of the step only (queries want real points), convex shapes on their
  // own manifold (a mesh's triangles share their parent's).
  if (queryType == BT_CONTACT_POINT_ALGORITHMS && !sharedManifold && (IsTrigger(body0) || IsTrigger(body1)) &&
      body0->getCollisionShape()->isConvex() && body1->getCollisionShape()->isConvex()) {
    btCollisionAlgorithmConstructionInfo ci;
    ci.m_dispatcher1 = this;
    void* memory = allocateCollisionAlgorithm(sizeof(TriggerOverlapAlgorithm));
    return new (memory) TriggerOverlapAlgorithm(ci);
  }
  return btCollisionDispatcher::findAlgorithm(body0, body1, sharedManifold, queryType);
}

bool ContactDispatcher::needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) {
  // Hexagon tiles side by side, or a kinematic platform on the static floor: the solver moves
  // neither and contacts of bodies that do not move by themselves are not reported. What
  // comes into a trigger still counts, kinematic or not.
  const int trigger = btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (body0->isStaticOrKinematicObject() && body1->isStaticOrKinematicObject() &&
      !(body0->getCollisionFlags() & trigger) && !(body1->getCollisionFlags() & trigger))
    return false;
  return btCollisionDispatcher::needsCollision(body0, body1);
}

void ContactDispatcher::releaseManifold(btPersistentManifold* manifold) {
  for (const btCollisionObject* o : {manifold->getBody0(), manifold->getBody1()})
    if (BodyBinding* b = BindingOf(*o)) std::erase(b->manifolds, manifold);
  btCollisionDispatcher::releaseManifold(manifold);
}

}  // namespace platform
