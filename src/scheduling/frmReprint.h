#pragma once

#include "SectionState.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QWidget;

// Charge and Request Slip Duplicate: finds an admission, lists its charges in the department
// and previews a second copy of a line's charge slip or request form. A new search or another
// department empties the list, so a print never takes a line of an earlier list. The window keeps
// the department it lists and shows: a switch another window makes meanwhile is for what the user
// opens next, never for this list's copies.
class frmReprint : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString IdNum MEMBER IdNum)
    Q_PROPERTY(QString HospNum MEMBER HospNum)
    Q_PROPERTY(bool SearchNow MEMBER SearchNow)
public:
    explicit frmReprint(QWidget *parent = nullptr);

    QString IdNum, HospNum;
    bool SearchNow = false;

    static QString noAdmissionText()
    {
        return QStringLiteral("There was a problem retrieving patient`s admission number.");
    }

    void Form_Load();
    void optDepartment_Click(int index);
    void cmdSearch_Click();
    void cmdViewCharges_Click();
    void grdTable_RowColChange();
    void cmdPrint_Click();
    void cmdRequestForm_Click();
    void loadPatientDetails();
    // The selected line on the cost-centre slip; no control starts it.
    void PrintCostCenterSlip();
    void done(int result) override;

    QTableWidget *grdTable() const { return m_grid; }
    // A box by its object name, for the tests.
    QLineEdit *box(const QString &name) const;

private:
    static QString GetEmployeeName(const QString &code);
    void clearCharges();
    // Checks the option of the window's own department.
    void showOwnSection();
    QString cell(int column) const;

    QList<QRadioButton *> m_departments;
    QWidget *m_band = nullptr;
    QLabel *m_caption = nullptr;
    QLineEdit *m_txtSearch = nullptr;
    QLineEdit *m_txtLastName = nullptr, *m_txtHospNum = nullptr, *m_txtIDNum = nullptr,
              *m_txtCompany = nullptr, *m_txtRoom = nullptr;
    QTableWidget *m_grid = nullptr;
    QPushButton *m_print = nullptr, *m_requestForm = nullptr;
    SectionState m_section;
    bool m_closed = false;
};
