// SPDX-License-Identifier: GPL-3.0-or-later
// Big pictures are painted band by band: every shape comes out exactly as when it is painted whole.
#include <gtest/gtest.h>

#include "backends/sdl/picture_cache.h"

using namespace Kinnoli;
using namespace Kinnoli::Sdl;

namespace {

// Wide and low, so that a picture takes several bands and a shadow's offset reaches across their edges.
constexpr int kW = 900, kH = 160;

TEST(PaintInBandsTest, EveryShapeComesOutAsWhenPaintedWhole) {
  const Color tint{0.9f, 0.6f, 0.4f, 1};
  for (const ShapeInfo& shape : Paint::AllShapes()) {
    Paint::Canvas whole(kW, kH);
    shape.draw(whole, tint);
    const Pixels expected = Paint::ToPixels(whole.img);
    int bands = 0;
    const Pixels banded = Paint::PaintInBands(kW, kH, [&](Image& band, int rowFrom) {
      ++bands;
      Paint::Canvas part(kW, kH, rowFrom, band.h);
      shape.draw(part, tint);
      band = std::move(part.img);
    });
    ASSERT_GT(bands, 2);
    EXPECT_TRUE(banded.argb == expected.argb) << shape.name;
    EXPECT_EQ(banded.opaque, expected.opaque) << shape.name;
    EXPECT_EQ(banded.core.w * banded.core.h, expected.core.w * expected.core.h) << shape.name;
  }
}

}  // namespace
