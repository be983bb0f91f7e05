// The calculation file of the condition store: a new case, loading and saving.
#include <algorithm>
#include <cmath>

#include "framework/appinit.h"
#include "framework/calc_store.h"
#include "framework/calc_store_kinds.h"
#include "framework/convert.h"
#include "framework/file_names.h"
#include "framework/messages.h"
#include "platform/cp932.h"
#include "platform/files.h"

namespace fw {
namespace {

std::string HeaderLine(const std::string& path) {
  return LeftStrJ(MakeDataHeader(path) + std::string(kRecordWidth, ' '), kRecordWidth);
}

// A range bound as screen 1 shows it: whole numbers without decimals, else as few as it needs.
std::string BoundText(double x) {
  for (int decimals = 0; decimals < 6; ++decimals) {
    const std::string text = FormatFixed(x, decimals);
    if (TextToFloat(text) == x) return text;
  }
  return FormatFixed(x, 6);
}

void MarkUnchanged(const StringList& list) {
  CalcDataSaved = list;
  DataState.Modified = 0;
}

}  // namespace

std::string MakeDataHeader(const std::string& path, const DateTime& when) {
  if (!ContainsStr(":\\", path)) return path;
  return "---<<< " + ProgramNameVersion + calc_store_detail::kDataHeaderMark + " " + DateStampText(when);
}

std::string MakeDataHeader(const std::string& path) { return MakeDataHeader(path, NowDateTime()); }

void NewInputData(const std::string& path, StringList& list) {
  list.clear();
  list.push_back(HeaderLine(path));
  MarkUnchanged(list);
  SplitFileName(path);
  CurrentFileName = FileBaseName;
}

bool LoadInputData(const std::string& path, StringList& list) {
  const platform::FileInfo info = platform::GetFileInfo(path);
  if (!info.exists || info.isDir) {
    MsgDialog(platform::J("読込むファイル名が見つかりません。") + "\r\r" + path, 3, 1);
    return false;
  }
  std::string bytes, cause;
  if (!platform::ReadFileBytes(path, bytes, &cause)) {
    MsgDialog(platform::J("ファイルを読込めませんでした。") + "\r\r" + path + "\r\r" + cause, 3, 1);
    return false;
  }
  StringList lines;
  platform::SplitTextLines(bytes, lines);
  // A file cut off inside its last record (no line end, fewer than 88 columns) would read the
  // missing values as zeros.
  if (!bytes.empty() && bytes.back() != '\n' && lines.back().size() < static_cast<size_t>(kRecordWidth)) {
    MsgDialog(platform::J("ファイルが記録の途中で終わっています。（読込中止）") + "\r\r" + path, 3, 1);
    return false;
  }
  if (lines.empty() || calc_store_detail::IsRecordLine(lines.front())) lines.insert(lines.begin(), HeaderLine(path));
  // Random bytes, a text without records or a record of another file would load as a case
  // that is not the file's.
  size_t foreign = 0;
  if (calc_store_detail::FindForeignLine(lines, foreign)) {
    MsgDialog(platform::J("このファイルは計算ファイルの形式ではありません。（読込中止）") + "\r\r" + path, 3, 1);
    return false;
  }
  // A value no case can hold: not a number, beyond the numbers the calculation holds (it would
  // make infinities), or outside what screen 1 accepts for it (it would calculate as if right).
  calc_store_detail::RefusedCell refused;
  if (calc_store_detail::FindRefusedCell(lines, refused)) {
    using Why = calc_store_detail::RefusedCell::Why;
    const std::string head = platform::J("値<") + refused.cell + platform::J(">（") +
                             TrimRight(lines[refused.line].substr(0, 12)) + platform::J("）");
    std::string why;
    if (refused.why == Why::NotANumber) {
      why = platform::J("は数値ではありません。");
    } else if (refused.why == Why::BeyondFloat) {
      why = platform::J("が数値の範囲を超えています。");
    } else if (std::isinf(refused.high)) {
      why = platform::J("が負の値です。");
    } else {
      why = platform::J("が入力範囲 ") + BoundText(refused.low) + platform::J(" ～ ") + BoundText(refused.high) +
            platform::J(" を超えています。");
    }
    MsgDialog(head + why + platform::J("（読込中止）") + "\r\r" + path, 3, 1);
    return false;
  }
  SplitFileName(path);
  list = std::move(lines);
  MarkUnchanged(list);
  CalcDataLoaded = true;
  CurrentFileName = FileNameExt;
  return true;
}

bool SaveInputData(const std::string& path, StringList& list) {
  if (path.size() < 2 || path[1] != ':') {
    MsgDialog(platform::J("保存するファイル名が正しくありません。") + "\r\r" + path, 3, 1);
    return false;
  }
  SplitFileName(path);
  const std::string fileNameExt = FileNameExt;
  const std::string folder = FileDir;
  if (!platform::FileExists(path) && !platform::FolderExists(folder)) {
    if (!CreateFolderConfirm(folder, true)) {
      MsgDialog(platform::J("保存用のディレクトリが作成できませんでした。（保存中止）"), 3, 1);
      return false;
    }
  }
  PadLinesTo88(list);
  if (list.size() > 1) std::stable_sort(list.begin() + 1, list.end());
  std::string error;
  if (!platform::WriteTextLinesAtomic(path, list, &error)) {
    MsgDialog(platform::J("ファイルを保存できませんでした。（保存中止）") + "\r\r" + path + "\r\r" + error, 3, 1);
    return false;
  }
  MarkUnchanged(list);
  CalcDataLoaded = true;
  CurrentFileName = fileNameExt;
  return true;
}

}  // namespace fw
