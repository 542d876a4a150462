#pragma once

#include "AssessmentEntry.h"
#include "AssessmentSave.h"
#include "ChargeWindowParts.h"

#include <array>
#include <memory>

class ChargeGridWidget;
class EmailDetailsPanel;
class FileNumberFrame;
class MarkupBoxes;
class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

// Assessment Entry: what a walk-in, out- or in-patient is to pay in cash before paying, priced
// line by line with the department's rates and mark-ups, saved under a new assessment number for
// the cashier and, with Save/Print, printed. Its state values outlive the window: another
// opening keeps them, except SearchNow, which every load clears.
class frmAssess : public ChargeRequestWindow
{
    Q_OBJECT
    Q_PROPERTY(bool SearchNow READ searchNow WRITE setSearchNow)
    Q_PROPERTY(QString HospitalNumber READ hospitalNumber WRITE setHospitalNumber)
    Q_PROPERTY(QString OrNumber READ orNumber WRITE setOrNumber)
    Q_PROPERTY(bool Paid READ paid WRITE setPaid)
    Q_PROPERTY(QString ItemID READ itemId WRITE setItemId)
    // The patient's last name handed in with paid items.
    Q_PROPERTY(QString LastName READ lastName WRITE setLastName)
public:
    explicit frmAssess(QWidget *parent = nullptr);
    ~frmAssess() override;

    static QString caption() { return QStringLiteral("Assessment Entry - OPD Rate     "); }

    bool searchNow() const;
    void setSearchNow(bool on);
    QString hospitalNumber() const;
    void setHospitalNumber(const QString &number);
    QString orNumber() const;
    void setOrNumber(const QString &number);
    bool paid() const;
    void setPaid(bool paid);
    QString itemId() const;
    void setItemId(const QString &items);
    QString lastName() const;
    void setLastName(const QString &name);

    AssessmentEntry &entry() { return *m_entry; }
    ChargeGridWidget *grid() const { return m_grid; }
    FileNumberFrame *fileNumberFrame() const { return m_fileFrame; }
    PatientKind kind() const;
    void chooseKind(PatientKind kind);

    bool Form_Load();
    void Form_Activate() override;
    void Form_Unload() override;
    void cmdFind_Click();
    void cmdDoctor_Click();
    void txtDoctorID_Enter();
    void ClearEntry();
    void RenameKind(PatientKind kind);
    void chkMarkup_Click();
    void cmdFilm_Click();
    void cmdEmailDetails_Click();
    void cmdOkEmailAdds_Click();
    void cmdCancelOK_Click();
    void txtEmailChargeSlip_Validate();
    void LoadEmailAddresses();
    void Label12_Click();
    // Leaving the reason or history box: the reason the department requires.
    void ReasonCheck();
    void cmdSave_Click();
    void cmdPrint_Click();
    void cmdClose_Click();
    // The printouts the window carries besides Save/Print's: the assessment slip, the client
    // site's forms and the charge slips left for a registration.
    void PrintAssessmentSlip(const QString &number);
    void PrintClientForms(const QString &number);
    void PrintDumpedSlips(const QString &idNum);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    // Closing asks while a patient's name is in the window and the assessment is not saved.
    bool entryAtRisk() const override;
    QString abandonQuestion() const override { return QStringLiteral("Abandon current entry?"); }

private:
    void build();
    void buildPatientKinds(QHBoxLayout *top);
    void buildPatient(QHBoxLayout *top);
    void buildExams(QVBoxLayout *outer);
    void buildDoctor(QVBoxLayout *exams);
    void buildMarks(QVBoxLayout *exams);
    void buildGrid(QVBoxLayout *exams);
    // The free texts for the radiologist and the e-mail details panel.
    void buildNotes(QVBoxLayout *outer);
    void buildButtons(QVBoxLayout *outer);
    QLineEdit *addBox(QWidget *parent, const QString &name, int maxLength = 0);
    void EvaluateMarkUps();
    void fillPatient(bool walkInPick);
    void refreshTotal();
    // Save and Save/Print share this: the checks, the administrator, the save. The number of a
    // save, or empty.
    QString saveEntry();
    void kindClicked(PatientKind kind);
    // A requesting doctor's code that is not taken: the message, and the code box to mend it.
    void refuseDoctorCode(const QString &message);
    AssessmentForms::Slip slip(const QString &number) const;

    std::unique_ptr<AssessmentEntry> m_entry;
    QRadioButton *m_optWalkin = nullptr;
    QRadioButton *m_optReg = nullptr;
    QRadioButton *m_optConfined = nullptr;
    QGroupBox *m_exams = nullptr;
    ChargeGridWidget *m_grid = nullptr;
    std::unique_ptr<MarkupBoxes> m_marks;
    EmailDetailsPanel *m_emailPanel = nullptr;
    FileNumberFrame *m_fileFrame = nullptr;
    QPushButton *m_emailDetails = nullptr;
    QLabel *m_title = nullptr;
    bool m_loaded = false;
    // This window's entry is saved: its close asks nothing, also while its notice is read.
    bool m_saved = false;
};
