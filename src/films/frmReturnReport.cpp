/*
 * Configures FilmLoanReportWindow for returned films and adds no behaviour of its own. The number
 * list holds each index from 0 to 9 once, one for each of the ten headings, so the two lists must
 * change together.
 */
#include "frmReturnReport.h"

frmReturnReport::frmReturnReport(QWidget *parent)
    : FilmLoanReportWindow(parent, QStringLiteral("frmReturnReport"),
        QStringLiteral("Returned Films Report Options"), QStringLiteral("Returned Films Report"),
        QStringLiteral("ReturnedFilms.rpt"), QStringLiteral("Returned Films Report"),
        { QStringLiteral("Patient Name"), QStringLiteral("Examination"), QStringLiteral("Result Date"),
            QStringLiteral("Borrower"), QStringLiteral("Date Borrowed"), QStringLiteral("Location"),
            QStringLiteral("Encoder (Borrow)"), QStringLiteral("Returned by"),
            QStringLiteral("Date Returned"), QStringLiteral("Encoder (Return)") },
        { 0, 1, 2, 7, 8, 9, 3, 4, 5, 6 }, false)
{
}
