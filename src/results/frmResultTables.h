#pragma once

#include <QDialog>

class QLineEdit;
class QStandardItemModel;
class QTableView;

// The measurement rows of the result tables, two column groups of a caption, a value and a
// normal value each, in a grid whose cells can be typed over. The window keeps no changes:
// closing it discards them.
class frmResultTables : public QDialog
{
    Q_OBJECT
public:
    explicit frmResultTables(QWidget *parent = nullptr);

    void Form_Load();
    void grdTable_EnterCell(); // places the edit box over the current cell
    void grdTable_LeaveCell(); // hides the edit box
    void txtEntry_Change(const QString &text);

    QTableView *grdTable() const { return m_grid; }
    QLineEdit *txtEntry() const { return m_entry; }

private:
    QTableView *m_grid = nullptr;
    QStandardItemModel *m_model = nullptr;
    QLineEdit *m_entry = nullptr;
};
