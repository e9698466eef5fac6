/*
 * Converts a surface to 8-bit RGB or RGBA rows and has libpng write them to a file. WritePng first
 * sets up what owns memory or a handle: the converted surface, the table of row pointers and the
 * open file. Encode borrows these, so a libpng error can jump out of it while WritePng's owners
 * still release them on return. Failures come back as an Error naming the file.
 */
#include "engine/render/PngFile.h"

#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace engine {

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// libpng reports errors by jumping back to the setjmp in Encode; nothing between holds resources of
// its own, so the jump skips no destructor.
bool Encode(std::FILE* out, const SDL_Surface& rows, bool alpha, std::vector<png_bytep>& pointers) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // png and info are set before this point and left alone until the end, so both still hold good
  // values when an error lands here.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, out);
  png_set_compression_level(png, Z_BEST_SPEED);
  // One cheap filter instead of trying all five on every row.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_IHDR(png, info, static_cast<png_uint_32>(rows.w), static_cast<png_uint_32>(rows.h), 8,
               alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // libpng keeps the pointers and not the rows, so table and surface must outlive png_write_png.
  png_set_rows(png, info, pointers.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

Status WritePng(const SDL_Surface& picture, const std::filesystem::path& file) {
  const bool alpha = picture.format->Amask != 0;
  // RGBA32 and RGB24 name byte orders in memory, which is how libpng reads rows on either
  // endianness.
  SurfaceHandle rows(SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(&picture),
                                              alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24, 0));
  if (!rows) return Error{std::string("cannot convert the picture for ") + file.string() + ": " + SDL_GetError()};
  std::vector<png_bytep> pointers(static_cast<std::size_t>(rows->h));
  for (int y = 0; y < rows->h; ++y) {
    // Rows may be padded, so they are stepped by pitch and not by width.
    pointers[static_cast<std::size_t>(y)] = static_cast<png_bytep>(rows->pixels) + y * rows->pitch;
  }
  std::unique_ptr<std::FILE, FileCloser> out(std::fopen(file.c_str(), "wb"));
  if (!out) return Error{"cannot write " + file.string()};
  if (!Encode(out.get(), *rows, alpha, pointers)) return Error{"cannot encode " + file.string()};
  // FileCloser discards the result of fclose, so buffered bytes are pushed out here, where a full
  // disk can still be reported.
  if (std::fflush(out.get()) != 0) return Error{"cannot write " + file.string()};
  return {};
}

}  // namespace engine
