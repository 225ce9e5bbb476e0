// Picture sizes read from the opening bytes of SVG files.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/picture_header.h"

namespace {

struct SvgCase {
  const char* name;
  std::string head;
  bool found;
  float w, h;  // what the reader leaves in the outputs, both starting at -1
};

class SvgSize : public ::testing::TestWithParam<SvgCase> {};

TEST_P(SvgSize, ReadsTheSvgElementOnly) {
  const SvgCase& c = GetParam();
  float w = -1, h = -1;
  EXPECT_EQ(eng::svgSize(c.head, w, h), c.found);
  EXPECT_FLOAT_EQ(w, c.w);
  EXPECT_FLOAT_EQ(h, c.h);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SvgSize,
    ::testing::Values(
        SvgCase{"BothAttributes", R"(<?xml version="1.0"?><svg xmlns="x" width="64.5" height="32">)", true, 64.5f, 32},
        SvgCase{"SpacedAttributes", R"(<svg  width = "10" height ="20"><rect width="99"/></svg>)", true, 10, 20},
        SvgCase{"AttributesOfLaterElementsDoNotCount", R"(<svg viewBox="0 0 8 8"><rect width="5" height="6"/>)", false,
                -1, -1},
        SvgCase{"NoSvgElement", R"(<html width="5" height="6">)", false, -1, -1},
        SvgCase{"DotsAloneReadAsZero", R"(<svg width="." height="..">)", false, 0, 0},
        SvgCase{"UnclosedTag", R"(<svg width="7" height="9")", true, 7, 9}),
    [](const ::testing::TestParamInfo<SvgCase>& info) { return std::string(info.param.name); });

TEST(FileHead, AMissingFileReadsAsNothing) {
  EXPECT_EQ(eng::fileHead("/nonexistent/skivo/picture.svg", 2048), "");
}

}  // namespace
