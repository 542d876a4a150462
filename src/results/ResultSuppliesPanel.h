#pragma once

#include "ResultSupplies.h"

#include <QObject>

class QDialog;
class QFrame;
class QLineEdit;
class QTableWidget;

// The supplies panel of the result entry window: the grid of the examination's supplies with
// the editor laid over its current cell. The rules are ResultSupplies'; the look-ups are the
// revenue-code look-up and the supply components, unless a test gives its own.
class ResultSuppliesPanel : public QObject
{
    Q_OBJECT
public:
    explicit ResultSuppliesPanel(QDialog *window);

    QFrame *picSupplies() const { return m_panel; }
    QTableWidget *grdSupplies() const { return m_grid; }
    QLineEdit *txtEntry() const { return m_entry; }
    QLineEdit *txtRevenueID() const { return m_revenueId; }
    ResultSupplies &supplies() { return m_supplies; }

    void setLookups(ResultSupplies::Lookups lookups) { m_lookups = std::move(lookups); }
    // The section word of the window's department, for the department of a new row.
    void setSectionForm(const QString &sectionForm) { m_sectionForm = sectionForm; }

    void InitSuppliesGrid();
    // Appends the exam's built supplies and shows the grid again. Throws DbError.
    void LoadExamSupplies(const QString &examCode, const QString &department, const QString &mark);
    void cmdSupplies_Click(); // shows the panel when hidden, hides it when shown
    void Image11_Click();

    void grdSupplies_EnterCell();
    void txtRevenueID_GotFocus();
    // The editor's keys: Enter, Escape and the column's filter. False: the key is dropped.
    bool txtEntry_KeyPress(QChar key);
    // The editor left some other way than Enter or Escape (a click on another cell, Tab, a click
    // on another control): its cell takes the typed text through Enter's rule (a quantity of
    // none is 1; a department or supply is looked up, and one refused, in words, gives the cell
    // back what it held when the editor opened). The editor closes.
    void leaveEntry();
    // Shows the grid as the rules hold it.
    void refresh();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ResultSupplies::Lookups defaultLookups() const;
    void moveNextCell();
    bool CommitCell(const QString &text);
    // Enter's look-up of a department or supply typed into the cell; false when refused.
    bool lookUp(int row, int column, const QString &text);
    // Escape: the cell gets back what it held when the editor opened.
    void cancelEntry();

    QDialog *m_window;
    ResultSupplies m_supplies;
    ResultSupplies::Lookups m_lookups;
    QString m_sectionForm;
    QFrame *m_panel = nullptr;
    QTableWidget *m_grid = nullptr;
    QLineEdit *m_entry = nullptr;
    QLineEdit *m_revenueId = nullptr;
    bool m_filling = false;
    // The cell the editor is open over, and what it held then.
    int m_editRow = 0;
    int m_editColumn = -1;
    QString m_before;
};
