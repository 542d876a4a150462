#pragma once

#include "ChargeWindowParts.h"
#include "LateChargeEntry.h"

#include <QVariantMap>
#include <memory>

class ChargeGridWidget;
class FileNumberFrame;
class MarkupBoxes;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QVBoxLayout;

// Receivable Request Entry: late charges of a billed patient (an admission or an out-patient
// registration) whose account still takes them. The billed-patient search hands the patient's
// boxes over (Header: box names, and the sex and civil-status option indexes); each activation
// shows the cash or charge rate and reloads an admission's header with its rate class, refusing
// an account closed today and warning of cash basis. The lines are LateChargeEntry; the save is
// LateChargeSave.
class frmReceivableEntry : public ChargeRequestWindow
{
    Q_OBJECT
    Q_PROPERTY(QVariantMap Header MEMBER Header)
public:
    explicit frmReceivableEntry(QWidget *parent = nullptr);
    ~frmReceivableEntry() override;

    QVariantMap Header;

    void Form_Load();
    void Form_Activate() override;
    void Form_Unload() override;

    void LoadPatientHeader();
    void GetDiagnosis();
    void chkMarkup_Click();
    void cmdSave_Click();
    void cmdPrint_Click();
    void cmdClose_Click();
    void cmdDoctor_Click();
    void cmdFilm_Click();
    void cmdOK_Click();
    void PrintRequestForms(const QString &slip);
    // The warning panel with its message; the reason, history and exams wait behind it.
    void showWarning(const QString &message);
    void txtReason_LostFocus();
    void txtSurgical_LostFocus();

    static QString surgicalText();
    static QString cashBasisText();

    LateChargeEntry &entry() { return *m_entry; }
    ChargeGridWidget *grid() const { return m_grid; }
    QString rateClass() const { return m_rateClass; }

protected:
    bool entryAtRisk() const override { return true; }
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void buildTitle(QVBoxLayout *outer);
    void buildPatient(QVBoxLayout *outer);
    void buildReasons(QVBoxLayout *outer);
    void buildExams(QVBoxLayout *outer);
    void buildWarning(QVBoxLayout *outer);
    void buildButtons(QVBoxLayout *outer);
    void fillHandOver();
    bool readyToSave();
    bool SaveRequest(QString &slip, bool printed);
    void refreshFromEntry();

    std::unique_ptr<LateChargeEntry> m_entry;
    std::unique_ptr<MarkupBoxes> m_markupBoxes;
    ChargeGridWidget *m_grid = nullptr;
    FileNumberFrame *m_fileFrame = nullptr;
    QLabel *m_caption = nullptr, *m_chargeType = nullptr, *m_warning = nullptr;
    QRadioButton *m_sex[2] {};
    QRadioButton *m_civil[6] {};
    QGroupBox *m_exams = nullptr, *m_reasons = nullptr, *m_suppliesPanel = nullptr;
    QTableWidget *m_supplies = nullptr;
    QFrame *m_warningPanel = nullptr;
    QPushButton *m_save = nullptr, *m_print = nullptr, *m_close = nullptr;
    QString m_rateClass;
    bool m_unloaded = false;
    bool m_framed = false; // the window manager's frame was known since the window showed
};
