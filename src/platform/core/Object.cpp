/*
 * Gives each Object a slot index and generation, so a stored pair can be resolved later without
 * holding a pointer that may dangle. Construction takes a freed slot or appends one, and
 * destruction empties it for reuse.
 */
#include "platform/core/Object.h"

#include <cassert>

namespace platform {

namespace {
struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
struct SlotTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 stays empty: it means "none"
  std::vector<uint32_t> free;
  size_t live = 0;
};
SlotTable& Table() {
  static SlotTable table;
  return table;
}
}  // namespace

Object::Object() {
  SlotTable& t = Table();
  if (!t.free.empty()) {
    m_SlotIndex = t.free.back();
    t.free.pop_back();
  } else {
    m_SlotIndex = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back(Slot{});
  }
  Slot& s = t.slots[m_SlotIndex];
  s.object = this;
  m_SlotGeneration = s.generation;
  ++t.live;
}

Object::~Object() {
  SlotTable& t = Table();
  Slot& s = t.slots[m_SlotIndex];
  assert(s.object == this);
  s.object = nullptr;
  // An old pair (5, 1) stops resolving once slot 5 moves to generation 2, even after a new object
  // takes the slot.
  ++s.generation;
  t.free.push_back(m_SlotIndex);
  --t.live;
}

Object* Object::Resolve(uint32_t index, uint32_t generation) {
  const SlotTable& t = Table();
  if (index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[index];
  return s.generation == generation ? s.object : nullptr;
}

size_t Object::LiveCount() { return Table().live; }

}  // namespace platform
