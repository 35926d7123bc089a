/*
 * Checks that a screenshot of the frame buffer is a real PNG with the right pixels. Known pixels
 * are set in the current run's frame, captureScreenshot writes it into a temporary folder, and
 * decode reads the file back through libpng for comparison. A failed write and the untouched frame
 * of a new run are covered too.
 */
#include "engine/render/screen_capture.h"

#include <png.h>

#include <vector>

#include "tests/support/app_fixture.h"
#include "tests/support/temporary_folder.h"

using namespace engine;

namespace {

struct Decoded {
    bool ok = false;
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

// Reads a PNG back with the decoder, as any picture viewer would.
Decoded decode(const std::filesystem::path& file) {
    Decoded out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // On failure ok stays false, which the caller must check before indexing the pixels.
    if (!png_image_begin_read_from_file(&image, file.c_str())) return out;
    // The format must be set before the size is taken, since PNG_IMAGE_SIZE depends on it; RGBA
    // gives four bytes per pixel.
    image.format = PNG_FORMAT_RGBA;
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    out.ok = png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr) != 0;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    return out;
}

class ScreenCapture : public AppTest {
protected:
    TemporaryFolder folder;
};

TEST_F(ScreenCapture, WritesAPngOfTheCanvasSizeThatADecoderReadsBack) {
    FrameBuffer& frame = FrameBuffer::current();
    frame.clear({0, 0, 1, 1});
    frame.setPixel(0, 0, {1, 0, 0, 1});
    frame.setPixel(1279, 719, {0, 1, 0, 0.5f});
    std::filesystem::path file = folder.path() / "screenshot1.png";
    ASSERT_TRUE(captureScreenshot(file));

    Decoded png = decode(file);
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.width, 1280);
    EXPECT_EQ(png.height, 720);
    auto at = [&](int x, int y) {
        const std::uint8_t* p = &png.rgba[(static_cast<std::size_t>(y) * 1280 + static_cast<std::size_t>(x)) * 4];
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(at(0, 0), (std::vector<int>{255, 0, 0, 255}));  // the top row comes first
    // Half alpha is 127.5 of 255 and is rounded up to 128.
    EXPECT_EQ(at(1279, 719), (std::vector<int>{0, 255, 0, 128}));
    EXPECT_EQ(at(640, 360), (std::vector<int>{0, 0, 255, 255}));
}

TEST_F(ScreenCapture, AFileThatCannotBeWrittenIsAnErrorLine) {
    std::filesystem::path file = folder.path() / "missing folder" / "screenshot1.png";
    EXPECT_FALSE(captureScreenshot(file));
    ASSERT_EQ(errorLines().size(), 1u);
    EXPECT_NE(errorLines()[0].find("Screen capture to " + file.string() + " failed"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(ScreenCapture, AFreshRunsFrameIsOpaqueBlackAtTheCanvasSize) {
    FrameBuffer& frame = FrameBuffer::current();
    EXPECT_EQ(frame.width(), 1280);
    EXPECT_EQ(frame.height(), 720);
    EXPECT_EQ(frame.pixel(10, 10), Color::black());
    // Outside the canvas a read gives transparent black, which its alpha of 0 tells from the
    // opaque black of a fresh frame.
    EXPECT_EQ(frame.pixel(-1, 0), (Color{0, 0, 0, 0}));
}

}  // namespace
