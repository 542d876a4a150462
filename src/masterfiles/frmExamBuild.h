#pragma once

#include "DepartmentOptions.h"

#include "ExamBuild.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class QTableWidget;
class QWidget;

// The exam and charge master ("Examination/Charge Maintenance"): lists the exam and charge
// items of the current department and adds or edits one with its name, report section,
// status, the nine rates of a build type, quantity rules, supply flag, result format, default
// film and supplies. The department buttons make another department current for the whole
// program.
class frmExamBuild : public QDialog
{
    Q_OBJECT
public:
    explicit frmExamBuild(QWidget *parent = nullptr);

    void Form_Load();
    void LoadExamList();
    void LoadExam(const QString &itemId);
    void ClearEntry();
    bool loadRates();
    void LoadSupplies();
    void InitSuppliesGrid();

    void optDepartment_Click(int index);
    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdClose_Click();
    void cmdSection_Click();
    void txtSectionID_Enter();
    void cmdFormat_Click();
    void optClass_DblClick(int index);
    void grdTable_Enter();
    void grdTable_DblClick();

    // The RevenueID a department button stands for (1-based), empty when it stands for none.
    QString departmentTag(int index) const
    {
        return DepartmentOptions::tag(m_departmentButtons.value(index - 1));
    }
    // The selected build type, ExamRates::NoBuildType when none is.
    int buildType() const;
    // The entry as the controls hold it.
    ExamBuild::Entry entry() const;

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    QWidget *buildListingsTab();
    QWidget *buildEntryTab();
    QWidget *buildSuppliesTab();
    QLineEdit *edit(const char *name);
    void applyColourScheme();
    void fillDepartmentButtons();
    void selectBuildType(int index);
    void setSupplies(const QList<SupplyBuild::Supply> &supplies);
    QList<SupplyBuild::Supply> supplies() const;
    bool pickSection(const QString &criteria);
    void pickFormat();
    void tabBuild_Click(int index);
    void txtSearch_Edited(const QString &text);
    void log(const QString &remark) const;
    ExamBuild::Department department() const;

    bool m_searchTyped = false;
    // The item as it was loaded: a save writes only what differs from it.
    ExamBuild::Entry m_loaded;

    QLabel *m_heading = nullptr;
    QLabel *m_lblEditingOff = nullptr;
    QList<QRadioButton *> m_departmentButtons;
    QPushButton *m_cmdNew = nullptr;
    QPushButton *m_cmdEdit = nullptr;
    QTabWidget *m_tabs = nullptr;
    QLineEdit *m_txtSearch = nullptr;
    QCheckBox *m_chkInActive = nullptr;
    QTableView *m_grdTable = nullptr;

    QLineEdit *m_txtExamID = nullptr;
    QLineEdit *m_txtExam = nullptr;
    QLineEdit *m_txtSectionID = nullptr;
    QLineEdit *m_txtSection = nullptr;
    QCheckBox *m_chkActive = nullptr;
    QList<QRadioButton *> m_optClass;
    QGroupBox *m_frame6 = nullptr;
    QList<QLineEdit *> m_rates;
    QCheckBox *m_chkQuantity = nullptr;
    QLineEdit *m_txtMaxQty = nullptr;
    QCheckBox *m_chkIsSupply = nullptr;
    QWidget *m_picFormat = nullptr;
    QLineEdit *m_txtFormatID = nullptr;
    QLineEdit *m_txtFormat = nullptr;
    QLineEdit *m_txtLocationID = nullptr;
    QLineEdit *m_txtInventoryCode = nullptr;

    QTableWidget *m_grdSupplies = nullptr;
    QLineEdit *m_txtEntry = nullptr;
    QLineEdit *m_txtRevenueID = nullptr;
    QLineEdit *m_txtRevenue = nullptr;
    QLineEdit *m_txtSupplyID = nullptr;
    QLineEdit *m_txtSupplyDesc = nullptr;
};
