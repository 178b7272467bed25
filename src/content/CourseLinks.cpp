/*
 * Adds two independent extras to a course: navigation links between pairs of points, and an
 * optional finish arch. Both read their positions from the course data, and neither depends on the
 * other having run.
 */
#include "content/ContentError.h"
#include "content/CourseBuildContext.h"
#include "content/JsonFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMeshLink.h"

namespace game {

// Off-mesh links: jumps and drops the navigation surface cannot see.
void BuildLinks(CourseBuildContext& c) {
  platform::GameObject* linkRoot = c.Group("Links");
  const auto& links = c.List("links");
  for (size_t i = 0; i < links.size(); ++i) {
    const std::string entry = "link " + std::to_string(i);
    auto* link = c.scene.CreateObject("Link", &linkRoot->transform())->AddComponent<platform::NavMeshLink>();
    link->startPoint = c.Position(links[i], "from", entry);
    link->endPoint = c.Position(links[i], "to", entry);
    // One-way unless the data says otherwise, so a drop can be taken from 'from' to 'to' but not
    // climbed back.
    link->bidirectional = JsonFile::BoolOr(c.file, links[i], "bidirectional", entry, false);
  }
}

void BuildFinishArch(CourseBuildContext& c) {
  if (!JsonFile::Has(c.j, "finishArch")) return;
  const auto& a = JsonFile::Field(c.file, c.j, "finishArch", "course");
  platform::GameObject* arch = c.Group("FinishArch");
  arch->transform().SetPosition(c.Position(a, "position", "finishArch"));
  const float width = c.Length(a, "width", "finishArch"), height = c.Length(a, "height", "finishArch");
  // The posts, their colliders and the banner all come from this callback. When it is not set, the
  // arch is just an empty object at its position, though its sizes have still been read.
  if (c.visuals.finishArch) c.visuals.finishArch(*arch, width, height);
}

}  // namespace game
