#pragma once

#include "Pickers.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTableWidget;

// Borrowed Films: lends the films of a request, or of several exams of the patient's folder, to
// a borrower, or takes back the films of its open loan; the mode follows from whether the
// request has an open loan when the window opens.
class frmBorrow : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString Requestnum MEMBER Requestnum)
public:
    explicit frmBorrow(QWidget *parent = nullptr);

    QString Requestnum;

    void Form_Load();
    void cmdSave_Click();
    void cmdClose_Click();
    void grdExams_Click(int row);
    void chkAll_Click();
    void LookupBorrower();
    void LookupReturner();
    // F2 (doctors) and F3 (users) in a name box.
    void pickName(QLineEdit *box, int key);
    void done(int result) override;

    bool onLoan() const { return m_onLoan; }
    QTableWidget *grdExams() const { return m_grid; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void LoadFolderExams();
    void appendFolderExams(const Rows &exams);
    void setMark(int row, bool marked);
    void restoreFolderMark(int row);
    void RestoreFolderMarks();

    PickList::Band m_band {};
    QGroupBox *m_borrow = nullptr;
    QGroupBox *m_return = nullptr;
    QCheckBox *m_all = nullptr;
    QTableWidget *m_grid = nullptr;
    QLineEdit *m_txtIDNum = nullptr;
    QLineEdit *m_txtFileNum = nullptr;
    QLineEdit *m_txtName = nullptr;
    QLineEdit *m_txtAge = nullptr;
    QLineEdit *m_txtSex = nullptr;
    QLineEdit *m_txtBirthDate = nullptr;
    QLineEdit *m_txtExam = nullptr;
    QLineEdit *m_txtRequestDate = nullptr;
    QLineEdit *m_txtRequestTime = nullptr;
    QLineEdit *m_txtRequestNum = nullptr;
    QLineEdit *m_txtBorrowedBy = nullptr;
    QLineEdit *m_txtLocation = nullptr;
    QLineEdit *m_txtBorrowerCode = nullptr;
    QLineEdit *m_txtBorrowedDate = nullptr;
    QLineEdit *m_txtBorrowedTime = nullptr;
    QLineEdit *m_txtReturnedBy = nullptr;
    QLineEdit *m_txtReturnedByCode = nullptr;
    QLineEdit *m_txtReturnDate = nullptr;
    QLineEdit *m_txtReturnTime = nullptr;
    QLabel *m_lblFileNum = nullptr;
    QPushButton *m_cmdSave = nullptr;
    QStatusBar *m_bar = nullptr;
    bool m_onLoan = false;
    bool m_firstActivation = false;
};
