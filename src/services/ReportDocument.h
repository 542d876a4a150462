#pragma once

#include <QFont>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <memory>

class QPainter;
class QTextDocument;

// One thing drawn on a page. Coordinates are dots of ReportDocument::DotsPerInch.
struct ReportOp
{
    enum Kind { Text, Line, Box, Image, Rich };
    Kind kind = Text;
    QRectF rect;
    QLineF line;
    QFont font; // pixel-sized in dots
    int flags = 0; // Qt alignment and wrap flags of a text
    QString text;
    double pen = 0; // line width in dots
    QImage image;
    std::shared_ptr<const QTextDocument> document; // a slice of it: from docTop, rect.height() high
    double docTop = 0;
};

// Held in pages of thousands: moved as bytes when a page's list grows.
Q_DECLARE_TYPEINFO(ReportOp, Q_RELOCATABLE_TYPE);

struct ReportPage
{
    QList<ReportOp> ops;
};

// A group heading and the page it starts on, for the viewer's group tree.
struct ReportGroupEntry
{
    int level = 0;
    QString text;
    int page = 0; // 0-based
};

// A report laid out into pages, ready to paint on any device: the printer, a PDF file or the
// viewer's page images.
class ReportDocument
{
public:
    static constexpr double DotsPerInch = 1200.0;
    static constexpr double DotsPerMm = DotsPerInch / 25.4;

    QString title;
    QPageLayout layout; // paper and orientation; its margins are zero, templates draw their own
    QList<ReportPage> pages;
    QList<ReportGroupEntry> groups;

    int pageCount() const { return int(pages.size()); }
    QSizeF pageSizeDots() const;

    // Paints one page on a painter whose device has `deviceDpi` dots per inch, with the
    // page's top-left corner at the painter's origin.
    void paintPage(QPainter &painter, int index, double deviceDpi) const;
    // The page as a picture at `zoom` (1.0 is 96 dots per inch).
    QImage pageImage(int index, double zoom) const;
    // Writes every page `copies` times into a PDF file. Throws RadError when it cannot.
    void exportPdf(const QString &path, int copies = 1) const;
    // The texts of a page, one per line, in drawing order (rich text as plain text).
    QString pageText(int index) const;
};
