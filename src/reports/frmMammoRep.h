#pragma once

#include <QDialog>

// The radiologic reports menu: seven report buttons. Six hand their report code to the
// date-range window, one its kind to the daily-reports window; the menu stays open under them.
class frmMammoRep : public QDialog
{
    Q_OBJECT
public:
    explicit frmMammoRep(QWidget *parent = nullptr);

    void cmdROFADailySummary_Click();
    // Shows the date-range window for the code.
    void showDateRange(const QString &reportCode);
};
