/*
 * Holds the entry boxes, the section list, the revenue pick and a small state value of one dialog.
 * The handlers are plain public methods, so they can be called directly as well as by signals.
 * Form_Load has to follow construction, because the constructor builds the controls but reads no
 * sections.
 */
#pragma once

#include "Rows.h"
#include "SectionList.h"

#include <QDialog>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// The sections window: lists the department's sections, adds one whose revenue code is picked
// from the hospital's revenue items and changes a listed one.
class frmRevenueSetting : public QDialog
{
    Q_OBJECT
public:
    explicit frmRevenueSetting(QWidget *parent = nullptr);

    bool Form_Load();
    void LoadRevenues();
    void SearchRevenueCodes();
    void ClearFields();

    void cmdNew_Click();
    void cmdSave_Click();
    void cmdCancel_Click();
    void txtDescription_Enter();
    void txtRevenueSearch_Change();
    void grdAddRevenue_DblClick(int row);
    void grdRevenues_DblClick(int row);

    // Idle has no entry under way, New has one begun by cmdNew_Click, and Listed has one copied
    // from a row of the list.
    enum class State { Idle, New, Listed };
    State state() const { return m_state; }
    SectionEntry entry() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *edit(const char *name, bool readOnly = false);
    void setState(State state);
    void showEntry(const SectionEntry &e);

    State m_state = State::Idle;
    // The revenue code the listed row had when it was loaded; New, Save and Cancel empty it.
    QString m_listedRevenueId;
    QLineEdit *m_typeId = nullptr;
    QLineEdit *m_description = nullptr;
    QLineEdit *m_revenueId = nullptr;
    QLineEdit *m_form = nullptr;
    QLineEdit *m_deptCode = nullptr;
    QLineEdit *m_sectionName = nullptr;
    QLineEdit *m_suffix = nullptr;
    QLineEdit *m_locationId = nullptr;
    QCheckBox *m_active = nullptr;
    QCheckBox *m_common = nullptr;
    QPushButton *m_new = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_save = nullptr;
    QLabel *m_heading = nullptr;
    QTableView *m_list = nullptr;
    QFrame *m_pick = nullptr;
    QLineEdit *m_search = nullptr;
    QTableView *m_pickList = nullptr;
};
