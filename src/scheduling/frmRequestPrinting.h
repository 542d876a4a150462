#pragma once

#include "ReportPrinter.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTableWidget;
class Rows;

// Printing of Request: the out-patient request slips of the department, waiting and (on demand)
// printed, found by last name, admission or hospital number; Print previews a slip's request
// form and marks the slip printed once the page printed from the preview has printed.
class frmRequestPrinting : public QDialog
{
    Q_OBJECT
public:
    explicit frmRequestPrinting(QWidget *parent = nullptr);

    static QString chooseCategoryText() { return QStringLiteral("Choose a category before searching."); }

    void Form_Load();
    void InitGrid();
    void LoadOPDRequests();
    void txtSearch_Change();
    void chkShow_Click();
    void cmdPrint_Click();
    void cmdClose_Click();

    QTableWidget *grdRequest() const { return m_grid; }
    QComboBox *cboSearch() const { return m_category; }
    QLineEdit *txtSearch() const { return m_search; }
    QCheckBox *chkShow() const { return m_show; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Adds slips at the grid's end; with `markPrinted` the printed ones are coloured, and hidden
    // unless printed slips are shown.
    void appendRows(const Rows &rows, bool markPrinted);
    // Lists the procedure's slips for the arguments a batch at a time as the user scrolls.
    void readSlips(const QStringList &arguments, bool markPrinted);
    // Shows the row printed: painted, hidden unless printed slips are shown.
    void showPrinted(int row);
    // The slip's page printed: its rows show it, in a list that marks printed slips.
    void slipPrinted(const QString &idNum, const QString &requestNum);
    // What a print of the slip names, and its mark once its page printed.
    ReportPrinter::Follow slipFollow(const QString &idNum, const QString &requestNum, const QString &hospNum);

    QComboBox *m_category = nullptr;
    QLineEdit *m_search = nullptr;
    QCheckBox *m_show = nullptr;
    QTableWidget *m_grid = nullptr;
    bool m_showPrinted = false;
    bool m_listMarksPrinted = true; // the list shown marks printed slips (a search's does not)
};
