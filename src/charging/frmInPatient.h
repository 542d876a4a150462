#pragma once

#include "ChargeWindowParts.h"
#include "FileNumberFrame.h"
#include "InPatientEntry.h"
#include "RequestForms.h"

#include <QDialog>
#include <QHash>

class ChargeGridWidget;
class EmailDetailsPanel;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QVBoxLayout;
struct InPatientAdmission;

// In-Patient Request Entry: an admitted patient's examinations, supplies and doctors' fees,
// priced by the room class of the admission, saved under one charge slip and printed. Opened
// plainly (the main window's F4), the clerk picks the admission by last name; the ward-request
// inbox and the schedule list hand an admission over through the properties (IdNum with
// NursingRequest or SchedRequest), and the load then reads the admission and its request lines.
// The lines and their rules are InPatientEntry; the save is InPatientSave.
class frmInPatient : public ChargeRequestWindow
{
    Q_OBJECT
    Q_PROPERTY(bool NursingRequest MEMBER NursingRequest)
    Q_PROPERTY(bool SchedRequest MEMBER SchedRequest)
    Q_PROPERTY(QString IdNum MEMBER IdNum)
    Q_PROPERTY(QString ItemID MEMBER ItemID)
    Q_PROPERTY(QString RequestingNurse MEMBER RequestingNurse)
    Q_PROPERTY(QString NursingRemarks MEMBER NursingRemarks)
    Q_PROPERTY(QString RoomClassID MEMBER RoomClassID)
    Q_PROPERTY(QVariantMap Header MEMBER Header)
public:
    explicit frmInPatient(QWidget *parent = nullptr);
    ~frmInPatient() override;

    bool NursingRequest = false;
    bool SchedRequest = false;
    QString IdNum, ItemID, RequestingNurse, NursingRemarks, RoomClassID;
    // A ward line's header boxes by name (options by index), over the admission's record.
    QVariantMap Header;

    static QString caption() { return QStringLiteral("In-Patient Request Entry"); }

    void Form_Load();
    void Form_Activate() override;
    void Form_Unload() override;

    // The header of an admission (the pick, or a hand-over's admission).
    void showAdmission(const InPatientAdmission &a);
    // Enter in the last-name box, or leaving it: the admitted patient's pick.
    void txtSname_Validate();
    void txtAdmNo_Validate();

    // The public operations the openers call besides the properties.
    bool ValidateExams(const QString &itemId);
    void ValidateStat();
    void ComputeTotal();
    void GetDiagnosis();

    void EvaluateMarkUps();
    void chkMarkup_Click();
    void cmdSave_Click();
    void cmdPrint_Click();
    void cmdClose_Click();
    void cmdFilm_Click();
    void cmdDoctor_Click();
    void txtDoctorID_Enter();
    void cmdEmailDetails_Click();
    bool txtEmailAdd_Leave(int index);
    void Label12_Click();
    void cmdSupplies_Click();
    void cmdCDF_Click();
    void grdTable_DblClick();
    void PrintRequestForms(const QString &slip);
    void PrintCostCenterSlip(const QString &slip);
    void ReloadAllSupplies();

    InPatientEntry &entry() { return *m_entry; }
    ChargeGridWidget *grid() const { return m_grid; }
    QString LoadedRequestNum() const { return m_loadedRequestNum; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // Closing asks while a patient is in the window.
    bool entryAtRisk() const override;

private:
    void build();
    void buildTitle(QVBoxLayout *outer);
    void buildPatient(QVBoxLayout *outer);
    void buildDoctorAndTexts(QVBoxLayout *outer);
    void buildExams(QVBoxLayout *outer);
    // The supplies, e-mail and additional-information panels.
    void buildPanels(QVBoxLayout *outer);
    void buildButtons(QVBoxLayout *outer);
    // The sex or civil-status option a handed-over header names ("optSex1").
    QRadioButton *option(const QString &name) const;
    bool loadRequestLines();
    bool readyToSave(bool grid);
    bool SaveRequest(QString &slip, bool printed);
    void refreshFromEntry();
    void setSaveEnabled(bool on);
    RequestForms::Request formRequest(const QString &slip) const;

    std::unique_ptr<InPatientEntry> m_entry;
    ChargeGridWidget *m_grid = nullptr;
    FileNumberFrame *m_fileFrame = nullptr;
    QLabel *m_caption = nullptr, *m_itemId = nullptr, *m_execPackage = nullptr, *m_openInfo = nullptr;
    QRadioButton *m_sex[2] {};
    QRadioButton *m_civil[6] {};
    QCheckBox *m_stat = nullptr, *m_portable = nullptr, *m_holiday = nullptr, *m_er = nullptr;
    QPushButton *m_save = nullptr, *m_print = nullptr, *m_close = nullptr, *m_cdf = nullptr;
    QPushButton *m_emailDetails = nullptr;
    EmailDetailsPanel *m_emailPanel = nullptr;
    QFrame *m_addInfo = nullptr;
    QGroupBox *m_supplyPanel = nullptr, *m_exams = nullptr;
    QTableWidget *m_supplies = nullptr;
    QComboBox *m_transplant = nullptr;
    QLabel *m_transplantLabel = nullptr;
    int m_firstActivation = 0;
    bool m_unloaded = false;
    bool m_saved = false; // a saved entry is not called unsaved while its notice is read
    QString m_loadedRequestNum;
    QString m_accountName;
};
