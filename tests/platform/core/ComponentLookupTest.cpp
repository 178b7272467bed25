#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "support/EngineFixture.h"

using platform::Component;
using platform::ComponentCast;
using platform::GameObject;

namespace {

// An interface beside Component puts one of the two bases at a non-zero offset, which the
// kept answer of a cast must reproduce for every object of the type.
struct Steerable {
  virtual ~Steerable() = default;
  virtual int Heading() const = 0;
};

struct Wheel : Component {
  int spokes = 0;
};

struct Rudder : Component, Steerable {
  int heading = 0;
  int Heading() const override { return heading; }
};

struct Keel : Rudder {};

class ComponentLookup : public tmtest::EngineFixture {};

TEST_F(ComponentLookup, RepeatedCastsFindTheRightPartOfEachObject) {
  GameObject* boat = scene().CreateObject("Boat");
  GameObject* raft = scene().CreateObject("Raft");
  auto* wheel = boat->AddComponent<Wheel>();
  auto* rudder = boat->AddComponent<Rudder>();
  auto* keel = raft->AddComponent<Keel>();
  rudder->heading = 90;
  keel->heading = 270;

  // Twice over: the second round answers from what the first one kept.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(ComponentCast<Steerable>(static_cast<Component*>(wheel)), nullptr);
    Steerable* boatSteer = ComponentCast<Steerable>(static_cast<Component*>(rudder));
    Steerable* raftSteer = ComponentCast<Steerable>(static_cast<Component*>(keel));
    ASSERT_NE(boatSteer, nullptr);
    ASSERT_NE(raftSteer, nullptr);
    EXPECT_EQ(boatSteer, static_cast<Steerable*>(rudder));
    EXPECT_EQ(raftSteer->Heading(), 270);
    EXPECT_EQ(ComponentCast<Rudder>(static_cast<Component*>(keel)), keel);  // a subclass counts
    EXPECT_EQ(ComponentCast<Keel>(static_cast<Component*>(rudder)), nullptr);
    EXPECT_EQ(ComponentCast<const Wheel>(static_cast<const Component*>(wheel)), wheel);
    EXPECT_EQ(boat->GetComponent<Rudder>(), rudder);
    EXPECT_EQ(boat->GetComponent<Keel>(), nullptr);
    EXPECT_EQ(raft->GetComponent<Rudder>(), keel);
    EXPECT_EQ(raft->GetComponent<Wheel>(), nullptr);
  }

  // A second object of a type already seen gets its own part, not the first one's.
  GameObject* dinghy = scene().CreateObject("Dinghy");
  auto* small = dinghy->AddComponent<Rudder>();
  small->heading = 45;
  EXPECT_EQ(ComponentCast<Steerable>(static_cast<Component*>(small))->Heading(), 45);
  EXPECT_EQ(ComponentCast<Component>(static_cast<Component*>(small)), small);
}

}  // namespace
