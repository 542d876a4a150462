#pragma once

#include "Pickers.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

// Films Build File: the film list of the current department's film group. Add proposes the next
// code and Save stores the new film; a film chosen in the list has its description and active
// flag changed by Update.
class frmBuildFilms : public QDialog
{
    Q_OBJECT
public:
    explicit frmBuildFilms(QWidget *parent = nullptr);

    // With all sections in one client, the department options go as far as this.
    static constexpr int DepartmentButtons = 10;

    void Form_Load();
    void optDepartment_Click(int index);
    void cmdAdd_Click();
    void cmdSave_Click();
    void cmdUpdate_Click();
    void cmdClose_Click();
    void grdFilms_Click(int row);
    void txtCode_Validate();
    void done(int result) override;

    QTableWidget *grdFilms() const { return m_grid; }

private:
    void FillFilmGrid();

    PickList::Band m_band {};
    QList<QRadioButton *> m_departments;
    QTableWidget *m_grid = nullptr;
    QGroupBox *m_entry = nullptr;
    QLineEdit *m_code = nullptr;
    QLineEdit *m_description = nullptr;
    QCheckBox *m_active = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_update = nullptr;
};
