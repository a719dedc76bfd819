// Pictures decoded by the system's imaging component (WIC): JPEG, PNG and
// BMP alike. COM is entered and left around each decoding, so that the
// program's own COM state (which the shortcuts rely on) is the same before
// and after. The program's own pictures, which the build lays in as 32-bit
// bitmaps, are read without it (ReadPlainBitmap).
#include <objbase.h>
#include <wincodec.h>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "base/Exception.h"
#include "gui/Graphics.h"
#include "gui/win32/Win32Peer.h"
#include "platform/win32/Ole32.h"

namespace gui::win32 {

namespace {

namespace ole32 = platform::win32::ole32;

template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ~ComPtr() {
    if (p_) p_->Release();
  }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  T** Out() { return &p_; }
  T* operator->() const { return p_; }
  T* Get() const { return p_; }
  void Swap(ComPtr& other) { std::swap(p_, other.p_); }

 private:
  T* p_ = nullptr;
};

class ComScope {
 public:
  ComScope() : hr_(ole32::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~ComScope() {
    if (SUCCEEDED(hr_)) ole32::CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  HRESULT hr_;
};

void Check(HRESULT hr) {
  if (FAILED(hr)) throw base::Exception("Bitmap image is not valid");
}

// The decoder the bytes' signature names. Asking the factory to find one
// reads every registered codec's patterns from the registry, which under
// Wine is most of the first decoding's time (90 ms of the 100 on a busy machine).
const CLSID* DecoderFor(std::string_view bytes) {
  if (bytes.starts_with("\x89PNG\r\n\x1a\n")) return &CLSID_WICPngDecoder;
  if (bytes.starts_with("\xff\xd8\xff")) return &CLSID_WICJpegDecoder;
  if (bytes.starts_with("BM")) return &CLSID_WICBmpDecoder;
  return nullptr;
}

// The named decoder, or (for other bytes, or where that decoder is missing
// or refuses them) whichever the factory finds.
void MakeDecoder(IWICImagingFactory& factory, IWICStream& stream, std::string_view bytes,
                 ComPtr<IWICBitmapDecoder>& decoder) {
  if (const CLSID* clsid = DecoderFor(bytes)) {
    ComPtr<IWICBitmapDecoder> named;
    if (SUCCEEDED(ole32::CoCreateInstance(*clsid, nullptr, CLSCTX_INPROC_SERVER,
                                          IID_IWICBitmapDecoder,
                                          reinterpret_cast<void**>(named.Out()))) &&
        SUCCEEDED(named->Initialize(&stream, WICDecodeMetadataCacheOnDemand))) {
      decoder.Swap(named);
      return;
    }
    Check(stream.Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr));
  }
  Check(factory.CreateDecoderFromStream(&stream, nullptr, WICDecodeMetadataCacheOnDemand,
                                        decoder.Out()));
}

}  // namespace

TBitmap DecodePicture(std::string_view bytes) {
  if (std::optional<TBitmap> plain = ReadPlainBitmap(bytes)) return std::move(*plain);
  ComScope com;
  ComPtr<IWICImagingFactory> factory;
  Check(ole32::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IWICImagingFactory, reinterpret_cast<void**>(factory.Out())));
  ComPtr<IWICStream> stream;
  Check(factory->CreateStream(stream.Out()));
  // WIC reads the bytes in place; it does not write to them.
  auto* data = reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data()));
  Check(stream->InitializeFromMemory(data, static_cast<DWORD>(bytes.size())));
  ComPtr<IWICBitmapDecoder> decoder;
  MakeDecoder(*factory.Get(), *stream.Get(), bytes, decoder);
  ComPtr<IWICBitmapFrameDecode> frame;
  Check(decoder->GetFrame(0, frame.Out()));
  ComPtr<IWICFormatConverter> converter;
  Check(factory->CreateFormatConverter(converter.Out()));
  Check(converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone,
                              nullptr, 0.0, WICBitmapPaletteTypeCustom));
  UINT width = 0, height = 0;
  Check(converter->GetSize(&width, &height));
  // BGRA bytes read as one little-endian word are 0xAARRGGBB.
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  Check(converter->CopyPixels(nullptr, width * 4, static_cast<UINT>(pixels.size() * 4),
                              reinterpret_cast<BYTE*>(pixels.data())));
  return TBitmap(static_cast<int>(width), static_cast<int>(height), std::move(pixels));
}

}  // namespace gui::win32
