/*
 * Helpers without state of their own for windows that show stored results: they prepare the
 * department options, cut a list down to chosen columns and set up the text box. showInTahoma and
 * readingWidth share one family and size, so the measured width fits the text shown.
 */
#include "ViewerOptions.h"

#include "ColorScheme.h"
#include "DepartmentOptions.h"
#include "RichText.h"
#include "Vb.h"

#include <QFontMetrics>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

namespace ViewerOptions {

int setUp(const QList<QRadioButton *> &options, QLabel *title)
{
    if (ColorScheme::enabled()) {
        const ColorScheme scheme = ColorScheme::stored();
        for (QRadioButton *o : options)
            ColorScheme::paintBackground(o, scheme.band);
        ColorScheme::paintText(title, scheme.other);
    }
    DepartmentOptions::fill(options);
    return DepartmentOptions::currentPosition(options);
}

void showOnly(QTableView *list, const QList<QPair<int, int>> &widthsTwips)
{
    // A list without a model counts as having no columns, so nothing is hidden or shown.
    const int columns = list->model() ? list->model()->columnCount() : 0;
    for (int c = 0; c < columns; ++c)
        list->setColumnHidden(c, true);
    // Runs after all columns are hidden, so only the listed ones come back. At 15 twips a pixel, a
    // width of 1500 gives 100 pixels.
    for (const auto &[column, twips] : widthsTwips) {
        if (column < columns) {
            list->setColumnHidden(column, false);
            list->setColumnWidth(column, Vb::TwipsToPixels(twips));
        }
    }
}

namespace {

// The font a report is shown in, whatever fonts it was written with.
const QString ReportFamily = QStringLiteral("Tahoma");
constexpr int ReportPoints = 12;

} // namespace

void showInTahoma(QTextEdit *box, const QString &stored)
{
    RichText::loadStored(*box->document(), stored);
    QTextCursor all(box->document());
    all.select(QTextCursor::Document);
    // Only family and size are set, so the merge leaves bold, italics and colours as stored.
    QTextCharFormat font;
    font.setFontFamilies({ ReportFamily });
    font.setFontPointSize(ReportPoints);
    all.mergeCharFormat(font);
}

int readingWidth(const QTextEdit *box)
{
    QFont font = box->font();
    font.setFamilies({ ReportFamily });
    font.setPointSize(ReportPoints);
    const QFontMetrics metrics(font);
    // With an average character of 7 pixels, margin 4, frame 1 and a scroll bar of 17, this gives
    // 420 + 8 + 2 + 17 = 447.
    return ReadingLine * metrics.averageCharWidth() + 2 * int(box->document()->documentMargin())
        + 2 * box->frameWidth() + box->verticalScrollBar()->sizeHint().width();
}

} // namespace ViewerOptions
