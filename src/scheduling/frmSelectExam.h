#pragma once

#include "Pickers.h"

#include <QDialog>

class QCheckBox;
class QTableWidget;

// List of Patient`s Exams: the exams of a request's batch in the current department, any of
// which the user ticks; Select hands back the ticked exams' request numbers joined by "|".
class frmSelectExam : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString Requestnum MEMBER Requestnum)
    Q_PROPERTY(QString TransDate MEMBER TransDate)
    Q_PROPERTY(QString RequestNumbers MEMBER RequestNumbers)
public:
    explicit frmSelectExam(QWidget *parent = nullptr);

    // The tick column: "Y" on a ticked row.
    static constexpr int TickColumn = 5;

    QString Requestnum;
    QString TransDate; // kept for the caller; the list does not use it
    QString RequestNumbers;

    void Form_Load();
    void LoadExams();
    void InitGrid();
    void grdExams_Click(int row);
    void chkAll_Click();
    void cmdSelect_Click();

    QTableWidget *grdExams() const { return m_grid; }

private:
    void setTick(int row, bool ticked);

    PickList::Band m_band {};
    QTableWidget *m_grid = nullptr;
    QCheckBox *m_all = nullptr;
};
