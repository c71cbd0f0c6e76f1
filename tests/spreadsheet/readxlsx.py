"""Reads a workbook with openpyxl and prints what it finds as JSON, for the workbook writer's tests.

usage: readxlsx.py FILE            every sheet with its cells, widths, margins, header and footer
       readxlsx.py --summary FILE  per sheet only the used size and the last row's values
"""
import datetime
import json
import sys
import zipfile
import xml.etree.ElementTree as ET

import openpyxl

NS = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main"}


def plain(value):
    if isinstance(value, (datetime.datetime, datetime.date, datetime.time)):
        return value.isoformat()
    return value


def part(item):
    return {"font": item.font, "size": item.size, "text": item.text}


def raw_header_footer(path):
    """The header and footer texts as the sheet files hold them, in sheet order."""
    result = []
    with zipfile.ZipFile(path) as archive:
        book = ET.fromstring(archive.read("xl/workbook.xml"))
        rels = ET.fromstring(archive.read("xl/_rels/workbook.xml.rels"))
        targets = {r.get("Id"): r.get("Target") for r in rels}
        rid = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}id"
        for sheet in book.find("m:sheets", NS):
            xml = ET.fromstring(archive.read("xl/" + targets[sheet.get(rid)]))
            header = xml.find("m:headerFooter/m:oddHeader", NS)
            footer = xml.find("m:headerFooter/m:oddFooter", NS)
            result.append({"header": header.text if header is not None else None,
                           "footer": footer.text if footer is not None else None})
    return result


def full(path):
    book = openpyxl.load_workbook(path)
    raw = raw_header_footer(path)
    sheets = []
    for ws, hf in zip(book.worksheets, raw):
        cells = {}
        for row in ws.iter_rows():
            for c in row:
                border = c.border
                sides = [border.top.style, border.bottom.style, border.left.style, border.right.style]
                if c.value is None and not c.has_style:
                    continue
                cells[c.coordinate] = {
                    "value": plain(c.value), "type": c.data_type, "format": c.number_format,
                    "border": sides, "align": c.alignment.horizontal,
                    "font": c.font.name, "fontSize": c.font.sz}
        sheets.append({
            "name": ws.title,
            "cells": cells,
            "widths": {k: v.width for k, v in ws.column_dimensions.items() if v.customWidth},
            "margins": {"left": ws.page_margins.left, "right": ws.page_margins.right,
                        "top": ws.page_margins.top, "bottom": ws.page_margins.bottom},
            "header": {"left": part(ws.oddHeader.left), "center": part(ws.oddHeader.center),
                       "right": part(ws.oddHeader.right)},
            "footer": {"left": part(ws.oddFooter.left), "center": part(ws.oddFooter.center),
                       "right": part(ws.oddFooter.right)},
            "rawHeader": hf["header"],
            "rawFooter": hf["footer"],
        })
    return {"sheets": sheets}


def summary(path):
    book = openpyxl.load_workbook(path, read_only=True)
    sheets = []
    for ws in book.worksheets:
        rows = 0
        last = []
        for row in ws.iter_rows(values_only=True):
            rows += 1
            last = [plain(v) for v in row]
        sheets.append({"name": ws.title, "rows": rows, "lastRow": last})
    return {"sheets": sheets}


if __name__ == "__main__":
    # ASCII with \u escapes: a text that openpyxl decodes into a lone surrogate (a header's "_xD800_")
    # still reaches the test as it is.
    if sys.argv[1] == "--summary":
        print(json.dumps(summary(sys.argv[2])))
    else:
        print(json.dumps(full(sys.argv[1])))
