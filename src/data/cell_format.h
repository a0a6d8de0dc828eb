#pragma once

#include <QString>

// Numbers of a workbook cell shown the way the sheet shows them, from the cell's number format.
namespace op::data {

// The format code of one of the built-in number formats (ids 0–58 of workbooks, as a Chinese system shows
// them); empty for an id without one, which shows as General.
QString BuiltInNumberFormat(int id);

// True when a format code shows dates or times (y, m, d, h, s outside quotes, brackets and escapes).
bool IsDateFormat(const QString &code);

// The value as the format shows it: General with up to 15 significant digits (12.5, never 12.4999999),
// fixed decimals, thousands separators, percentages, literal text around the number, dates and times from a
// serial day number (`date1904` for workbooks counting from 1904). Unsupported parts fall back to General.
QString FormatNumber(double value, const QString &code, bool date1904 = false);

// General: the shortest text of up to 15 significant digits.
QString GeneralNumber(double value);

}  // namespace op::data
