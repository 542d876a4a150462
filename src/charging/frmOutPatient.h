#pragma once

#include "ChargeWindowParts.h"
#include "FileNumberFrame.h"
#include "OutPatientEntry.h"
#include "Ui.h"

#include <QDialog>
#include <QHash>

class ChargeGridWidget;
class EmailDetailsPanel;
class MarkupBoxes;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QVBoxLayout;
struct OutPatientHandOver;

// Out-Patient Request Entry: one out-patient visit's examinations, supplies and doctors' fees,
// priced line by line, saved under one charge slip and printed. Callers set the load-time
// properties (IdNum, ItemID and the mode flags), fill the header boxes and show it modally.
// Opened by name without a visit (the main window's F5), it first asks for a registered
// out-patient. The lines and their rules are OutPatientEntry; the save is OutPatientSave.
class frmOutPatient : public ChargeRequestWindow
{
    Q_OBJECT
    Q_PROPERTY(QString IdNum MEMBER IdNum)
    Q_PROPERTY(QString HospNum MEMBER HospNum)
    Q_PROPERTY(QString ItemID MEMBER ItemID)
    Q_PROPERTY(QString Account MEMBER Account)
    Q_PROPERTY(QString CompanyClassID MEMBER CompanyClassID)
    Q_PROPERTY(QString RequestingNurse MEMBER RequestingNurse)
    Q_PROPERTY(QString NursingRemarks MEMBER NursingRemarks)
    Q_PROPERTY(bool CashRequest MEMBER CashRequest)
    Q_PROPERTY(bool NursingRequest MEMBER NursingRequest)
    Q_PROPERTY(bool SchedRequest MEMBER SchedRequest)
    Q_PROPERTY(QVariantMap Header MEMBER Header)
public:
    explicit frmOutPatient(QWidget *parent = nullptr);
    ~frmOutPatient() override;

    QString IdNum, HospNum, ItemID, Account, CompanyClassID, RequestingNurse, NursingRemarks;
    bool CashRequest = false;
    bool NursingRequest = false;
    bool SchedRequest = false;
    // The header boxes a ward or schedule opener fills, by name (`lblAccountName` its caption),
    // with `Locked` naming the boxes the user may not change; applied by the load.
    QVariantMap Header;

    static QString caption() { return QStringLiteral("Out-Patient Request Entry"); }
    static QString abandonText() { return Ui::unsavedEntryQuestion(); }

    // The header boxes of a picked out-patient.
    void handOver(const OutPatientHandOver &h);
    // A cash assessment: its number in the O.R. number box and its exam lines in the grid.
    void takeCashAssessment(const QString &assessmentNum, const QList<ChargeLine> &lines);
    void setRequestCaption(const QString &text);
    void applyHeader(const QVariantMap &header);

    bool Form_Load();
    void Form_Activate() override;
    void Form_Unload() override;
    void cmdClose_Click();
    void cmdSave_Click();
    void cmdPrint_Click();
    // A double-click on the grid: a ward request's line may be revoked.
    void grdTable_DblClick();

    // Pickers and panels.
    void cmdDoctor_Click();
    void txtDoctorID_Enter();
    void cmdAccount_Click();
    void cmdCDF_Click();
    void cmdFilm_Click();
    void cmdEmailDetails_Click();
    // Enter or Tab in an address box; false when the address was refused.
    bool txtEmailAdd_Leave(int index);
    void cmdOkEmailAdds_Click();
    void cmdCancelOK_Click();
    void txtEmailChargeSlip_Validate();
    void Label12_Click();
    void lblOpenAddInfo_Click();
    void lblCloseAddInfo_Click();
    // The four surcharge boxes.
    void chkMarkup_Click();

    // The window's own members the load runs.
    bool isParvisaPatient(const QString &registrationNum) const;
    void InitSuppliesGrid();
    void LoadMarkUpOption(const QString &department);
    void GetDiagnosis();
    void ValidateStat();
    void ReloadAllSupplies();
    void EvaluateMarkUps();
    void CheckFundBalance();
    void ComputeTotal();

    FileNumberFrame *fileNumberFrame() const { return m_fileFrame; }
    OutPatientEntry &entry() { return *m_entry; }
    ChargeGridWidget *grid() const { return m_grid; }
    QLineEdit *txtEmailAdd(int index) const;
    QString NurseRequestNum() const { return m_nurseRequestNum; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    // Closing always asks until the entry is saved: a saved one is not called unsaved while its
    // notice is read.
    bool entryAtRisk() const override { return !m_saved; }

private:
    void build();
    // The patient block, filled by the caller.
    void buildPatient(QVBoxLayout *outer);
    void buildDoctorAndAccount(QVBoxLayout *outer);
    void buildExams(QVBoxLayout *outer);
    void buildEmailAndInfo();
    void buildButtons(QVBoxLayout *outer, QGroupBox *supplies);
    bool loadRequestLines();
    bool SaveRequest(QString &slip);
    bool saveChecks();
    void refreshFromEntry();

    std::unique_ptr<OutPatientEntry> m_entry;
    ChargeGridWidget *m_grid = nullptr;
    QLabel *m_caption = nullptr;
    QLabel *m_lblAccountName = nullptr;
    QLabel *m_chargeCount = nullptr;
    std::unique_ptr<MarkupBoxes> m_marks;
    QPushButton *m_save = nullptr, *m_print = nullptr, *m_close = nullptr, *m_cdf = nullptr;
    QPushButton *m_emailDetails = nullptr;
    EmailDetailsPanel *m_emailPanel = nullptr;
    QFrame *m_addInfo = nullptr;
    QLabel *m_openAddInfo = nullptr;
    FileNumberFrame *m_fileFrame = nullptr;
    QGroupBox *m_exams = nullptr;
    QTableWidget *m_supplies = nullptr;
    QComboBox *m_transplant = nullptr;
    QLabel *m_transplantLabel = nullptr;
    QList<QWidget *> m_discount;
    int m_activated = 0;
    bool m_unloaded = false;
    bool m_saved = false;
    QString m_nurseRequestNum;
};
