#pragma once

#include "FilmLoanReportWindow.h"

// Returned Films Report Options: previews the films returned, arranged as chosen.
class frmReturnReport : public FilmLoanReportWindow
{
    Q_OBJECT
public:
    explicit frmReturnReport(QWidget *parent = nullptr);
};
