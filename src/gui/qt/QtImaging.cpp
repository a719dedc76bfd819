// JPEG decoding on libjpeg. libjpeg reports errors by calling error_exit,
// which must not return; we leave it with longjmp, so the functions that
// hold the jump buffer keep only plain C data alive across it.
#include "gui/qt/QtImaging.h"

#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>

#include "base/Exception.h"

namespace gui::qt {

namespace {

struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

void OnError(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  std::longjmp(err->jump, 1);
}

void OnMessage(j_common_ptr) {}  // warnings are not shown to anyone

// Returns 0 on success, else libjpeg's message code (never 0 for an error).
int ReadHeader(jpeg_decompress_struct* cinfo, ErrorManager* err, const unsigned char* data,
               unsigned long size) {
  if (setjmp(err->jump)) return err->pub.msg_code == 0 ? -1 : err->pub.msg_code;
  jpeg_create_decompress(cinfo);
  jpeg_mem_src(cinfo, data, size);
  jpeg_read_header(cinfo, TRUE);
  cinfo->out_color_space = JCS_RGB;  // grey-scale and YCbCr alike come out as RGB
  jpeg_start_decompress(cinfo);
  return 0;
}

int ReadPixels(jpeg_decompress_struct* cinfo, ErrorManager* err, std::uint32_t* out) {
  if (setjmp(err->jump)) return err->pub.msg_code == 0 ? -1 : err->pub.msg_code;
  const JDIMENSION width = cinfo->output_width;
  JSAMPARRAY row =
      (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE, width * 3, 1);
  while (cinfo->output_scanline < cinfo->output_height) {
    std::uint32_t* dst = out + static_cast<std::size_t>(cinfo->output_scanline) * width;
    jpeg_read_scanlines(cinfo, row, 1);
    for (JDIMENSION x = 0; x < width; ++x) {
      const JSAMPLE* p = row[0] + x * 3;
      dst[x] = 0xFF000000u | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    }
  }
  jpeg_finish_decompress(cinfo);
  return 0;
}

[[noreturn]] void Fail(jpeg_decompress_struct* cinfo, int code) {
  jpeg_destroy_decompress(cinfo);
  throw base::Exception("JPEG error #" + std::to_string(code));
}

}  // namespace

TBitmap DecodeJpeg(std::string_view bytes) {
  jpeg_decompress_struct cinfo{};
  ErrorManager err{};
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = OnError;
  err.pub.output_message = OnMessage;

  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  if (int code = ReadHeader(&cinfo, &err, data, static_cast<unsigned long>(bytes.size()));
      code != 0) {
    Fail(&cinfo, code);
  }
  const int width = static_cast<int>(cinfo.output_width);
  const int height = static_cast<int>(cinfo.output_height);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) *
                                    static_cast<std::size_t>(height));
  if (int code = ReadPixels(&cinfo, &err, pixels.data()); code != 0) Fail(&cinfo, code);
  jpeg_destroy_decompress(&cinfo);
  return TBitmap(width, height, std::move(pixels));
}

}  // namespace gui::qt
