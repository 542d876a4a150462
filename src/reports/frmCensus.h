#pragma once

#include <QDialog>

class QLabel;
class QRadioButton;

// The in-patient census for the server's date: the server prepares the admitted patients,
// grouped by station or in alphabetical order, and the report is shown.
class frmCensus : public QDialog
{
    Q_OBJECT
public:
    explicit frmCensus(QWidget *parent = nullptr);

    void Form_Load();
    void cmdView_Click();
    void cmdClose_Click();
    void PrintCensus();

private:
    QLabel *m_band;
    QRadioButton *m_alphabetical;
    QRadioButton *m_byStation;
};
