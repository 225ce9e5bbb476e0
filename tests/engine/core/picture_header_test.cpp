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
  // Starting at -1 tells an output that was left alone from one written as zero: the case with
  // only dots expects 0 and 0 although no size is found.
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
    [](const ::testing::TestParamInfo<SvgCase>& c) { return std::string(c.param.name); });

TEST(FileHead, AMissingFileReadsAsNothing) { EXPECT_EQ(eng::fileHead("/nonexistent/skivo/picture.svg", 2048), ""); }

// A JPEG's size sits in its frame header, after whatever segments come first.
TEST(BitmapSize, JpegFrameHeaderIsFoundPastOtherSegments) {
  // The length 00 06 counts its own two bytes and the four of JFIF, not the marker. The explicit 8
  // is needed because the bytes hold a zero, where a plain literal would end.
  std::string app0 = std::string("\xFF\xE0\x00\x06JFIF", 8);
  std::string sof2 = std::string("\xFF\xC2\x00\x0B\x08\x01\x2C\x02\x80\x01\x01\x11\x00", 13);  // 640 x 300
  // The two extra FF bytes are padding a JPEG may carry before a marker, so the walk must skip
  // them rather than read a length there.
  std::string jpeg = std::string("\xFF\xD8", 2) + app0 + std::string("\xFF\xFF", 2) + sof2;
  unsigned w = 0, h = 0;
  ASSERT_TRUE(eng::jpegSize(jpeg, w, h));
  EXPECT_EQ(w, 640u);
  EXPECT_EQ(h, 300u);
  // Dropping 8 of the frame header's 13 bytes keeps FF C2 00 0B 08, so both dimensions are gone.
  EXPECT_FALSE(eng::jpegSize(jpeg.substr(0, jpeg.size() - 8), w, h)) << "cut off before the size";
  EXPECT_FALSE(eng::jpegSize(std::string("\xFF\xD8", 2) + std::string("\xFF\xC4\x00\x00", 4), w, h))
      << "a segment length below 2 ends the walk";
  EXPECT_FALSE(eng::jpegSize("GIF89a......", w, h));
}

TEST(BitmapSize, PngSizeComesFromTheHeaderChunk) {
  // Eight signature bytes, the chunk's length and name, then width and height, big-endian: 00 00
  // 04 01 is 4 * 256 + 1 = 1025.
  std::string png = std::string("\x89PNG\r\n\x1a\n\x00\x00\x00\x0DIHDR\x00\x00\x04\x01\x00\x00\x00\x20", 24);
  unsigned w = 0, h = 0;
  ASSERT_TRUE(eng::pngSize(png, w, h));
  EXPECT_EQ(w, 1025u);
  EXPECT_EQ(h, 32u);
  EXPECT_FALSE(eng::pngSize(png.substr(0, 20), w, h));
  EXPECT_FALSE(eng::pngSize("\x89PNX" + png.substr(4), w, h));
}

}  // namespace
