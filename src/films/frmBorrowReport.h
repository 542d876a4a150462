#pragma once

#include "FilmLoanReportWindow.h"

// Borrowed Films Report Options: previews the films out, arranged as chosen.
class frmBorrowReport : public FilmLoanReportWindow
{
    Q_OBJECT
public:
    explicit frmBorrowReport(QWidget *parent = nullptr);
};
