/*
 * Checks the CPU side of 2D drawing: pixel images, sprites cut from them, text layout and the
 * batching of UI quads. The tests look at pixels, coordinates and counts held in memory, and draw
 * nothing to a screen. The font tests share a fixture that fetches the default font, and reuse one
 * layout object where they lay out several strings.
 */
#include <gtest/gtest.h>

#include "platform/render/Font.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/render/UIDrawList.h"

namespace {

using platform::Font;
using platform::TextAlign;
using platform::TextLayout;
using platform::Texture;
using platform::Vec2;
using platform::Vec4;

TEST(TextureTest, PngEncodingRoundTripsEveryPixel) {
  Texture t(3, 2, Vec4(0.0f, 0.0f, 1.0f, 1.0f));
  t.SetPixel(0, 0, Vec4(1.0f, 0.0f, 0.0f, 1.0f));
  // The last column and row of a non-square image, with partial alpha, so swapped dimensions or a
  // lost alpha channel would show up in the comparison.
  t.SetPixel(2, 1, Vec4(0.0f, 1.0f, 0.0f, 0.5f));
  const auto png = t.EncodeToPNG();
  // Must be fatal, since the next line indexes into the data. A PNG signature is eight bytes long,
  // with 'P' as its second.
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png[1], 'P');
  const auto back = Texture::DecodeImage(png);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->width(), 3);
  ASSERT_EQ(back->height(), 2);
  EXPECT_EQ(back->pixels(), t.pixels());
}

TEST(TextureTest, GarbageDoesNotDecodeAndOutOfRangePixelsAreIgnored) {
  EXPECT_EQ(Texture::DecodeImage({1, 2, 3, 4, 5}), nullptr);
  Texture t(2, 2, Vec4(1.0f));
  // With row-by-row indexing and no range check, (5, -1) in an image 2 wide would give -1 * 2 + 5
  // = 3, which is pixel (1, 1). That is why that pixel is read next.
  t.SetPixel(5, -1, Vec4(0.0f));
  EXPECT_EQ(t.GetPixel(1, 1), Vec4(1.0f));
  EXPECT_EQ(t.GetPixel(-1, 0), Vec4(0.0f));
}

// The painter runs once, on first use, over a cleared image of the texture's size; a resize
// before that drops it.
TEST(TextureTest, PaintedLaterOnFirstUseOnly) {
  int painted = 0;
  Texture t(3, 2, Vec4(1.0f));
  const uint64_t before = t.version();
  // The painter reads and writes the texture it is painting. Those calls must not start it again,
  // or the count would go past 1.
  t.PaintLater([&painted](Texture& self) {
    ++painted;
    EXPECT_EQ(self.GetPixel(2, 1), Vec4(0.0f)) << "starts cleared";
    self.SetPixel(2, 1, Vec4(0.0f, 1.0f, 0.0f, 1.0f));
  });
  EXPECT_GT(t.version(), before) << "the GPU copy must be redone";
  // Has to come before the pixel reads below, because reading is what triggers the painter.
  EXPECT_EQ(painted, 0);
  EXPECT_EQ(t.width(), 3);
  EXPECT_EQ(t.GetPixel(2, 1), Vec4(0.0f, 1.0f, 0.0f, 1.0f));
  // The painter never touched this pixel, so zero shows that the white given to the constructor is
  // gone.
  EXPECT_EQ(t.GetPixel(0, 0), Vec4(0.0f));
  EXPECT_EQ(t.pixels().size(), 3u * 2u * 4u);
  EXPECT_EQ(painted, 1);

  Texture dropped(2, 2);
  // Shares the counter with the first texture, so a count still at 1 at the end proves this
  // painter never ran.
  dropped.PaintLater([&painted](Texture&) { ++painted; });
  dropped.Resize(4, 4);
  EXPECT_EQ(dropped.pixels().size(), 4u * 4u * 4u);
  EXPECT_EQ(painted, 1);
}

TEST(SpriteTest, UvsCoverItsRectOfTheTexture) {
  auto tex = std::make_shared<Texture>(200, 100);
  platform::Sprite s(tex, {50.0f, 25.0f, 100.0f, 50.0f}, Vec2(0.5f), 100.0f);
  // Rect edges divided by the texture size: 50/200 and 25/100 for the minimum, 150/200 and 75/100
  // for the maximum. World size is the rect divided by the last argument: 100/100 by 50/100.
  EXPECT_EQ(s.uvMin(), Vec2(0.25f, 0.25f));
  EXPECT_EQ(s.uvMax(), Vec2(0.75f, 0.75f));
  EXPECT_EQ(s.worldSize(), Vec2(1.0f, 0.5f));
}

class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    font = Font::Default();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the font
    // without a null check.
    ASSERT_TRUE(font) << "DejaVu Sans Bold must be installed";
  }
  std::shared_ptr<Font> font;
};

TEST_F(FontTest, LaysOutUtf8WithOneQuadPerVisibleGlyph) {
  TextLayout layout;
  font->Layout("Zoë Ж!", 32.0f, layout);  // Latin, Latin-1 and Cyrillic
  ASSERT_EQ(layout.lines.size(), 1u);
  EXPECT_EQ(layout.quads.size(), 5u);  // the space has no quad
  EXPECT_TRUE(font->HasGlyph(U'ë'));
  EXPECT_TRUE(font->HasGlyph(U'Ж'));
  for (size_t i = 1; i < layout.quads.size(); ++i) EXPECT_GT(layout.quads[i].min.x, layout.quads[i - 1].min.x);
  EXPECT_NEAR(layout.size.y, font->LineHeight(32.0f), 1e-3f);
}

TEST_F(FontTest, SizeScalesLinearlyWithPixelSize) {
  const Vec2 a = font->Measure("Tumble", 20.0f);
  const Vec2 b = font->Measure("Tumble", 40.0f);
  EXPECT_GT(a.x, 0.0f);
  EXPECT_NEAR(b.x, 2.0f * a.x, 1e-3f);
  EXPECT_NEAR(b.y, 2.0f * a.y, 1e-3f);
}

TEST_F(FontTest, WrapsAtSpacesAndAlignsLines) {
  TextLayout layout;
  const float oneWord = font->Measure("tumble", 30.0f).x;
  // The limit of one and a half words fits one word but not two, so the space breaks the first
  // line and the newline the second, giving three.
  font->Layout("tumble tumble\nmates", 30.0f, layout, oneWord * 1.5f, TextAlign::Center);
  ASSERT_EQ(layout.lines.size(), 3u);
  // Equal to the bare word, so the space at the break adds nothing to the line's width.
  EXPECT_NEAR(layout.lines[0].width, oneWord, 1e-3f);
  EXPECT_EQ(layout.lines[0].quadCount, 6u);
  // Centred: the first glyph of a line starts at about half the free space.
  const float free = oneWord * 1.5f - layout.lines[0].width;
  // The tolerance is 6 pixels, as a glyph's quad need not begin exactly where its line does.
  EXPECT_NEAR(layout.quads[0].min.x, free * 0.5f, 30.0f * 0.2f);
  // Layout y grows downwards, so a later line has the larger value. firstQuad indexes the quad
  // list that the lines share.
  EXPECT_GT(layout.quads[layout.lines[2].firstQuad].min.y, layout.quads[layout.lines[1].firstQuad].min.y);
}

TEST_F(FontTest, MalformedUtf8AndUnknownCharactersStillLayOut) {
  TextLayout layout;
  font->Layout(std::string("a\xff\xe2\x82", 4) + "\xF0\x9F\x98\x80", 16.0f, layout);  // bad bytes, truncated, emoji
  EXPECT_EQ(layout.quads.size(), 4u);                                                 // 'a' plus three '?' stand-ins
  // Reuses the filled layout, so Layout must drop the earlier quads and size even when there is no
  // text.
  font->Layout("", 16.0f, layout);
  EXPECT_TRUE(layout.quads.empty());
  EXPECT_EQ(layout.size, Vec2(0.0f));
}

TEST(UIDrawListTest, MergesQuadsIntoCommandsByTextureAndClip) {
  platform::UIDrawList list;
  Texture a(1, 1), b(1, 1);
  list.AddRect({0, 0, 10, 10}, Vec4(1.0f), &a);
  list.AddRect({10, 0, 10, 10}, Vec4(1.0f), &a);
  list.AddRect({20, 0, 10, 10}, Vec4(1.0f), &b);
  list.PushClipRect({0, 0, 50, 50});
  list.PushClipRect({25, 25, 100, 100});
  // Lies wholly outside the active clip, yet is still recorded: the list does not cull, and
  // quadCount reaches 5.
  list.AddRect({0, 0, 5, 5}, Vec4(1.0f), &b);
  list.PopClipRect();
  list.PopClipRect();
  // Same texture and no clip, like the third rect, but the clipped command lies between them, so a
  // fourth command starts and draw order is kept.
  list.AddRect({0, 0, 5, 5}, Vec4(1.0f), &b);
  ASSERT_EQ(list.commands().size(), 4u);
  EXPECT_EQ(list.commands()[0].vertexCount, 8u);
  EXPECT_TRUE(list.commands()[2].clipped);
  // Nested clips intersect: 0..50 and 25..125 overlap in 25..50 on both axes, which leaves a 25 by
  // 25 rectangle.
  EXPECT_EQ(list.commands()[2].clip, (platform::Rect{25, 25, 25, 25}));
  EXPECT_FALSE(list.commands()[3].clipped);
  EXPECT_EQ(list.quadCount(), 5u);
  list.Clear();
  EXPECT_TRUE(list.commands().empty());
}

}  // namespace
