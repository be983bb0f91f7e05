// The picture save dialog and the BMP/JPEG conversion routines.
#include "framework/ui/picture_save.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "framework/convert.h"
#include "framework/file_names.h"
#include "framework/input_state.h"
#include "framework/messages.h"
#include "framework/ui/controls.h"
#include "framework/ui/form_utils.h"
#include "framework/ui/input_behaviour.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "platform/image_codecs.h"
#include "platform/mbcs.h"
#include "platform/path.h"
#include "platform/qt/dc_qt.h"
#include "platform/qt/picture_qt.h"
#include "platform/qt/qt_text.h"
#include "platform/ui.h"
#include "framework/ui/metafile_picture.h"

namespace fw {

using platform::J;

// Kind set by Setup: 1 picture, 2 graph, 3 chart, 0 none. The visible controls, the target files
// and the forced extension all depend on it.
int SaveKind = 0;
// SavePath is the current target; GivenSavePath keeps the path Setup received so that SBTN2 can
// restore it.
std::string SavePath;
std::string GivenSavePath;
// Sources the caller sets before showing the dialog: the picture for kinds 1 and 2, the chart for
// kind 3.
fw::TImageEx* CurrentPicture = nullptr;
ChartSource* CurrentChart = nullptr;
// While true, the dialog asks no questions, shows no success message and disables the name
// controls and cancel (see Silent).
bool MakingReportMetafiles = false;
// Set when a graph or chart is saved, to report which of the two formats were ticked.
bool MetafileChosen = false;
bool BitmapChosen = false;

// When set, this replaces SBTN1's file dialog. It receives the current path and the filter and
// returns the chosen path, or nothing.
std::function<std::optional<std::string>(const std::string&, const std::string&)> TGRSVForm::BrowseHook;

namespace {

constexpr int kEditCode = 1000;
constexpr char kCr = '\r';

// The hour-glass pointer for the lifetime of the object.
struct WaitCursor {
  WaitCursor() { platform::CurrentUi().SetCursorShape(platform::CursorShape::Wait); }
  ~WaitCursor() { platform::CurrentUi().SetCursorShape(platform::CursorShape::Default); }
};

bool WriteFile(const std::string& path, const std::string& bytes, std::string* error) {
  std::string why;
  // An empty byte string counts as a failure, as does a failed atomic write. The error text names
  // the file and adds the platform's reason when one is given.
  if (!bytes.empty() && platform::WriteFileBytesAtomic(path, bytes, &why)) return true;
  if (error) {
    *error = J("ファイル名 ： ") + path + kCr + kCr + J("ファイルを保存できませんでした。");
    if (!why.empty()) *error += " (" + why + ")";
  }
  return false;
}

bool ReadFile(const std::string& path, std::string& bytes, std::string* error) {
  if (platform::ReadFileBytes(path, bytes)) return true;
  if (error) *error = J("ファイル名 ： ") + path + kCr + kCr + J("ファイルを読み込めませんでした。");
  return false;
}

// A name in the system's temporary folder that no file has.
std::string UniqueTempName(const std::string& ext) {
  // The counter and the process id keep names apart across calls and across running instances; a
  // name that already exists is skipped.
  static int counter = 0;
  const std::string base = platform::TempFolder() + "HarvSimChart-" +
                           std::to_string(QCoreApplication::applicationPid()) + "-";
  for (;;) {
    const std::string name = base + std::to_string(++counter) + ext;
    if (!platform::GetFileInfo(name).exists) return name;
  }
}

// A temporary name beside `path` for writing it through a rename.
std::string SiblingTempName(const std::string& path) {
  static int counter = 0;
  for (;;) {
    const std::string name = path + ".~" + std::to_string(QCoreApplication::applicationPid()) + "-" +
                             std::to_string(++counter);
    if (!platform::GetFileInfo(name).exists) return name;
  }
}

// Lets `write` produce the file under a temporary name, then renames it over `path`.
bool WriteThroughTemp(const std::string& path, const std::function<bool(const std::string&)>& write,
                      std::string* error) {
  const std::string temp = SiblingTempName(path);
  // The temporary file must exist after write returns true, and only then is it renamed over path.
  // On any failure the temporary file is removed and a generic error naming path is set.
  if (write(temp) && platform::FileExists(temp) && platform::RenamePath(temp, path)) return true;
  platform::RemoveFile(temp);
  if (error) *error = J("ファイル名 ： ") + path + kCr + kCr + J("ファイルを保存できませんでした。");
  return false;
}

}  // namespace

std::string SaveFormatName(int index) {
  static const char* const kNames[] = {"なし", "ビットマップ", "ＪＰＥＧ", "アイコン", "拡張メタ"};
  // Indexes 0 to 4 are valid and anything else gives an empty name. BBTN1Click uses 1, 2 and 4.
  return index >= 0 && index <= 4 ? J(kNames[index]) : std::string();
}

int SaveKindOf(const std::string& kindText) {
  // The markers are tested in the order 1, 2, 3 and the first match wins. No match gives 0, which
  // has no save branch.
  if (fw::ContainsStr(J("画像"), kindText)) return 1;
  if (fw::ContainsStr(J("グラ"), kindText)) return 2;
  if (fw::ContainsStr(J("チャ"), kindText)) return 3;
  return 0;
}

std::string ChangeFileExt(const std::string& path, const std::string& ext) {
  // The last '.' after the last separator, found character by character (a trail byte 0x5C is
  // no separator).
  size_t dot = std::string::npos;
  for (size_t i = 0; i < path.size(); ++i) {
    const char c = path[i];
    // A drive colon or backslash resets the candidate, so a dot in a folder name is ignored:
    // "C:\a.b\file" gets ext appended.
    if (c == '\\' || c == ':') dot = std::string::npos;
    if (c == '.') dot = i;
    // The trail byte of a double-byte character is skipped, so it is never taken for a separator
    // or a dot.
    if (platform::IsCp932LeadByte(static_cast<unsigned char>(c))) ++i;
  }
  // With no dot, ext is appended ("pic" becomes "pic.BMP"); otherwise it replaces everything from
  // the dot ("pic.emf" becomes "pic.BMP").
  if (dot == std::string::npos) return path + ext;
  return path.substr(0, dot) + ext;
}

// ---- Conversion routines

bool SaveImageAsBmpJpg(const QImage& image, const std::string& path, bool bmp, bool jpg, std::string* error) {
  // Nothing ticked counts as success and writes no file.
  if (!bmp && !jpg) return true;
  WaitCursor wait;
  const platform::Dib dib = platform::DibFromImage(image);
  // The BMP is written first; if it fails, the JPEG is not attempted and error holds the BMP's
  // message.
  if (bmp && !WriteFile(ChangeFileExt(path, ".BMP"), platform::EncodeBmp24(dib), error)) return false;
  if (jpg && !WriteFile(ChangeFileExt(path, ".JPG"), platform::EncodeJpeg(dib, kJpegQuality), error)) return false;
  return true;
}

namespace {

// Reads `from`, decodes it, encodes it again and writes `to`; nothing when `from` is missing.
bool ConvertFile(const std::string& from, const std::string& to,
                 std::optional<platform::Dib> (*decode)(std::string_view, std::string*),
                 const std::function<std::string(const platform::Dib&)>& encode, const char* kindUtf8,
                 std::string* error) {
  // A missing source returns false without setting error.
  if (!platform::FileExists(from)) return false;
  WaitCursor wait;
  std::string bytes;
  if (!ReadFile(from, bytes, error)) return false;
  // The decoder is not asked for its own error text; the message below names the file and the
  // expected kind.
  const std::optional<platform::Dib> dib = decode(bytes, nullptr);
  if (!dib) {
    if (error) *error = J("ファイル名 ： ") + from + kCr + kCr + J(kindUtf8) + J("として読めません。");
    return false;
  }
  return WriteFile(to, encode(*dib), error);
}

}  // namespace

bool ConvertBmpToJpeg(const std::string& bmpPath, const std::string& jpgPath, std::string* error) {
  return ConvertFile(
      bmpPath, jpgPath, platform::DecodeBmp,
      [](const platform::Dib& dib) { return platform::EncodeJpeg(dib, kJpegQuality); }, "ビットマップ", error);
}

// The BMP is always written at 24 bits, whatever depth is asked for.
bool ConvertJpegToBmp(const std::string& jpgPath, const std::string& bmpPath, int /*bitsPerPixel*/, std::string* error) {
  return ConvertFile(jpgPath, bmpPath, platform::DecodeJpeg, platform::EncodeBmp24, "ＪＰＥＧ", error);
}

// ---- TGRSVForm

TGRSVForm::TGRSVForm(QWidget* parent) : QDialog(parent) {
  // The object names follow the prefix-plus-number scheme that FindComp searches, such as EDIT1
  // and SBTN1.
  setObjectName("GRSVForm");
  setWindowTitle(QString::fromUtf8("？画像の保存"));
  setMinimumSize(500, 290);
  resize(500, 290);

  LBL0 = new QLabel(this);
  LBL0->setObjectName("LBL0");
  LBL0->setGeometry(8, 6, 484, 20);
  QFont bold = LBL0->font();
  bold.setBold(true);
  LBL0->setFont(bold);

  PNL1 = new QFrame(this);
  PNL1->setObjectName("PNL1");
  static_cast<QFrame*>(PNL1)->setFrameShape(QFrame::Panel);
  static_cast<QFrame*>(PNL1)->setFrameShadow(QFrame::Sunken);
  PNL1->setGeometry(8, 30, 200, 180);
  IMAG1 = new fw::TImageEx(PNL1);
  IMAG1->setObjectName("IMAG1");
  // The image stretches to fill its geometry; FitPreview sizes that geometry to keep the picture's
  // aspect ratio.
  IMAG1->SetStretch(true);
  IMAG1->setGeometry(2, 2, 196, 176);

  LBL2 = new QLabel(QString::fromUtf8("Size ??? × ??? Pixcel"), this);
  LBL2->setObjectName("LBL2");
  LBL2->setToolTip(QString::fromUtf8("画像サイズ"));
  LBL2->setGeometry(8, 214, 200, 20);

  EDIT1 = new fw::TEditEx(this);
  EDIT1->setObjectName("EDIT1");
  EDIT1->SetCellFrame(false);  // a plain field of the dialog, not an editor over a grid cell
  fw::SetTag(EDIT1, kEditCode);
  EDIT1->SetEditType(fw::TEditType::etString);
  EDIT1->setGeometry(216, 30, 240, 24);
  EDIT1->OnEnter = [](QWidget* s) { fw::EditEnter(s); };
  EDIT1->OnKeyDown = fw::EditKeyDown;
  // The typed key is saved first because EditKeyPress may change it. Tab, Enter or Escape moves
  // focus to BTN1, which ends the edit and runs OnExit.
  EDIT1->OnKeyPress = [this](QWidget* s, uint8_t& key) {
    const uint8_t typed = key;
    fw::EditKeyPress(s, key);
    if (typed == 9 || typed == 13 || typed == 27) BTN1->setFocus(Qt::OtherFocusReason);  // ends the edit
  };
  EDIT1->OnExit = [this](QWidget* s) {
    fw::EditExit(s);
    // The name is committed only when the edit changed the text; otherwise the path display is
    // simply refreshed.
    if (!fw::Input.InputUnchanged) CommitName(fw::Input.InputText);
    ShowPath();
    UpdateControls();
    fw::ShowStatus("");
  };

  SBTN1 = new QToolButton(this);
  SBTN1->setObjectName("SBTN1");
  SBTN1->setText(QString::fromUtf8("参照"));
  SBTN1->setToolTip(QString::fromUtf8("別の保存場所を指定する"));
  SBTN1->setGeometry(460, 30, 32, 24);
  connect(SBTN1, &QToolButton::clicked, this, [this] { SBTN1Click(); });

  SBTN2 = new QToolButton(this);
  SBTN2->setObjectName("SBTN2");
  SBTN2->setText(QString::fromUtf8("保存ファイル名..."));
  SBTN2->setToolTip(QString::fromUtf8("編集前のファイル名に戻す"));
  SBTN2->setGeometry(216, 58, 120, 22);
  connect(SBTN2, &QToolButton::clicked, this, [this] { SBTN2Click(); });

  CBTN1 = new QCheckBox(QString::fromUtf8("短縮パス名"), this);
  CBTN1->setObjectName("CBTN1");
  CBTN1->setToolTip(QString::fromUtf8("チェックするとファイルパス名が短縮表示されます"));
  CBTN1->setGeometry(344, 58, 96, 22);
  // Toggling changes only how SavePath is displayed, never the path itself.
  connect(CBTN1, &QCheckBox::toggled, this, [this] { ShowPath(); });

  LBL3 = new QLabel(QString::fromUtf8("上書き"), this);
  LBL3->setObjectName("LBL3");
  LBL3->setAutoFillBackground(true);
  QPalette yellow = LBL3->palette();
  yellow.setColor(QPalette::Window, Qt::yellow);
  LBL3->setPalette(yellow);
  LBL3->setAlignment(Qt::AlignCenter);
  LBL3->setGeometry(444, 58, 48, 22);
  // Shown by UpdateControls when any target file already exists.
  LBL3->hide();

  auto group = [this](const char* name, const char* title) {
    auto* g = new QGroupBox(QString::fromUtf8(title), this);
    g->setObjectName(name);
    g->setGeometry(216, 90, 276, 72);
    return g;
  };
  auto check = [](QGroupBox* g, const char* name, const char* text, int y, bool ticked) {
    auto* c = new QCheckBox(QString::fromUtf8(text), g);
    c->setObjectName(name);
    c->setGeometry(12, y, 250, 22);
    c->setChecked(ticked);
    return c;
  };
  GBOX1 = group("GBOX1", "＜保存形式（１）＞");
  CBTN1_1 = check(GBOX1, "CBTN1_1", "ビットマップ形式(*.&BMP)", 20, true);
  CBTN1_2 = check(GBOX1, "CBTN1_2", "ＪＰＥＧ形式(*.&JPG)", 44, false);
  GBOX2 = group("GBOX2", "＜保存形式（２）＞");  // at the same place as GBOX1
  CBTN2_2 = check(GBOX2, "CBTN2_2", "ビットマップ形式(*.&BMP)", 44, false);
  CBTN2_1 = check(GBOX2, "CBTN2_1", "拡張メタﾌｧｲﾙ形式(*.&EMF)", 20, true);
  for (QCheckBox* c : {CBTN1_1, CBTN1_2, CBTN2_1, CBTN2_2}) {
    // Each tick change re-evaluates whether saving is possible and whether the overwrite mark
    // shows.
    connect(c, &QCheckBox::toggled, this, [this] { UpdateControls(); });
  }

  LBL_Msg = new QLabel(QString::fromUtf8("※〔グラフ〕は呼出側で保存すること"), this);
  LBL_Msg->setObjectName("LBL_Msg");
  LBL_Msg->setToolTip(QString::fromUtf8("開発者のみ表示"));
  LBL_Msg->setGeometry(216, 168, 276, 20);
  LBL_Msg->hide();

  BBTN1 = new QPushButton(QString::fromUtf8("実行(&Y)..."), this);
  BBTN1->setObjectName("BBTN1");
  BBTN1->setGeometry(296, 250, 96, 30);
  connect(BBTN1, &QPushButton::clicked, this, [this] { BBTN1Click(); });
  BTN1 = new QPushButton(QString::fromUtf8("中止(&N)"), this);
  BTN1->setObjectName("BTN1");
  BTN1->setGeometry(396, 250, 96, 30);
  connect(BTN1, &QPushButton::clicked, this, [this] { BTN1Click(); });
  // Neither button becomes the default on focus, leaving Enter in the name field to its key
  // handler.
  BBTN1->setAutoDefault(false);
  BTN1->setAutoDefault(false);

  // Cleared so that a dialog closed without saving reports no.
  fw::DialogYes = false;
}

TGRSVForm::~TGRSVForm() = default;

bool TGRSVForm::Silent() const { return MakingReportMetafiles; }

void TGRSVForm::Setup(const std::string& kindText, const std::string& path) {
  // An unmatched kind text gives kind 0: the title is unchanged, both format groups are hidden and
  // saving is disabled because no source counts.
  SaveKind = SaveKindOf(kindText);
  SavePath = fw::NormalizePath(path);
  GivenSavePath = SavePath;
  static const char* const kTitles[] = {nullptr, "イメージ画像の保存（ビットマップ）", "グラフの保存（拡張メタファイル）",
                                        "チャートの保存（拡張メタファイル）"};
  if (SaveKind >= 1 && SaveKind <= 3) {
    setWindowTitle(QString::fromUtf8(kTitles[SaveKind]));
    LBL0->setText(QString::fromUtf8(kTitles[SaveKind]));
  }
  UpdateControls();
}

// Kind 1 derives .BMP and .JPG names from SavePath. Kinds 2 and 3 use SavePath as it is for the
// metafile, plus a .BMP beside it. Kind 0 lists none.
std::vector<std::string> TGRSVForm::TargetFiles() const {
  std::vector<std::string> files;
  switch (SaveKind) {
    case 1:
      if (CBTN1_1->isChecked()) files.push_back(ChangeFileExt(SavePath, ".BMP"));
      if (CBTN1_2->isChecked()) files.push_back(ChangeFileExt(SavePath, ".JPG"));
      break;
    case 2:
    case 3:
      if (CBTN2_1->isChecked()) files.push_back(SavePath);
      if (CBTN2_2->isChecked()) files.push_back(ChangeFileExt(SavePath, ".BMP"));
      break;
    default:
      break;
  }
  return files;
}

void TGRSVForm::UpdateControls() {
  // There is something to save when the picture is non-null for kinds 1 and 2, or when a chart is
  // set for kind 3.
  const bool source = ((SaveKind == 1 || SaveKind == 2) && CurrentPicture && !CurrentPicture->Picture().isNull()) ||
                      (SaveKind == 3 && CurrentChart);
  // Kind 0 falls through to the second group's boxes.
  const bool format = SaveKind == 1 ? CBTN1_1->isChecked() || CBTN1_2->isChecked()
                                    : CBTN2_1->isChecked() || CBTN2_2->isChecked();
  GBOX1->setVisible(SaveKind == 1);
  GBOX2->setVisible(SaveKind == 2 || SaveKind == 3);
  const bool silent = Silent();
  SBTN2->setEnabled(!silent);
  BTN1->setEnabled(!silent);
  SBTN1->setEnabled(!silent && source);
  EDIT1->setEnabled(!silent && source);
  // Saving needs a source, at least one ticked format, a preview that loaded (the size label not
  // showing its no-picture text) and a valid file name.
  BBTN1->setEnabled(source && format && LBL2->text() != QString::fromUtf8("画像なし") &&
                    fw::IsValidFileName(SavePath, false));
  LBL_Msg->setVisible(SaveKind == 2);
  bool exists = false;
  for (const std::string& f : TargetFiles()) exists = exists || platform::FileExists(f);
  LBL3->setVisible(exists);
}

void TGRSVForm::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // The preview is loaded here because LoadPreview does nothing while the dialog is hidden.
  LoadPreview();
  // The pointer goes to the save button when saving is possible, otherwise to cancel.
  fw::MovePointerToControl(BBTN1->isEnabled() ? static_cast<QWidget*>(BBTN1) : BTN1);
}

void TGRSVForm::FitPreview() {
  const QImage& pic = IMAG1->Picture();
  // The picture is fitted inside the panel's contents, less one pixel on each side.
  const QRect area = PNL1->contentsRect().adjusted(1, 1, -1, -1);
  if (pic.isNull() || area.isEmpty()) {
    IMAG1->setGeometry(area);
    return;
  }
  // Larger pictures are scaled down keeping their aspect ratio; smaller ones keep their size. Both
  // are centred: in a 200×100 area a 400×100 picture becomes 200×50, placed 25 below the top.
  QSize fitted = pic.size().scaled(area.size(), Qt::KeepAspectRatio);
  if (pic.width() <= area.width() && pic.height() <= area.height()) fitted = pic.size();
  IMAG1->setGeometry(area.left() + (area.width() - fitted.width()) / 2,
                     area.top() + (area.height() - fitted.height()) / 2, fitted.width(), fitted.height());
}

void TGRSVForm::LoadPreview() {
  if (!isVisible()) return;
  ShowPath();
  // The label and image are reset first, so a failed load leaves the no-picture state, which
  // disables saving.
  LBL2->setText(QString::fromUtf8("画像なし"));
  IMAG1->SetPicture(QImage());
  QImage picture;
  if ((SaveKind == 1 || SaveKind == 2) && CurrentPicture) {
    picture = CurrentPicture->Picture();
  } else if (SaveKind == 3 && CurrentChart) {
    // A chart is previewed by writing a temporary metafile, loading it and converting it to an
    // image. The temporary file is removed whether or not this worked.
    const std::string temp = UniqueTempName(".EMF");
    if (CurrentChart->WriteMetafileFile(temp)) {
      if (std::unique_ptr<TGraphic> graphic = LoadPicture(temp)) picture = platform::GraphicToImage(*graphic);
    }
    platform::RemoveFile(temp);
  }
  if (!picture.isNull()) {
    IMAG1->SetPicture(picture);
    LBL2->setText(QString::fromUtf8("Size %1 × %2 Pixcel").arg(picture.width()).arg(picture.height()));
  }
  FitPreview();
  UpdateControls();
}

void TGRSVForm::ShowPath() {
  // The field shows the abbreviated path when CBTN1 is ticked; the tooltip always shows the full
  // path.
  EDIT1->SetText(CBTN1->isChecked() ? fw::AbbreviatePath(SavePath) : SavePath);
  EDIT1->setToolTip(platform::ToQString(SavePath));
}

void TGRSVForm::CommitName(const std::string& typed) {
  // A commit started while one is running is ignored; the message box shown below may move the
  // focus and end the edit again.
  if (committing_) return;
  committing_ = true;
  // A name typed without a folder belongs in the folder the dialog shows.
  std::string text = fw::TrimBoth(typed);
  // A name has a folder if its second character is a drive colon or it contains a backslash;
  // otherwise SavePath's folder is put in front of it.
  const bool hasFolder = (text.size() >= 2 && text[1] == ':') || fw::ContainsStr("\\", text);
  if (!hasFolder && !text.empty()) {
    fw::SplitFileName(SavePath);
    text = fw::FileDir + text;
  }
  fw::SplitFileName(text);
  // An empty base name gets a message box and an error status, and any other invalid name gets
  // only the status. In both cases SavePath is kept.
  if (fw::TrimBoth(fw::FileBaseName).empty()) {
    fw::MsgDialog(J("ファイル名 ： ") + typed + "\r\r" + J("ファイル名が正しくありません。"), 3, 1);
    fw::ShowErrorStatus(J("保存ファイル名が正しくありません。"));
  } else if (!fw::IsValidFileName(text, true)) {
    fw::ShowErrorStatus(J("保存ファイル名が正しくありません。"));
  } else {
    const std::string path = fw::NormalizePath(text);
    // The extension is forced by kind: "C:\x\out.png" becomes "C:\x\out.BMP" for kind 1 and
    // "C:\x\out.EMF" otherwise.
    SavePath = ChangeFileExt(path, SaveKind == 1 ? ".BMP" : ".EMF");
    fw::MovePointerToControl(BBTN1);
  }
  // The display is refreshed in every case, so a rejected name is replaced by the kept path.
  ShowPath();
  UpdateControls();
  fw::ShowStatus("");
  committing_ = false;
}

void TGRSVForm::SBTN1Click() {
  const std::string filter = SaveKind == 1 ? J("保存ファイル(*.BMP)|*.BMP") : J("保存ファイル(*.EMF)|*.EMF");
  std::optional<std::string> chosen;
  if (BrowseHook) {
    chosen = BrowseHook(SavePath, filter);
  } else {
    QFileDialog dialog(this);
    dialog.setObjectName("SAVEPD");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(SaveKind == 1 ? QStringLiteral("*.BMP *.bmp") : QStringLiteral("*.EMF *.emf"));
    // The current path is preselected only if it converts to a native path.
    if (auto native = platform::ToNativePath(SavePath)) dialog.selectFile(QString::fromStdString(*native));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
      // A chosen name that cannot be converted back yields nothing plus a message, and the dialog
      // is left unchanged.
      chosen = platform::ToInsidePath(dialog.selectedFiles().first().toStdString());
      if (!chosen) {
        fw::MsgDialog(J("このファイル名には使えない文字が含まれているので、扱うことができません。"), 3, 1);
      }
    }
  }
  if (!chosen) return;
  // A name without extension gets the current one (the commit forces the kind's extension).
  CommitName(*chosen);
}

void TGRSVForm::SBTN2Click() {
  fw::MsgDialog(J("編集前のファイル名に戻しますか？"), 2, 2);
  // DialogYes carries the answer to the yes/no message.
  if (!fw::DialogYes) return;
  SavePath = GivenSavePath;
  ShowPath();
  UpdateControls();
}

void TGRSVForm::BBTN1Click() {
  const std::vector<std::string> targets = TargetFiles();
  // In silent mode the confirmation is skipped and the save runs at once.
  if (!Silent()) {
    std::string question;
    for (const std::string& f : targets) {
      if (!question.empty()) question += kCr;
      question += J("保存ファイル名 ： ") + f;
    }
    std::string formats;
    auto addFormat = [&](bool ticked, int index) {
      if (!ticked) return;
      if (!formats.empty()) formats += J("・");
      formats += SaveFormatName(index);
    };
    if (SaveKind == 1) {
      addFormat(CBTN1_1->isChecked(), 1);
      addFormat(CBTN1_2->isChecked(), 2);
    } else {
      addFormat(CBTN2_1->isChecked(), 4);
      addFormat(CBTN2_2->isChecked(), 1);
    }
    question += std::string(2, kCr) + J("保存ファイル形式 ： ") + formats + J("ファイル形式");
    std::vector<std::string> existing;
    for (const std::string& f : targets) {
      if (platform::FileExists(f)) existing.push_back(f);
    }
    if (!existing.empty()) {
      question += std::string(2, kCr) + J("※既に同名のファイルがあります。");
      // Existing files are listed one by one only when more than one target is saved.
      if (targets.size() > 1) {
        for (const std::string& f : existing) question += kCr + J("　") + f;
      }
      fw::MsgDialog(question + std::string(2, kCr) + J("上書き保存しますか？"), 3, 3);
    } else {
      fw::MsgDialog(question + std::string(2, kCr) + J("保存しますか？"), 2, 2);
    }
    // If the user declines, the pointer moves to cancel and the dialog stays open.
    if (!fw::DialogYes) {
      fw::MovePointerToControl(BTN1);
      return;
    }
  }

  fw::SplitFileName(SavePath);
  const std::string folder = fw::FileDir;
  // Any missing folders of the target are created before writing.
  if (!folder.empty() && !platform::FolderExists(folder)) platform::MakeFolders(folder);

  std::string error;
  bool ok = true;
  if (SaveKind == 1) {
    // BBTN1 is enabled only when a non-null picture is set for this kind, which this call relies
    // on.
    ok = SaveImageAsBmpJpg(CurrentPicture->Picture(), SavePath, CBTN1_1->isChecked(), CBTN1_2->isChecked(), &error);
    if (ok && !Silent()) fw::MsgDialog(J("〔イメージ画像〕を保存しました。"), 1, 1);
  } else if (SaveKind == 2) {
    // For a graph, only the bitmap is written here; the metafile choice is left in MetafileChosen.
    MetafileChosen = CBTN2_1->isChecked();
    BitmapChosen = CBTN2_2->isChecked();
    if (CBTN2_2->isChecked()) {
      ok = SaveImageAsBmpJpg(CurrentPicture->Picture(), SavePath, true, false, &error);
    }
  } else if (SaveKind == 3) {
    MetafileChosen = CBTN2_1->isChecked();
    BitmapChosen = CBTN2_2->isChecked();
    if (CBTN2_1->isChecked()) {
      // Each chart format is written under a temporary sibling name and then renamed, and the
      // temporary file is removed if the write fails. A failed metafile write skips the bitmap.
      ok = WriteThroughTemp(SavePath, [](const std::string& t) { return CurrentChart->WriteMetafileFile(t); }, &error);
    }
    if (ok && CBTN2_2->isChecked()) {
      ok = WriteThroughTemp(ChangeFileExt(SavePath, ".BMP"),
                            [](const std::string& t) { return CurrentChart->WriteBitmapFile(t); }, &error);
    }
    if (ok && !Silent()) fw::MsgDialog(J("〔チャート〕を保存しました。"), 1, 1);
  }
  // On failure the error is shown and the dialog stays open, reporting no.
  if (!ok) {
    fw::MsgDialog(error, 4, 1);
    fw::DialogYes = false;
    UpdateControls();
    return;
  }
  // ShowPictureSaveDialog sets DialogYes again from exec's result.
  fw::DialogYes = true;
  accept();
}

bool ShowPictureSaveDialog(const std::string& kindText, const std::string& path, QWidget* parent) {
  // exec is modal and returns after BBTN1 accepts or the dialog is rejected.
  TGRSVForm form(parent);
  form.Setup(kindText, path);
  fw::DialogYes = form.exec() == QDialog::Accepted;
  return fw::DialogYes;
}

void TGRSVForm::BTN1Click() { reject(); }

// Every rejection, whether from BTN1, Escape or closing the window, reports no.
void TGRSVForm::reject() {
  fw::DialogYes = false;
  QDialog::reject();
}

}  // namespace fw
