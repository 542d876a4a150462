/*
 * Sets up the shared FilmLoanReportWindow for the films out: its names and titles, the report file
 * and seven arrangement captions beside the numbers 0 to 6, adding no behaviour.
 */
#include "frmBorrowReport.h"

frmBorrowReport::frmBorrowReport(QWidget *parent)
    : FilmLoanReportWindow(parent, QStringLiteral("frmBorrowReport"),
        QStringLiteral("Borrowed Films Report Options"), QStringLiteral("Borrowed Films"),
        QStringLiteral("BorrowedFilms.rpt"), QStringLiteral("Borrowed Films Report"),
        { QStringLiteral("Patient Name"), QStringLiteral("Examination"), QStringLiteral("Result Date"),
            QStringLiteral("Borrower"), QStringLiteral("Date Borrowed"), QStringLiteral("Location"),
            QStringLiteral("Encoder") },
        { 0, 1, 2, 3, 4, 5, 6 }, true)
{
}
