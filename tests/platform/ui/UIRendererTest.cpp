/*
 * Checks how a canvas becomes quads and then a draw list: drawing order, tint and group alpha,
 * nine-slicing, radial fill, text with outline and best fit, and mask clipping. Each test lays
 * elements out through the fixture's helpers, calls Build() and compares quads by index, so the
 * order in which a test creates its elements decides which quad an index means. Build() refills
 * one shared mesh, so a reference taken from an earlier Build() shows the result of the latest
 * one.
 */
#include <gtest/gtest.h>

#include <memory>

#include "UiFixture.h"
#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/render/UIDrawList.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRenderer.h"

namespace {

using platform::UIMesh;
using platform::Vec2;
using platform::Vec4;

class UIRendererTest : public tmtest::UiFixture {
 protected:
  // The frame is stepped first so that changes a test has just made to components are taken up
  // before the mesh is built from the canvas.
  const UIMesh& Build() {
    Step();
    platform::UIRenderer::BuildMesh(*canvas, mesh, scratch);
    return mesh;
  }
  UIMesh mesh;
  std::vector<platform::Canvas::Element> scratch;
};

TEST_F(UIRendererTest, DrawsActiveGraphicsInHierarchyOrderWithGroupAlpha) {
  platform::Image* panel = MakeImage("Panel", Vec2(540, 960), Vec2(800, 800));
  panel->color = Vec4(1.0f, 0.5f, 0.0f, 0.8f);
  // The group's alpha multiplies the alpha of the panel and of its child: 0.8 * 0.5 = 0.4 for the
  // panel and 1.0 * 0.5 = 0.5 for the child. The panel's own colour does not pass down, so the
  // child keeps its tint.
  panel->gameObject().AddComponent<platform::CanvasGroup>()->alpha = 0.5f;
  platform::Image* child = MakeImage("Child", Vec2(100, 100), Vec2(50, 50), &panel->rectTransform());
  child->SetTint(Vec4(0.5f, 1.0f, 1.0f, 1.0f));
  // This image and the next two must give no quad, each for a different reason: inactive object,
  // disabled component, zero alpha. That leaves panel, child and top, in that order.
  MakeImage("Hidden", Vec2(0, 0), Vec2(50, 50), &panel->rectTransform())->gameObject().SetActive(false);
  MakeImage("Off", Vec2(0, 0), Vec2(50, 50))->SetEnabled(false);
  MakeImage("Clear", Vec2(0, 0), Vec2(50, 50))->color.a = 0.0f;
  platform::Image* top = MakeImage("Top", Vec2(100, 200), Vec2(40, 20));

  const UIMesh& m = Build();
  ASSERT_EQ(m.quads().size(), 3u);
  EXPECT_EQ(m.quads()[0].color, Vec4(1.0f, 0.5f, 0.0f, 0.4f));
  EXPECT_EQ(m.quads()[1].color, Vec4(0.5f, 1.0f, 1.0f, 0.5f));
  // Centre (100, 200) less half of the size (40, 20) gives (80, 190); corner 2 is the opposite
  // one.
  EXPECT_EQ(m.quads()[2].position[0], Vec2(80, 190));  // screen pixels at scale 1
  EXPECT_EQ(m.quads()[2].position[2], Vec2(120, 210));

  // The draw list is y-down: the same quad's top-left corner comes first.
  platform::UIDrawList list;
  platform::UIRenderer::ToDrawList(m, 1920.0f, list);
  ASSERT_EQ(list.quadCount(), 3u);
  // Four vertices per quad put the third quad at vertex 8. Its top edge, 210 from the bottom, is
  // 1920 - 210 = 1710 from the top.
  EXPECT_EQ(list.vertices()[8].position, Vec2(80, 1920 - 210));
  EXPECT_EQ(list.vertices()[10].position, Vec2(120, 1920 - 190));

  // At half the screen the same layout comes out at half the pixels.
  platform::Screen::SetSize(540, 960);
  top->color = Vec4(1.0f);
  const UIMesh& half = Build();
  EXPECT_EQ(half.quads()[2].position[0], Vec2(40, 95));
}

TEST_F(UIRendererTest, SlicedAndFilledImagesAndOutlinedText) {
  auto texture = std::make_shared<platform::Texture>(64, 64);
  auto sprite = platform::Sprite::Create(texture);
  platform::Image* sliced = MakeImage("Sliced", Vec2(540, 960), Vec2(300, 100));
  sliced->sprite = sprite;
  sliced->type = platform::Image::Type::Sliced;
  sliced->sliceBorder = Vec4(16.0f);
  ASSERT_EQ(Build().quads().size(), 9u);
  // Corners keep the border size, the centre stretches.
  const UIMesh::Quad& corner = mesh.quads()[0];
  EXPECT_EQ(corner.position[2] - corner.position[0], Vec2(16, 16));
  // A 16 pixel border on a 64 pixel texture ends at 16 / 64 = 0.25.
  EXPECT_EQ(corner.uv[2], Vec2(0.25f, 0.25f));
  // Index 4 is the middle of the 3 by 3 patches; a border on both sides takes 32 off each
  // dimension.
  EXPECT_EQ(mesh.quads()[4].position[2] - mesh.quads()[4].position[0], Vec2(300 - 32, 100 - 32));
  EXPECT_EQ(corner.texture, texture.get());

  // A quarter radial fill from the top, clockwise, covers the upper-right quarter only.
  sliced->type = platform::Image::Type::Filled;
  sliced->fillAmount = 0.25f;
  Build();
  // Without this check an empty mesh would let the loop below pass with nothing tested.
  ASSERT_FALSE(mesh.quads().empty());
  for (const UIMesh::Quad& q : mesh.quads())
    for (const Vec2& p : q.position) {
      // The image is centred on (540, 960), so its upper-right quarter has no point left of or
      // below that, give or take rounding.
      EXPECT_GE(p.x, 540.0f - 1e-3f);
      EXPECT_GE(p.y, 960.0f - 1e-3f);
    }
  // Takes the image out of the mesh so that the counts below are glyph quads alone.
  sliced->SetEnabled(false);

  platform::RectTransform* labelRect = platform::CreateUIObject(scene(), "Label", &canvas->rectTransform());
  labelRect->Set(Vec2(0.0f), Vec2(0.0f), Vec2(0.5f), Vec2(540, 960), Vec2(600, 120));
  auto* label = labelRect->gameObject().AddComponent<platform::Text>();
  label->text = "PLAY";
  ASSERT_NE(label->ActiveFont(), nullptr) << "the default font is installed on this machine";
  const size_t plain = Build().quads().size();
  EXPECT_EQ(plain, 4u);
  label->outlineWidth = 4.0f;
  EXPECT_EQ(Build().quads().size(), 9 * plain);  // eight rim copies under the glyphs
  EXPECT_EQ(mesh.quads().back().color, label->color);
  // Centred in its rectangle.
  Vec2 lo(1e9f), hi(-1e9f);
  // The rim copies come first, so starting at 8 * 4 = 32 measures only the four glyphs.
  for (size_t i = 8 * plain; i < mesh.quads().size(); ++i)
    for (const Vec2& p : mesh.quads()[i].position) lo = glm::min(lo, p), hi = glm::max(hi, p);
  EXPECT_NEAR((lo.x + hi.x) * 0.5f, 540.0f, 3.0f);
  // The label is 120 high around y 960, which gives the limits 900 and 1020.
  EXPECT_GT(lo.y, 900.0f);
  EXPECT_LT(hi.y, 1020.0f);

  // Best fit shrinks a long label into its rectangle.
  label->text = "A VERY LONG NICKNAME THAT DOES NOT FIT";
  label->wrap = false;
  label->bestFit = true;
  label->fontSize = 120.0f;
  EXPECT_LT(label->ResolvedFontSize(), 120.0f);
  EXPECT_LE(label->ActiveFont()->Measure(label->text, label->ResolvedFontSize()).x, 600.0f);
}

TEST_F(UIRendererTest, MaskClipsDrawingAndRaycastsBelowIt) {
  platform::Image* back = MakeImage("Back", Vec2(540, 960), Vec2(1000, 1000));
  platform::Image* list = MakeImage("List", Vec2(540, 960), Vec2(400, 200));
  list->gameObject().AddComponent<platform::RectMask2D>();
  platform::Image* row =
      MakeImage("Row", Vec2(200, 200), Vec2(300, 100), &list->rectTransform());  // sticks out at the top
  const UIMesh& m = Build();
  ASSERT_EQ(m.quads().size(), 3u);
  EXPECT_FALSE(m.quads()[0].clipped);
  ASSERT_TRUE(m.quads()[2].clipped);
  // List spans x 340 to 740 and y 860 to 1060. Row's centre counts from List's lower left, so it
  // lies at (540, 1060) and covers y 1010 to 1110, half of it above the mask.
  EXPECT_EQ(m.quads()[2].clip, (platform::UIRect{340, 860, 400, 200}));

  platform::UIDrawList drawList;
  platform::UIRenderer::ToDrawList(m, 1920.0f, drawList);
  ASSERT_EQ(drawList.commands().size(), 2u);
  EXPECT_TRUE(drawList.commands()[1].clipped);
  // The clip's top edge, 860 + 200 = 1060 from the bottom, becomes its y measured from the top.
  EXPECT_EQ(drawList.commands()[1].clip, (platform::Rect{340, 1920 - 1060, 400, 200}));

  // The row is hit inside the mask, the backdrop where the row sticks out of it.
  EXPECT_EQ(events->Raycast(Vec2(600, 1040)), &row->gameObject());
  EXPECT_EQ(events->Raycast(Vec2(600, 1090)), &back->gameObject());
}

}  // namespace
