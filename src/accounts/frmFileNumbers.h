#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;

// File Numbers Used: the last file number the department gave and the numbers its patients hold,
// listed four ways. Read only.
class frmFileNumbers : public QDialog
{
    Q_OBJECT
public:
    explicit frmFileNumbers(QWidget *parent = nullptr);

    void Form_Load();
    void cmbDisplay_Click();
    void txtSearch_Enter();
    void cmdClose_Click();

    QLabel *lblLastNumber() const { return m_last; }
    QComboBox *cmbDisplay() const { return m_display; }
    QLineEdit *txtSearch() const { return m_search; }
    QTableView *grdTable() const { return m_grid; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ListFileNumbers();

    QLabel *m_last = nullptr;
    QComboBox *m_display = nullptr;
    QLineEdit *m_search = nullptr;
    QTableView *m_grid = nullptr;
};
