// Pictures decoded by the system's imaging component (WIC): the banner's
// JPEG and the PNG glyphs alike. COM is entered and left around each
// decoding, so that the program's own COM state (which the shortcuts rely
// on) is the same before and after.
#include <objbase.h>
#include <wincodec.h>

#include <vector>

#include "base/Exception.h"
#include "gui/Graphics.h"
#include "gui/win32/Win32Peer.h"

namespace gui::win32 {

namespace {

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

 private:
  T* p_ = nullptr;
};

class ComScope {
 public:
  ComScope() : hr_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~ComScope() {
    if (SUCCEEDED(hr_)) CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  HRESULT hr_;
};

void Check(HRESULT hr) {
  if (FAILED(hr)) throw base::Exception("Bitmap image is not valid");
}

}  // namespace

TBitmap DecodePicture(std::string_view bytes) {
  ComScope com;
  ComPtr<IWICImagingFactory> factory;
  Check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                         IID_IWICImagingFactory, reinterpret_cast<void**>(factory.Out())));
  ComPtr<IWICStream> stream;
  Check(factory->CreateStream(stream.Out()));
  // WIC reads the bytes in place; it does not write to them.
  auto* data = reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data()));
  Check(stream->InitializeFromMemory(data, static_cast<DWORD>(bytes.size())));
  ComPtr<IWICBitmapDecoder> decoder;
  Check(factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                         decoder.Out()));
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
