#pragma once

#include <QRect>
#include <QString>

#include "barcode/qelbarcode.h"
#include "document/printitem.h"

class QPainter;

// Drawing barcode print items: the renderer's barcode drawer.
namespace op {

// The barcode a barcode item describes: symbology, check digit and method, rotation (FontExtValue div 900
// quarter turns), the payload's code page 936 text and the header's font.
TQelBarcode BarcodeOfItem(const PrintItem &item);

// Draws a barcode item into `rect` (its PrintRect moved by the print offsets), with the human-readable text
// unless BarCodeOnlyDrawImage is set. A text the symbology cannot encode draws nothing: false, with the
// encoder's message in `error`.
bool DrawBarcodeItem(QPainter &painter, const PrintItem &item, const QRect &rect, QString *error = nullptr);

// Where the bars of a barcode item do not carry its text: "条码“abc”(Code39): 第1-3个字符“abc”被跳过". Empty
// when they carry it whole, and for a text that cannot be encoded at all (that barcode is not drawn).
QString BarcodeItemLossReport(const PrintItem &item);

}  // namespace op
