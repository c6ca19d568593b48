/*
 * Asks for a printer through the print dialog and paints one image on a page, scaled to fit while
 * keeping its proportions.
 */
#include "WindowImagePrint.h"

#include "WindowHelpers.h"

#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

TPrinterChoice ChoosePrinter(QPrinter& printer, QWidget* parent) {
    if (!PrinterReady())
        return TPrinterChoice::Unavailable;
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted ? TPrinterChoice::Chosen : TPrinterChoice::Cancelled;
}

bool PrintImage(QPrinter& printer, const QImage& image) {
    if (image.isNull())
        return false;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The painter's origin is the top left corner of the printable area.
    const QSizeF page = printer.pageRect(QPrinter::DevicePixel).size();
    // For example, a 500×1000 image on a 4000×6000 page scales to 3000×6000, and its left edge
    // lands at (4000−3000)/2 = 500.
    const QSizeF size = QSizeF(image.size()).scaled(page, Qt::KeepAspectRatio);
    const QRectF target((page.width() - size.width()) / 2, 0, size.width(), size.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
    return painter.end();
}
