#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableWidget;

// The department's standard operating procedures: a list that follows what the user types;
// Select shows the chosen one in the details window.
class frmSOP : public QDialog
{
    Q_OBJECT
public:
    explicit frmSOP(QWidget *parent = nullptr);

    void Form_Load();
    void InitGrid();
    void Load_SOP();
    void cmdSelect_Click();
    void cmdClose_Click();

    QLineEdit *txtSearch() const { return m_search; }
    QTableWidget *grdSOP() const { return m_grid; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_search = nullptr;
    QTableWidget *m_grid = nullptr;
    QPushButton *m_select = nullptr;
    QPushButton *m_close = nullptr;
};

// Set by the details window when the list is to close with it.
extern bool gSOPCloseList;
