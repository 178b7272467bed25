#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "platform/physics/internal/IndexedPairCache.h"

using namespace platform;

namespace {

using IdPair = std::pair<int, int>;

// A pair's algorithm that notes when it is freed: the order in which a pair cache lets go
// of its pairs' algorithms is the order in which their manifolds leave the dispatcher.
struct NotingAlgorithm : btCollisionAlgorithm {
  NotingAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, IdPair ids, std::vector<IdPair>* log)
      : btCollisionAlgorithm(ci), ids(ids), log(log) {}
  ~NotingAlgorithm() override { log->push_back(ids); }
  void processCollision(const btCollisionObjectWrapper*, const btCollisionObjectWrapper*, const btDispatcherInfo&,
                        btManifoldResult*) override {}
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1.0f;
  }
  void getAllContactManifolds(btManifoldArray&) override {}
  IdPair ids;
  std::vector<IdPair>* log;
};

// A broadphase over either Bullet's own pair cache or the indexed one, driven through the
// same moves.
struct Side {
  explicit Side(btOverlappingPairCache* cache) : dispatcher(&config), broadphase(cache) {}
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  std::vector<btBroadphaseProxy*> proxies;
  std::vector<IdPair> freed;

  void Update() {
    broadphase.calculateOverlappingPairs(&dispatcher);
    btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
      if (pairs[i].m_algorithm) continue;
      btCollisionAlgorithmConstructionInfo ci(&dispatcher, 0);
      void* memory = dispatcher.allocateCollisionAlgorithm(sizeof(NotingAlgorithm));
      pairs[i].m_algorithm =
          new (memory) NotingAlgorithm(ci, {pairs[i].m_pProxy0->m_uniqueId, pairs[i].m_pProxy1->m_uniqueId}, &freed);
    }
  }
  std::vector<IdPair> Pairs() {
    std::vector<IdPair> out;
    btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i)
      out.emplace_back(pairs[i].m_pProxy0->m_uniqueId, pairs[i].m_pProxy1->m_uniqueId);
    return out;
  }
  void Remove(size_t i) {
    btBroadphaseProxy* p = proxies[i];
    // As the collision world takes a body out: its pairs' algorithms, then the proxy.
    broadphase.getOverlappingPairCache()->cleanProxyFromPairs(p, &dispatcher);
    broadphase.destroyProxy(p, &dispatcher);
    proxies.erase(proxies.begin() + static_cast<long>(i));
  }
  ~Side() {
    while (!proxies.empty()) Remove(proxies.size() - 1);
  }
};

}  // namespace

// A crowd of boxes that wander, some leaving and new ones coming: after every step both
// caches hold the same pairs in the same order and have freed the same algorithms in the
// same order.
TEST(IndexedPairCache, KeepsThePairsAndTheirOrderOfBulletsOwnCache) {
  auto indexed = std::make_unique<IndexedPairCache>();
  IndexedPairCache* cache = indexed.get();
  Side plain(nullptr);
  Side fast(cache);
  uint32_t seed = 12345;
  auto next = [&](float range) {
    seed = seed * 1664525u + 1013904223u;
    return range * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  auto add = [&] {
    const btVector3 at(next(6.0f), 0.0f, next(6.0f));
    const btVector3 half(0.3f, 0.3f, 0.3f);
    for (Side* s : {&plain, &fast})
      s->proxies.push_back(
          s->broadphase.createProxy(at - half, at + half, BOX_SHAPE_PROXYTYPE, nullptr, 1, -1, &s->dispatcher));
  };
  for (int i = 0; i < 60; ++i) add();
  size_t removed = 0;
  for (int step = 0; step < 200; ++step) {
    for (size_t i = 0; i < plain.proxies.size(); ++i) {
      const btVector3 at(next(6.0f), 0.0f, next(6.0f));
      const btVector3 half(0.3f, 0.3f, 0.3f);
      if (next(1.0f) < 0.3f)
        for (Side* s : {&plain, &fast}) s->broadphase.setAabb(s->proxies[i], at - half, at + half, &s->dispatcher);
    }
    for (Side* s : {&plain, &fast}) s->Update();
    for (int k = 0; k < 3; ++k) {
      const auto victim = static_cast<size_t>(next(static_cast<float>(plain.proxies.size())));
      for (Side* s : {&plain, &fast}) s->Remove(victim);
      ++removed;
      add();
    }
    ASSERT_EQ(plain.Pairs(), fast.Pairs()) << "step " << step;
    ASSERT_EQ(plain.freed, fast.freed) << "step " << step;
  }
  EXPECT_GT(plain.freed.size(), removed);  // the removals did take pairs with them
  int listed = 0;
  for (btBroadphaseProxy* p : fast.proxies) listed += cache->PairCountOf(*p);
  EXPECT_EQ(listed, 2 * cache->getNumOverlappingPairs());
}
