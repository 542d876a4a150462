#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableWidget;
class Rows;

// The billed-patient search, the way into late charges: the clerk lists billed patients by
// name or number, picks one, and the account's late-charge flag lets the late-charge window
// open for the patient (or refuses it with its message); when that window closes the list is as
// it was, ready for another pick.
class frmReceivableSearch : public QDialog
{
    Q_OBJECT
public:
    explicit frmReceivableSearch(QWidget *parent = nullptr);

    static constexpr int Columns = 20;

    void Form_Load();
    void LoadList();
    void FormatGrid();
    // The late-charge gate and the hand-over for one list row (numbered from 1).
    void OpenReceivableEntry(int row);
    void cmdSelect_Click();

    QTableWidget *list() const { return m_list; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void appendRows(const Rows &rows);
    QLineEdit *m_search = nullptr;
    QTableWidget *m_list = nullptr;
    QPushButton *m_select = nullptr;
};
