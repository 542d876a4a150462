#pragma once

#include "FileNumbers.h"
#include "SectionState.h"

#include <QGroupBox>
#include <functional>

class QLineEdit;
class QPushButton;

// The file-number frame of the charging, result-entry and assessment windows: the number box,
// "..." (pick the patient's number from the file-number list), "*New" (propose the
// department's next number) and "Save" (store it). The window names the frame and its
// controls and says, through Options, how its numbers are made; it hands the patient over
// through a callback read at each action.
class FileNumberFrame : public QGroupBox
{
    Q_OBJECT
public:
    // What a window reads from its own boxes for the frame.
    struct Patient
    {
        QString hospNum, lastName, firstName, middleName;
        QString hmoRegistration; // the registration number the HMO check is asked about
        QString charityRegistration; // the one the charity check is asked about
    };

    struct Options
    {
        QString boxName = QStringLiteral("txtFileNumber");
        QString newName = QStringLiteral("CmdNewFileNo");
        QString saveName = QStringLiteral("cmdSaveFileNum");
        QString pickName = QStringLiteral("cmdFileNum");
        QString boxLabel; // shown before the box when not empty
        bool hmoSuffix = true; // append the department's HMO suffix for HMO patients
        bool charitySuffix = true; // append the charity suffix for charity-programme patients
        std::function<QString()> lead; // put before the prefix (the assessment's cash tag)
        bool checkTypedNumber = true; // ask when a typed number belongs to another patient
        // After a proposal: true keeps "*New" enabled (request windows), false disables it
        // (result entry).
        bool keepNewEnabled = true;
        // A typed or picked number saved moves the department's counter on too; false: only a
        // number the counter made does.
        bool typedNumberAdvances = true;
        // The window's own section, read as it stands at each action: the numbers are its
        // department's whatever section is current. None: the program's current section.
        const SectionState *section = nullptr;
    };

    FileNumberFrame(const Options &options, std::function<Patient()> patient, QWidget *parent = nullptr);

    QLineEdit *box() const { return m_box; }
    QPushButton *newButton() const { return m_new; }
    QPushButton *saveButton() const { return m_save; }
    QString number() const;
    void setNumber(const QString &number);

    // The box holds the proposal of "*New" as it was made, not yet stored: a save that stores
    // the number claims the counter's next number instead (claimPending).
    bool holdsProposal() const;
    FileNumbers::Affixes proposalAffixes() const { return m_affixes; }
    // Stores the proposal as the counter's next free number, inside the caller's transaction
    // when there is one, and answers the number stored; nothing when the box holds no proposal
    // or the department keeps no counter. The frame is left as it is, so that a transaction
    // that runs again claims again.
    std::optional<QString> claimPending(const SqlConnection &c) const;

    // The handlers.
    void cmdFileNum_Click();
    // Leaving the box: the check of a typed number. False when the box was changed.
    bool txtFileNumber_Validate();
    void CmdNewFileNo_Click();
    void ConfirmNewFileNumber();
    void cmdSaveFileNum_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FileNumbers::Holder holder() const;
    SectionState section() const;
    bool resolveClash();

    Options m_options;
    std::function<Patient()> m_patient;
    QLineEdit *m_box = nullptr;
    QPushButton *m_pick = nullptr, *m_new = nullptr, *m_save = nullptr;
    QString m_proposal; // the last proposal of "*New"
    FileNumbers::Affixes m_affixes;
    bool m_validating = false;
};
