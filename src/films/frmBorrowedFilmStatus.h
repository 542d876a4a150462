#pragma once

#include "Pickers.h"
#include "Rows.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class QWidget;

// Borrowed Film Status: the department's film loans with their state (returned, out, out for
// more than two days), searched by borrower, patient name or request number; a double-click
// shows the loan's details and the exams of the patient's folder. It only reads.
class frmBorrowedFilmStatus : public QDialog
{
    Q_OBJECT
public:
    explicit frmBorrowedFilmStatus(QWidget *parent = nullptr);

    void Form_Load();
    void RefreshStatusList();
    void lvwBorrowed_DblClick(QTreeWidgetItem *item);
    void cmdView_Click();
    void cmdBack_Click();
    void cmdClose_Click();
    void done(int result) override;

    QTreeWidget *lvwBorrowed() const { return m_list; }
    QTableWidget *grdFolder() const { return m_folder; }
    bool folderShown() const;

private:
    void buildSearch(QVBoxLayout *body);
    void buildList(QVBoxLayout *body);
    void buildLegend(QVBoxLayout *body);
    void buildDetails(QVBoxLayout *body);
    QWidget *buildLoanRecord();
    QWidget *buildFolder();
    void loadLoans(const QString &mode, const QString &text);
    void appendLoans(const Rows &loans);
    void sortLoans(int column);
    void LoadFolderExams(const QString &requestNum);
    void appendFolderExams(const Rows &exams);

    PickList::Band m_band {};
    QComboBox *m_searchBy = nullptr;
    QLineEdit *m_search = nullptr;
    QGroupBox *m_listFrame = nullptr;
    QTreeWidget *m_list = nullptr;
    QGroupBox *m_details = nullptr;
    QStackedWidget *m_detailPages = nullptr;
    QTableWidget *m_folder = nullptr;
    QLineEdit *m_txtHospNum = nullptr, *m_txtPatientName = nullptr, *m_txtRequestNum = nullptr,
              *m_txtProcedure = nullptr;
    QLineEdit *m_txtBorrowedBy = nullptr, *m_txtBorrowedDate = nullptr, *m_txtReturnedBy = nullptr,
              *m_txtReturnedDate = nullptr;
    QLabel *m_lblFileNumber = nullptr, *m_lblUserName = nullptr;
    Rows m_loans;
};
