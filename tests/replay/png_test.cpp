// Screenshots: one image pixel per screen pixel, 640 x 480, 8-bit RGB in the
// game's sixteen colours, checked by decoding with libpng directly.
#include "platform/png.h"

#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "replay/output.h"
#include "support/world.h"

namespace {

// The sixteen colours as a player's screen shows them, written out here on
// their own so that a slip in the game's table shows.
const unsigned RGB[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                          0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                          0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

std::string scratch(const char *name) {
  return ::testing::TempDir() + "qpatrol_png_" + std::to_string(getpid()) + "_" + name;
}

struct decoded {
  bool ok = false;
  unsigned width = 0, height = 0, format = 0, colormap_entries = 0;
  std::vector<unsigned char> rgb;
};

// Reads the file as libpng sees it, before any conversion of ours.
decoded decode(const std::string &path) {
  decoded d;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return d;
  d.width = image.width;
  d.height = image.height;
  d.format = image.format;
  d.colormap_entries = image.colormap_entries;
  image.format = PNG_FORMAT_RGB;
  d.rgb.resize(PNG_IMAGE_SIZE(image));
  d.ok = png_image_finish_read(&image, nullptr, d.rgb.data(), 0, nullptr) != 0;
  return d;
}

class Screenshot : public WorldTest {
 protected:
  void TearDown() override {
    for (const std::string &path : written) std::remove(path.c_str());
    WorldTest::TearDown();
  }
  std::string file(const char *name) {
    written.push_back(scratch(name));
    return written.back();
  }
  // Encodes the screen and writes it to `path`; the reason of a failure in `why`.
  static bool write_png(const std::string &path, std::string *why) {
    char reason[256] = "";
    std::vector<std::uint8_t> png;
    if (!platform_png_encode(platform_screen(), &png, reason, sizeof reason)) {
      *why = reason;
      return false;
    }
    return replay_write_file(path, png.data(), png.size(), why);
  }
  std::vector<std::string> written;
};

TEST_F(Screenshot, EveryColourIsWrittenAsItsRgbAtItsPixel) {
  // A band of every colour along the top row, one odd pixel in each corner.
  for (int c = 0; c < 16; ++c) putpixel(c, 0, c);
  putpixel(639, 0, 14);
  putpixel(0, 479, 9);
  putpixel(639, 479, 31);  // stored as 15
  const std::string path = file("colours.png");
  std::string why;
  ASSERT_TRUE(write_png(path, &why)) << why;
  const decoded d = decode(path);
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.width, 640u);
  EXPECT_EQ(d.height, 480u);
  EXPECT_EQ(d.format, static_cast<unsigned>(PNG_FORMAT_RGB)) << "8-bit RGB, no alpha, no map";
  auto at = [&](int x, int y) {
    const unsigned char *p = &d.rgb[(static_cast<std::size_t>(y) * 640 + x) * 3];
    return static_cast<unsigned>(p[0] << 16 | p[1] << 8 | p[2]);
  };
  for (int c = 0; c < 16; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(at(c, 0), RGB[c]);
  }
  EXPECT_EQ(at(16, 0), RGB[0]);
  EXPECT_EQ(at(639, 0), RGB[14]);
  EXPECT_EQ(at(0, 479), RGB[9]);
  EXPECT_EQ(at(639, 479), RGB[15]);
  EXPECT_EQ(at(320, 240), RGB[0]);
}

TEST_F(Screenshot, ReadingBackGivesTheSameIndices) {
  for (int y = 0; y < SCREEN_HEIGHT; ++y)
    for (int x = 0; x < SCREEN_WIDTH; ++x) putpixel(x, y, (x * 7 + y * 3) % 16);
  const std::string path = file("roundtrip.png");
  std::string why;
  ASSERT_TRUE(write_png(path, &why)) << why;
  char reason[256] = "";
  static platform_screen_t back;
  std::memset(back, 99, sizeof back);
  ASSERT_TRUE(platform_png_read(path.c_str(), back, reason, sizeof reason)) << reason;
  EXPECT_EQ(std::memcmp(back, platform_screen(), sizeof back), 0);
}

TEST_F(Screenshot, ReadRefusesOtherSizesAndColours) {
  char reason[256] = "";
  static platform_screen_t back;
  // A 2 x 1 picture.
  {
    const std::string path = file("small.png");
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = 2;
    image.height = 1;
    image.format = PNG_FORMAT_RGB;
    const unsigned char px[6] = {0, 0, 0, 255, 255, 255};
    ASSERT_NE(png_image_write_to_file(&image, path.c_str(), 0, px, 0, nullptr), 0);
    EXPECT_FALSE(platform_png_read(path.c_str(), back, reason, sizeof reason));
    EXPECT_STREQ(reason, "the picture is 2 x 1, not 640 x 480");
  }
  // A full-size picture with one pixel off the palette.
  {
    const std::string path = file("offpalette.png");
    std::vector<unsigned char> px(640 * 480 * 3, 0);
    px[(5 * 640 + 3) * 3] = 0x12;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = 640;
    image.height = 480;
    image.format = PNG_FORMAT_RGB;
    ASSERT_NE(png_image_write_to_file(&image, path.c_str(), 0, px.data(), 0, nullptr), 0);
    EXPECT_FALSE(platform_png_read(path.c_str(), back, reason, sizeof reason));
    EXPECT_STREQ(reason, "pixel (3, 5) is #120000, not a palette colour");
  }
  EXPECT_FALSE(platform_png_read("/nonexistent/none.png", back, reason, sizeof reason));
  EXPECT_NE(reason[0], '\0');
}

TEST_F(Screenshot, AnUnwritablePathIsReported) {
  std::string why;
  EXPECT_FALSE(write_png("/nonexistent/dir/shot.png", &why));
  EXPECT_EQ(why, "cannot write /nonexistent/dir/shot.png: No such file or directory");
}

}  // namespace
