#!/usr/bin/env python3
"""Writes a workbook of the delivery note's columns: write_orders_workbook.py PATH xlsx|xls|ods 0|1 (1: an extra
column 备注 that names no field). Sheets "其他" and "订单"."""
import datetime, sys
path, fmt, extra = sys.argv[1], sys.argv[2], sys.argv[3] == "1"
header = ["Edit2", "CurrencyEdit1", "DateEdit1"] + (["备注"] if extra else [])
rows = [["示例五金店", 11, datetime.date(2024, 1, 31)], ["O'Brien 快递", 3.5, datetime.date(2024, 3, 1)]]
if extra:
    rows = [r + ["x"] for r in rows]
if fmt == "xlsx":
    import openpyxl
    wb = openpyxl.Workbook(); ws = wb.active; ws.title = "其他"; ws.append(["a"]); ws = wb.create_sheet("订单")
    ws.append(header)
    for r in rows: ws.append(r)
    for row in ws.iter_rows(min_row=2):
        row[1].number_format = "0.00"; row[2].number_format = "yyyy-mm-dd"
    wb.save(path)
elif fmt == "xls":
    import xlwt
    wb = xlwt.Workbook(encoding="utf-8"); wb.add_sheet("其他").write(0, 0, "a"); ws = wb.add_sheet("订单")
    style = xlwt.easyxf(num_format_str="YYYY-MM-DD")
    for c, h in enumerate(header): ws.write(0, c, h)
    for r, row in enumerate(rows, 1):
        for c, v in enumerate(row): ws.write(r, c, v, style) if isinstance(v, datetime.date) else ws.write(r, c, v)
    wb.save(path)
else:
    from odf.opendocument import OpenDocumentSpreadsheet
    from odf.table import Table, TableRow, TableCell
    from odf.text import P
    doc = OpenDocumentSpreadsheet()
    for name, content in (("其他", [["a"]]), ("订单", [header] + rows)):
        t = Table(name=name)
        for row in content:
            tr = TableRow()
            for v in row:
                if isinstance(v, datetime.date): c = TableCell(valuetype="date", datevalue=v.isoformat()); text = v.isoformat()
                elif isinstance(v, (int, float)): c = TableCell(valuetype="float", value=v); text = "%.2f" % v
                else: c = TableCell(valuetype="string"); text = v
                c.addElement(P(text=text)); tr.addElement(c)
            t.addElement(tr)
        doc.spreadsheet.addElement(t)
    doc.save(path)
