#pragma once

#include "PickDialog.h"

#include <QDialog>

class Rows;

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

// The request pick list: the department's requests by last name or charge slip, of which the
// user marks those of one slip. The caller sets the title, the starting text, the search
// procedure, the department and whether requests are being cancelled; after Select, `Valid`
// holds and ResultCode the marked request numbers joined by "|" (RevenueID the department the
// list searched last).
class frmSearchRequest : public PickDialog
{
    Q_OBJECT
    Q_PROPERTY(QString FormTitle MEMBER FormTitle)
    Q_PROPERTY(QString Criteria MEMBER Criteria)
    Q_PROPERTY(QString SP MEMBER SP)
    Q_PROPERTY(bool CancelMode MEMBER CancelMode)
    Q_PROPERTY(QString RevenueID MEMBER RevenueID)
    Q_PROPERTY(QString ResultCode MEMBER ResultCode)
    Q_PROPERTY(QString RequestNumbers MEMBER RequestNumbers)
    Q_PROPERTY(QString chargeslip MEMBER chargeslip)
public:
    explicit frmSearchRequest(QWidget *parent = nullptr);

    QString FormTitle;
    QString Criteria;
    QString SP; // the search procedure: (mode, RevenueID, text)
    bool CancelMode = false;
    QString RevenueID;
    QString ResultCode;
    QString RequestNumbers;
    QString chargeslip;

    void Form_Load();
    void SearchRequests();
    void grdTable_Click(int row);
    void cmdSelect_Click();
    void optDepartment_Click(int index);

    static constexpr int Columns = 11;
    static constexpr int DateColumn = 9;
    static constexpr int MarkColumn = 10;

private:
    // Adds a batch of found requests at the grid's end, unmarked.
    void appendRequests(const Rows &rows);
    void setMark(int row, bool marked);
    bool isMarked(int row) const;
    QString markedSlip() const;

    QLabel *m_title = nullptr;
    QComboBox *m_cmbSearch = nullptr;
    QLineEdit *m_txtSearch = nullptr;
    QTableWidget *m_grid = nullptr;
    QPushButton *m_cmdSelect = nullptr;
    QList<QRadioButton *> m_departments;
};
