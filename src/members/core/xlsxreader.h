#pragma once
#include "members/core/importsheet.h"

#include <QString>

// Reading one sheet of an Excel 2007 and later workbook (.xlsx): a zip
// archive of XML parts. Every cell is read as the text it shows: shared and
// inline strings as they are, numbers as a person reads them, and numbers
// in a date style as "yyyy-MM-dd".
namespace members::xlsx {

// The largest part of the archive read, inflated, and the most it may grow
// by inflating once it is larger than MaxPlainPart: beyond either the file
// is refused as too large (a zip bomb).
constexpr qint64 MaxPartBytes = 200LL * 1024 * 1024;
constexpr qint64 MaxPlainPart = 16LL * 1024 * 1024;
constexpr qint64 MaxInflation = 100;

// Reads the sheet named `sheetName`, or the workbook's only sheet. The parts
// are inflated and parsed piece by piece, so memory holds the cells and not
// the file. A part that does not inflate or parse whole, or a cell beyond
// the largest sheet, refuses the file as damaged.
SheetResult readSheet(const QString &path, const QString &sheetName);

}  // namespace members::xlsx
