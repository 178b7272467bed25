#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace tmtest {

/// A component that records each lifecycle and physics callback as "<tag>.<Callback>" in a
/// list the test owns (the tag defaults to the object's name), so a test can check the
/// order of calls across objects. `onCall` runs after each record, to act inside a callback.
class CallbackLog : public platform::Component {
 public:
  explicit CallbackLog(std::vector<std::string>* lines, std::string tag = {}) : m_Lines(lines), m_Tag(std::move(tag)) {}

  /// When false, Update, LateUpdate and FixedUpdate are not recorded (they still call onCall).
  bool recordEveryFrame = true;
  std::function<void(CallbackLog& self, const std::string& callback)> onCall;

  void Awake() override { Record("Awake", false); }
  void OnEnable() override { Record("OnEnable", false); }
  void Start() override { Record("Start", false); }
  void Update() override { Record("Update", true); }
  void LateUpdate() override { Record("LateUpdate", true); }
  void FixedUpdate() override { Record("FixedUpdate", true); }
  void OnDisable() override { Record("OnDisable", false); }
  void OnDestroy() override { Record("OnDestroy", false); }
  void OnTriggerEnter(platform::Collider&) override { Record("OnTriggerEnter", false); }
  void OnTriggerExit(platform::Collider&) override { Record("OnTriggerExit", false); }
  void OnCollisionEnter(const platform::Collision&) override { Record("OnCollisionEnter", false); }

  const std::string& tag() const { return m_Tag.empty() ? gameObject().name : m_Tag; }

 private:
  void Record(const char* callback, bool everyFrame) {
    if (!everyFrame || recordEveryFrame) m_Lines->push_back(tag() + "." + callback);
    if (onCall) onCall(*this, callback);
  }

  std::vector<std::string>* m_Lines;
  std::string m_Tag;
};

}  // namespace tmtest
