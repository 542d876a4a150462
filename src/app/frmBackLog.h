#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableView;
class RowsModel;

// The back-log window ("Cash Assessment Back Log Entry - "): posts a manually issued OR number
// against an existing cash assessment found by its reference number. Save is only offered for
// the assessment found last, checks it again before posting, and is withdrawn once it has
// posted.
class frmBackLog : public QDialog
{
    Q_OBJECT
public:
    explicit frmBackLog(QWidget *parent = nullptr);

    // Creates the window and shows it modally (the main window's "Manual Posting").
    static int open(QWidget *parent);

    void Form_Load();
    // The reference number's check when the cursor leaves its box.
    void txtChargeSlip_Validate();
    void cmdSave_Click();
    void cmdClose_Click();

private:
    bool findAssessment(const QString &refnum);

    QLineEdit *m_txtChargeSlip = nullptr;
    QTableView *m_grdDetails = nullptr;
    RowsModel *m_details = nullptr;
    QLineEdit *m_txtORNum = nullptr;
    QPushButton *m_cmdSave = nullptr;
};
