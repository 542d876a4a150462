#pragma once

#include "PickDialog.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// The program's generic pick list. The caller sets SearchCaption, Criteria and Query, shows it
// modally and reads Valid, then ResultCode. Query names a procedure and its arguments: the
// first item is the procedure, the others its arguments, in which "##" stands for the search
// text (which is bound, never written into a statement). The list shows what the procedure
// returns, display text in its first column and the code handed back in its second, and runs
// again with every change the user types.
class frmSearch : public PickDialog
{
    Q_OBJECT
    Q_PROPERTY(QString SearchCaption MEMBER SearchCaption)
    Q_PROPERTY(QStringList Query MEMBER Query)
    Q_PROPERTY(QString Criteria MEMBER Criteria)
    Q_PROPERTY(QString ResultCode MEMBER ResultCode)
public:
    explicit frmSearch(QWidget *parent = nullptr);

    QString SearchCaption;
    QStringList Query;
    QString Criteria;
    QString ResultCode;

    void Form_Load();
    void LoadList();
    void cmdSelect_Click();
    void cmdRegister_Click();

    QLineEdit *searchBox() const { return m_txtSearchStr; }
    QTableView *grid() const { return m_grid; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showCurrentRowText();

    QLineEdit *m_txtSearchStr = nullptr;
    QTableView *m_grid = nullptr;
    QLabel *m_lblTitle = nullptr;
    QLabel *m_lblTotal = nullptr;
    QPushButton *m_cmdSelect = nullptr;
    bool m_loading = false;
};
