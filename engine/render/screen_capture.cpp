/*
 * Writes a frame buffer to a PNG file through libpng. Errors inside libpng leave by a long jump
 * back into writePng, which then releases the structures, closes the file, logs the reason and
 * removes the file.
 */
#include "engine/render/screen_capture.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <string>

#include "engine/core/log.h"

namespace engine {

namespace {

// libpng reports errors by jumping back to the setjmp in writePng; warnings are not worth a line.
void pngError(png_structp png, png_const_charp message) {
    auto* text = static_cast<std::string*>(png_get_error_ptr(png));
    *text = message;
    // An error handler must not return to libpng, so the message is stored first and the jump
    // comes last.
    png_longjmp(png, 1);
}
void pngWarning(png_structp, png_const_charp) {}

}  // namespace

bool writePng(const FrameBuffer& picture, const std::filesystem::path& file) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) {
        logError("Screen capture to " + file.string() + " failed: the file cannot be opened for writing");
        return false;
    }
    std::string failure;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, pngError, pngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool written = false;
    if (png && info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, out);
        // A screenshot is written while the game runs: favour speed over the last bytes of size.
        png_set_compression_level(png, Z_BEST_SPEED);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
        png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width()), static_cast<png_uint_32>(picture.height()), 8,
                     PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
        png_write_info(png, info);
        // PNG stores the top row first, so row 0 of the buffer becomes the top of the picture.
        for (int y = 0; y < picture.height(); ++y)
            png_write_row(png, picture.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.stride()));
        png_write_end(png, nullptr);
        // Set after the last writing call that can jump, so a jump finds it still false.
        written = true;
    } else if (!png || !info) {
        // After a jump both pointers are set, so this branch is skipped and failure keeps libpng's
        // message.
        failure = "out of memory";
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    // Closing flushes buffered bytes, so a full disk may show only here; an earlier failure keeps
    // its own message.
    if (std::fclose(out) != 0 && written) {
        written = false;
        failure = "the file could not be completed";
    }
    if (!written) {
        logError("Screen capture to " + file.string() + " failed: " + failure);
        std::error_code ignored;
        std::filesystem::remove(file, ignored);  // no half-written picture left behind
    }
    return written;
}

bool captureScreenshot(const std::filesystem::path& file) { return writePng(FrameBuffer::current(), file); }

}  // namespace engine
