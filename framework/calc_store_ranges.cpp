// The ranges of the input codes and of the values a calculation file stores under them: one
// table, which screen 1 checks its entries against and loading checks a file against.
#include <cmath>
#include <limits>

#include "framework/calc_store.h"
#include "framework/calc_store_kinds.h"

namespace fw {
namespace {

struct CodeRange {
  int code;
  InputCodeRange range;
};

// Screen 1's input codes and what each accepts.
constexpr CodeRange kCodeRanges[] = {
    {2101, {0, 10000, 0, false}},     // total roof area (m2)
    {2102, {0, 10000, 0, false}},     // catchment area (m2)
    {2103, {0, 1, 0, false}},         // runoff coefficient
    {3101, {0, 9999999, 0, true}},    // basic tank volume (litres)
    {4101, {0, 99999, 1, false}},     // persons
    {4102, {0, 99999, 0, false}},     // households
    {4103, {0, 50, 0, false}},        // large flushes per person
    {4104, {0, 50, 0, false}},        // litres per large flush
    {4105, {0, 50, 0, false}},        // small flushes per person
    {4106, {0, 50, 0, false}},        // litres per small flush
    {4107, {0, 999999, 0, true}},     // sprinkling (litres a day)
    {4108, {0, 999999, 0, true}},     // further use 1
    {4109, {0, 999999, 0, true}},     // further use 2
    {4211, {0, 99999, 0, true}},      // facility users, men
    {4212, {0, 99999, 0, true}},      // facility users, women
    {4300, {0, 10000, 0, false}},     // toilet detail: users
    {4301, {0, 50, 0, false}},        // toilet detail: uses per person
    {4302, {0, 50, 0, false}},        // toilet detail: litres per use
    {5101, {0, 10, 0, false}},        // snow temperature (degrees)
    {5102, {0, 10, 0, false}},        // ineffective initial precipitation (mm)
    {9101, {0, 999999, 0, true}},     // sprinkling by month
    {9102, {0, 999999, 0, true}},     // further use 1 by month
    {9103, {0, 999999, 0, true}},     // further use 2 by month
};

// Where screen 1 stores its values: labels `firstLabel`..`lastLabel`, values `first`..`last`
// of the kind (reals or integers in the kind's order), entered under `code` (the first value
// under `code`, the next under code + 1, ... when `step` is 1; all under `code` when it is 0),
// times `scale`. Code 0: a value derived from others, only never negative.
struct StoredField {
  int firstLabel, lastLabel;
  RecordKind kind;
  int first, last;
  int code;
  int step;
  double scale;
};

// The eight tank sizes are the basic volume times these.
constexpr double kTankFactors[8] = {0.25, 0.5, 1.0, 1.5, 2.0, 3.0, 4.0, 5.0};

constexpr StoredField kStoredFields[] = {
    {2100, 2100, RecordKind::VV8, 1, 3, 2101, 1, 1},
    {3100, 3100, RecordKind::VV8, 1, 1, 3101, 0, kTankFactors[0]},
    {3100, 3100, RecordKind::VV8, 2, 2, 3101, 0, kTankFactors[1]},
    {3100, 3100, RecordKind::VV8, 3, 3, 3101, 0, kTankFactors[2]},
    {3100, 3100, RecordKind::VV8, 4, 4, 3101, 0, kTankFactors[3]},
    {3100, 3100, RecordKind::VV8, 5, 5, 3101, 0, kTankFactors[4]},
    {3100, 3100, RecordKind::VV8, 6, 6, 3101, 0, kTankFactors[5]},
    {3100, 3100, RecordKind::VV8, 7, 7, 3101, 0, kTankFactors[6]},
    {3100, 3100, RecordKind::VV8, 8, 8, 3101, 0, kTankFactors[7]},
    {4100, 4100, RecordKind::VV8, 1, 6, 4101, 1, 1},
    {4100, 4100, RecordKind::VV8, 7, 8, 0, 0, 1},  // the daily toilet use
    {4100, 4100, RecordKind::WW8, 1, 3, 4107, 1, 1},
    {4100, 4100, RecordKind::WW8, 4, 8, 0, 0, 1},  // their sum
    {4200, 4200, RecordKind::NSV6, 1, 2, 4211, 1, 1},
    {4200, 4200, RecordKind::VV8, 1, 8, 0, 0, 1},  // the detail rows' totals
    // A detail row's users are entered under 4300, or taken from the facility's (4211/4212).
    {4201, 4299, RecordKind::NSV4, 1, 1, 4211, 0, 1},
    {4201, 4299, RecordKind::NSV4, 2, 3, 4301, 1, 1},
    {4201, 4299, RecordKind::NSV4, 4, 4, 0, 0, 1},  // the row's daily use
    {5100, 5100, RecordKind::VV8, 1, 2, 5101, 1, 1},
    {9101, 9101, RecordKind::HH12, 1, 12, 9101, 0, 1},
    {9102, 9102, RecordKind::HH12, 1, 12, 9102, 0, 1},
    {9103, 9103, RecordKind::HH12, 1, 12, 9103, 0, 1},
};

}  // namespace

bool InputRangeOf(int code, InputCodeRange& range) {
  for (const CodeRange& c : kCodeRanges) {
    if (c.code == code) {
      range = c.range;
      return true;
    }
  }
  return false;
}

namespace calc_store_detail {

bool StoredValueRange(int label, RecordKind kind, int index, double& low, double& high) {
  for (const StoredField& f : kStoredFields) {
    if (label < f.firstLabel || label > f.lastLabel || kind != f.kind || index < f.first || index > f.last) continue;
    if (f.code == 0) {
      low = 0;
      high = std::numeric_limits<double>::infinity();
      return true;
    }
    InputCodeRange r;
    if (!InputRangeOf(f.code + f.step * (index - f.first), r)) return false;
    low = r.low * f.scale;
    high = r.high * f.scale;
    return true;
  }
  return false;
}

}  // namespace calc_store_detail
}  // namespace fw
