#pragma once
// Reads the first sheet of an .xlsx back for the tests with Python's zipfile
// and XML parser (Debian's /usr/bin/python3), apart from the library that
// wrote it: every cell by its reference ("B12") with its kind ("n" a number,
// "s" a text) and its text, and the heights given to rows.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QString>

struct XlsxCell {
    QString kind;
    QString text;
};

struct XlsxSheet {
    bool valid = false;
    QMap<QString, XlsxCell> cells;
    QStringList sheetNames;
    QMap<int, double> rowHeights; // the rows given a height of their own
    // The cells of one row, by column letter.
    QMap<QString, XlsxCell> row(int number) const {
        QMap<QString, XlsxCell> out;
        for (auto it = cells.begin(); it != cells.end(); ++it) {
            QString letters = it.key();
            QString digits = letters;
            letters.remove(QRegularExpression(QStringLiteral("[0-9]")));
            digits.remove(QRegularExpression(QStringLiteral("[A-Z]")));
            if (digits.toInt() == number)
                out.insert(letters, it.value());
        }
        return out;
    }
};

inline XlsxSheet ReadXlsx(const QString& file) {
    static const char* script = R"PY(
import json, sys, zipfile
import xml.etree.ElementTree as ET
ns = {'m': 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'}
with zipfile.ZipFile(sys.argv[1]) as z:
    bad = z.testzip()
    if bad is not None:
        sys.exit('bad member ' + bad)
    names = z.namelist()
    shared = []
    if 'xl/sharedStrings.xml' in names:
        for si in ET.fromstring(z.read('xl/sharedStrings.xml')).findall('m:si', ns):
            shared.append(''.join(t.text or '' for t in si.iter('{%s}t' % ns['m'])))
    book = ET.fromstring(z.read('xl/workbook.xml'))
    sheets = [s.get('name') for s in book.find('m:sheets', ns)]
    sheet = ET.fromstring(z.read('xl/worksheets/sheet1.xml'))
    cells = {}
    heights = {r.get('r'): float(r.get('ht')) for r in sheet.iter('{%s}row' % ns['m']) if r.get('ht')}
    for c in sheet.iter('{%s}c' % ns['m']):
        v = c.find('m:v', ns)
        if v is None:
            continue
        if c.get('t') == 's':
            cells[c.get('r')] = ['s', shared[int(v.text)]]
        elif c.get('t') in (None, 'n'):
            cells[c.get('r')] = ['n', v.text]
        else:
            cells[c.get('r')] = [c.get('t'), v.text]
    print(json.dumps({'sheets': sheets, 'cells': cells, 'heights': heights}))
)PY";
    XlsxSheet sheet;
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"), QString::fromLatin1(script), file});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return sheet;
    const QJsonObject root = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    for (const QJsonValue& name : root.value(QStringLiteral("sheets")).toArray())
        sheet.sheetNames << name.toString();
    const QJsonObject heights = root.value(QStringLiteral("heights")).toObject();
    for (auto it = heights.begin(); it != heights.end(); ++it)
        sheet.rowHeights.insert(it.key().toInt(), it.value().toDouble());
    const QJsonObject cells = root.value(QStringLiteral("cells")).toObject();
    for (auto it = cells.begin(); it != cells.end(); ++it) {
        const QJsonArray pair = it.value().toArray();
        sheet.cells.insert(it.key(), {pair.at(0).toString(), pair.at(1).toString()});
    }
    sheet.valid = true;
    return sheet;
}
