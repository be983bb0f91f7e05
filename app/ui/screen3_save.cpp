/*
 * Asks the user how to save a graph picture: a hook set by tests answers instead, otherwise the
 * modal dialog runs with `image` published as the current picture, and its confirmed choices are
 * copied into `choice`.
 */
#include "app/ui/screen3_save.h"

#include "framework/messages.h"
#include "framework/ui/controls.h"
#include "platform/cp932.h"
#include "framework/ui/picture_save.h"

namespace app {

std::function<bool(fw::TImageEx*, const std::string&, PictureSaveChoice&)> PictureSaveHook;

bool AskPictureSave(fw::TImageEx* image, const std::string& proposed, PictureSaveChoice& choice) {
  if (PictureSaveHook) return PictureSaveHook(image, proposed, choice);
  fw::CurrentPicture = image;
  bool saved = false;
  {
    fw::TGRSVForm dialog(image ? image->window() : nullptr);
    dialog.Setup(platform::J("グラフ"), proposed);
    dialog.exec();
    saved = fw::DialogYes;
  }
  // Cleared once the dialog is gone, so the global does not outlive this call.
  fw::CurrentPicture = nullptr;
  if (!saved) return false;
  // The extension is replaced with ".EMF" whatever name the dialog returned.
  choice.path = fw::ChangeFileExt(fw::SavePath, ".EMF");
  choice.metafile = fw::MetafileChosen;
  choice.bitmap = fw::BitmapChosen;
  return true;
}

}  // namespace app
