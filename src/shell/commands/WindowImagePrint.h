#pragma once
// Printing a picture of a window: the user chooses the printer, the picture
// is drawn as large as the page allows, keeping its proportions.

#include <functional>

class QImage;
class QPrinter;
class QWidget;

enum class TPrinterChoice {
    Chosen,      // a printer was chosen and set up
    Cancelled,   // the user closed the printer dialog
    Unavailable, // there is no printer to choose
};

// Sets the printer up for the user's choice; tests replace it.
using TPrinterChooser = std::function<TPrinterChoice(QPrinter& printer, QWidget* parent)>;

// The printer dialog over the default printer; Unavailable without one.
TPrinterChoice ChoosePrinter(QPrinter& printer, QWidget* parent);

// Draws the image on one page of the printer, centred at the top and scaled
// to the page. False when the printer cannot be printed on or the image is
// empty.
bool PrintImage(QPrinter& printer, const QImage& image);
