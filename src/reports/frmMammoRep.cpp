/*
 * Lays out a menu of report buttons from one table and opens the window behind each. A row with a
 * code opens the date-range window with that code; the row without one opens the daily-reports
 * window. Both are opened modally by name, with their settings passed as property names and
 * values.
 */
#include "frmMammoRep.h"

#include "Vb.h"
#include "Windows.h"

#include <QLabel>
#include <QPushButton>

frmMammoRep::frmMammoRep(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMammoRep"));
    setWindowTitle(QStringLiteral("  Radiologic Reports"));
    setWindowFlags(
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(Vb::TwipsToPixels(5175), Vb::TwipsToPixels(3450));
    QPalette window = palette();
    window.setColor(QPalette::Window, Vb::ToColor(qint32(0x80000005)));
    setPalette(window);
    struct Button
    {
        const char *name;
        const char *caption;
        int left;
        int top;
        const char *code; // null: the daily summary
    };
    // Places are in twips. A further report that needs only the date-range window takes one more
    // row here.
    const Button buttons[] = {
        { "cmdROFADailySummary", "Daily Summary", 180, 120, nullptr },
        { "cmdPCensus", "Patient Census", 1830, 120, "PATIENTCENSUS" },
        { "Command15", "Pending Reader Report", 3480, 150, "PENDINGRESULTS" },
        { "Command16", "Statistical Report per User", 180, 1230, "STATISTICALPERUSER" },
        { "Command14", "Statistical Report (Per Modality)", 1830, 1230, "STATISTICALMODALITY" },
        { "Command18", "Results / Readings", 180, 2340, "RESULTSCLASSIFICATION" },
        { "Command17", "Statistical Report (Pay & Charity)", 1830, 2340, "STATISTICALPAYCHARITY" },
    };
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    font.setBold(true);
    for (const Button &b : buttons) {
        // The large buttons' captions wrap over their lines.
        auto *button = new QPushButton(this);
        button->setObjectName(QLatin1String(b.name));
        // The button itself has no text, because the caption is a label laid over it, so assistive
        // tools need the name given here.
        button->setAccessibleName(QLatin1String(b.caption));
        auto *caption = new QLabel(QLatin1String(b.caption), button);
        caption->setObjectName(QLatin1String(b.name) + QStringLiteral("Caption"));
        caption->setFont(font);
        caption->setWordWrap(true);
        caption->setAlignment(Qt::AlignCenter);
        // Lets clicks on the caption fall through to the button beneath.
        caption->setAttribute(Qt::WA_TransparentForMouseEvents);
        button->setAutoDefault(false);
        // The pending button starts 30 twips lower and is 30 shorter, so its row ends on one line:
        // 150 + 1005 and 120 + 1035 both give 1155. The null test comes first because the daily
        // row has no code.
        const int height = b.code && QLatin1String(b.code) == QLatin1String("PENDINGRESULTS") ? 1005 : 1035;
        button->setGeometry(Vb::TwipsToPixels(b.left), Vb::TwipsToPixels(b.top), Vb::TwipsToPixels(1545),
            Vb::TwipsToPixels(height));
        caption->setGeometry(button->rect().adjusted(4, 4, -4, -4));
        // The lambda copies a view of a string literal, which lives as long as the program, so it
        // stays valid after the table is gone.
        if (b.code)
            connect(button, &QPushButton::clicked, this,
                [this, code = QLatin1String(b.code)] { showDateRange(code); });
        else
            connect(button, &QPushButton::clicked, this, &frmMammoRep::cmdROFADailySummary_Click);
    }
}

void frmMammoRep::cmdROFADailySummary_Click()
{
    Windows::showModal(QStringLiteral("frmDaily"),
        { { QStringLiteral("DailyReportKind"), QStringLiteral("DailySummaryPatientType") } }, this);
}

void frmMammoRep::showDateRange(const QString &reportCode)
{
    // The name must match the property frmDateRange declares, as DailyReportKind does for frmDaily
    // above.
    Windows::showModal(
        QStringLiteral("frmDateRange"), { { QStringLiteral("ReportCode"), reportCode } }, this);
}
