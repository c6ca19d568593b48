#pragma once
// The documents that come with the program (brochure, user manual), opened
// in the desktop's PDF viewer.

#include <QString>

// Whether the desktop has a program for PDF documents (xdg-mime's default
// for application/pdf). When that cannot be asked, true: opening then tells.
bool PdfViewerInstalled();

// The path of a document shipped with the program, or an empty text. Only a
// file counts: an empty name never names the program folder.
QString DocumentPath(const QString& fileName);

// Opens a document of the program: "This option requires a PDF viewer to be
// installed on your PC." without a viewer (or when the desktop cannot open
// it), "PDF File not found!" when the file is absent.
void OpenPdfDocument(const QString& fileName);
