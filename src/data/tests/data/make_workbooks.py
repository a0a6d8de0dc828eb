#!/usr/bin/env python3
"""Writes the test workbooks into the folder given as the first argument.

orders.xlsx (openpyxl), orders.xls (xlwt), orders.ods (odfpy), handmade.xlsx (inline strings, absolute
part names, a 1 MB cell), wide.xlsx (10,000 columns), noheader.xlsx (an empty sheet).
Each missing library is reported on stderr and its files are left out.
"""
import datetime
import os
import sys
import zipfile

out = sys.argv[1]
HEADER = ["编号", "客户", "金额", "日期", "邮编", "BoPrint"]
ROWS = [
    [1, "张三", 12.5, datetime.date(2024, 1, 5), "00123", 1],
    [2, "O'Brien \"快递\"", 0.1 + 0.2, datetime.date(2024, 2, 29), "100080", 0],
    None,  # a blank row: skipped by the readers
    [3, "李四", 1234567.891, datetime.date(1999, 12, 31), "000001", 1],
]


def openpyxl_files():
    import openpyxl
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "订单"
    ws.append(HEADER)
    for r in ROWS:
        ws.append(r if r else [])
    for row in ws.iter_rows(min_row=2):
        row[2].number_format = "0.00"
        row[3].number_format = "yyyy-mm-dd"
        row[4].number_format = "@"
    ws["G1"] = "比例"
    ws["G2"] = 0.125
    ws["G2"].number_format = "0.0%"
    ws["H1"] = "合计"
    ws["H2"] = 1234567.891
    ws["H2"].number_format = "#,##0.00"
    ws["I1"] = "时间"
    ws["I2"] = datetime.datetime(2024, 3, 1, 14, 5, 9)
    ws["I2"].number_format = "yyyy/m/d h:mm:ss"
    other = wb.create_sheet("Sheet2")
    other.append(["a"])
    other.append(["b"])
    wb.save(os.path.join(out, "orders.xlsx"))

    wide = openpyxl.Workbook()
    ws = wide.active
    ws.append([f"C{i}" for i in range(10000)])
    ws.append([i for i in range(10000)])
    wide.save(os.path.join(out, "wide.xlsx"))

    empty = openpyxl.Workbook()
    empty.active.title = "空"
    empty.save(os.path.join(out, "noheader.xlsx"))


def xlwt_files():
    import xlwt
    wb = xlwt.Workbook(encoding="utf-8")
    ws = wb.add_sheet("订单")
    date_style = xlwt.easyxf(num_format_str="YYYY-MM-DD")
    for c, h in enumerate(HEADER):
        ws.write(0, c, h)
    r = 1
    for row in ROWS:
        if row:
            for c, v in enumerate(row):
                ws.write(r, c, v, date_style) if isinstance(v, datetime.date) else ws.write(r, c, v)
        r += 1
    wb.add_sheet("Sheet2").write(0, 0, "a")
    wb.save(os.path.join(out, "orders.xls"))


def odfpy_files():
    from odf.opendocument import OpenDocumentSpreadsheet
    from odf.table import Table, TableRow, TableCell
    from odf.text import P
    doc = OpenDocumentSpreadsheet()
    table = Table(name="订单")

    def cell(value):
        if value is None:
            return TableCell()
        if isinstance(value, datetime.date):
            c = TableCell(valuetype="date", datevalue=value.isoformat())
            c.addElement(P(text=value.isoformat()))
        elif isinstance(value, float):
            c = TableCell(valuetype="float", value=value)
            c.addElement(P(text=f"{value:.2f}"))
        elif isinstance(value, int):
            c = TableCell(valuetype="float", value=value)
            c.addElement(P(text=str(value)))
        else:
            c = TableCell(valuetype="string")
            c.addElement(P(text=value))
        return c

    for row in [HEADER] + ROWS:
        tr = TableRow()
        for v in row or []:
            tr.addElement(cell(v))
        if not row:
            tr.addElement(TableCell(numbercolumnsrepeated=1024))
        table.addElement(tr)
    blank = TableRow(numberrowsrepeated=1048000)
    blank.addElement(TableCell(numbercolumnsrepeated=1024))
    table.addElement(blank)
    doc.spreadsheet.addElement(table)
    second = Table(name="Sheet2")
    tr = TableRow()
    tr.addElement(cell("a"))
    second.addElement(tr)
    doc.spreadsheet.addElement(second)
    doc.save(os.path.join(out, "orders.ods"))


def handmade_xlsx():
    big = "长" * (1 << 19)  # 1 MB in UTF-16
    sheet = (
        '<?xml version="1.0" encoding="UTF-8"?>'
        '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
        '<row r="1"><c r="A1" t="inlineStr"><is><t>名称</t></is></c><c r="C1" t="inlineStr"><is><r><t>备</t></r>'
        '<r><t>注</t></r><rPh><t>bei</t></rPh></is></c></row>'
        '<row r="2"><c r="A2" t="inlineStr"><is><t>大</t></is></c><c r="C2" t="inlineStr"><is><t>' + big + "</t></is></c></row>"
        '<row r="5"><c t="str"><v>公式</v></c><c t="b"><v>1</v></c><c><v>7</v></c></row>'
        "</sheetData></worksheet>"
    )
    parts = {
        "[Content_Types].xml": '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>',
        "xl/workbook.xml": '<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
        'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><workbookPr date1904="0"/>'
        '<sheets><sheet name="数据" sheetId="1" r:id="rId7"/></sheets></workbook>',
        "xl/_rels/workbook.xml.rels": '<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="rId7" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" '
        'Target="/xl/worksheets/data.xml"/></Relationships>',
        "xl/worksheets/data.xml": sheet,
    }
    with zipfile.ZipFile(os.path.join(out, "handmade.xlsx"), "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in parts.items():
            z.writestr(name, text)


for maker in (openpyxl_files, xlwt_files, odfpy_files, handmade_xlsx):
    try:
        maker()
    except ImportError as e:
        print(f"{maker.__name__}: {e}", file=sys.stderr)
