// Saved report page files ("RPT") whose pages are played through the Qt back end onto a
// clipped bitmap, as the preview shows them: the page list's reading and the player and
// rasteriser on whatever the pages hold.
// fuzz-options: -rss_limit_mb=2048 -timeout=10
#include <QImage>
#include <algorithm>

#include "fuzz/page_store_fuzz.h"
#include "platform/emf_player.h"
#include "platform/qt/dc_qt.h"
#include "support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::EnsureQtApp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static rptfuzz::InputFile input;
  rpt::TRptPageList list;
  try {
    list.LoadFromFile(input.Write(data, size));
  } catch (const rpt::ERptError&) {
    return 0;
  }
  for (int32_t n = 1; n <= std::min<int32_t>(list.PageCount(), 4); ++n) {
    if (std::optional<std::string> page = list.GetPage(n)) {
      QImage image(200, 283, QImage::Format_RGB32);
      image.fill(Qt::white);
      platform::QtDc dc(image);
      const platform::Rect margin{8, 8, 192, 275};
      const platform::Region clip(margin);
      dc.SelectClipRegion(&clip);
      platform::PlayEnhMetafile(dc, *page, platform::Rect{0, 0, 200, 283});
    }
  }
  return 0;
}
