/*
 * Looks a patient up by registration number and falls back on a list to pick from when the direct
 * look-up fails. The combo box decides the finder group, and cmdFind_Click uses that same group
 * for the look-up and for the list. A number picked in the list is written into the number box and
 * looked up again, so a patient found directly and one picked from the list fill the window
 * through the same branch. The event filter lets the keyboard do the choosing, the moving on and
 * the searching.
 */
#include "frmSearchPatient.h"

#include "Pickers.h"
#include "Ui.h"
#include "UserAction.h"
#include "clsAssessInfo.h"
#include "frmPatientListRad.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Finder groups: every admission, every out-patient registration; the text is a registration number.
constexpr int AllAdmissions = 6;
constexpr int AllOutpatientVisits = 5;
constexpr int RegistrationField = 2;
} // namespace

frmSearchPatient::frmSearchPatient(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSearchPatient"));
    setWindowTitle(QStringLiteral("Search Patient"));
    setWindowFlags((windowFlags() & ~Qt::WindowMinMaxButtonsHint) | Qt::MSWindowsFixedSizeDialogHint);
    m_cmbPatientCode = new QComboBox;
    m_cmbPatientCode->setObjectName(QStringLiteral("cmbPatientCode"));
    m_cmbPatientCode->addItems({ QStringLiteral("Inpatient"), QStringLiteral("Outpatient") });
    m_txtIDNum = new QLineEdit;
    m_txtIDNum->setObjectName(QStringLiteral("txtIDNum"));
    auto *cmdFind = PickList::makeButton(QStringLiteral("..."), "cmdFind");
    m_txtHospNum = new QLineEdit;
    m_txtHospNum->setObjectName(QStringLiteral("txtHospNum"));
    m_txtHospNum->setReadOnly(true);
    m_txtPatientName = new QLineEdit;
    m_txtPatientName->setObjectName(QStringLiteral("txtPatientName"));
    m_txtPatientName->setReadOnly(true);
    // A hidden box the window carries; the search neither reads nor fills it.
    auto *txtIdNumDup = new QLineEdit(this);
    txtIdNumDup->setObjectName(QStringLiteral("txtIdNumDup"));
    txtIdNumDup->hide();
    m_cmdView = PickList::makeButton(QStringLiteral("&View"), "cmdView");
    m_cmdView->setEnabled(false);
    auto *cmdClose = PickList::makeButton(QStringLiteral("&Close"), "cmdClose");
    // The dialog is the parent, so the list is destroyed with it and must not be deleted
    // separately.
    m_list = new frmPatientListRad(this);

    auto *frame = new QGroupBox(QStringLiteral("Search Patient"));
    auto *grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(QStringLiteral("Patient Code:")), 0, 0);
    grid->addWidget(m_cmbPatientCode, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Admission No.:")), 1, 0);
    grid->addWidget(m_txtIDNum, 1, 1);
    grid->addWidget(cmdFind, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Hospital No.:")), 2, 0);
    grid->addWidget(m_txtHospNum, 2, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Patient Name:")), 3, 0);
    grid->addWidget(m_txtPatientName, 3, 1, 1, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmdView);
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons);

    m_cmbPatientCode->installEventFilter(this);
    m_txtIDNum->installEventFilter(this);
    connect(cmdFind, &QPushButton::clicked, this, UserAction::guarded([this] { cmdFind_Click(); }));
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

void frmSearchPatient::Form_Load()
{
    // Only the kind of patient is reset; the number, hospital number and name boxes keep what they
    // held.
    m_cmbPatientCode->setCurrentIndex(0);
}

void frmSearchPatient::cmdFind_Click()
{
    // Follows the order in which the constructor added the items: Inpatient is 0, Outpatient is 1.
    const bool inpatient = m_cmbPatientCode->currentIndex() == 0;
    const int group = inpatient ? AllAdmissions : AllOutpatientVisits;
    clsAssessInfo &finder = gAssessInfo();
    // The finder's fields are read only after it reports a match. The number box is then rewritten
    // with the finder's own Idnumber, which replaces what the user typed.
    if (finder.PatientInformationFound(group, RegistrationField, m_txtIDNum->text().trimmed())) {
        m_txtPatientName->setText(
            finder.LastName + QStringLiteral(", ") + finder.FirstName + QLatin1Char(' ') + finder.MiddleName);
        m_txtHospNum->setText(finder.HospNumber);
        m_txtIDNum->setText(finder.Idnumber);
        m_foundIdNum = finder.Idnumber.trimmed();
        m_foundHospNum = finder.HospNumber.trimmed();
        m_cmdView->setEnabled(true);
        return;
    }
    // The list works from these two values, so they are set before its Form_Load, on every search:
    // the same list object may still carry the group and text of the previous one.
    m_list->ListOption = group;
    m_list->SearchString = m_txtIDNum->text();
    m_list->setWindowTitle(inpatient ? QStringLiteral("In Patient") : QStringLiteral("Out Patient"));
    m_list->Form_Load();
    Ui::ShowModal(m_list);
    m_txtHospNum->setText(m_list->HospNumber);
    // This has to come before the repeated search below, which takes the number from the box and
    // not from the list.
    m_txtIDNum->setText(m_list->Idnumber);
    // A pick runs the whole search again with the chosen number, which fills in the name and
    // enables View. Should that number not be found either, the list opens once more, and this
    // goes on until a look-up succeeds or the user cancels. Cancelling is the only path here that
    // clears SearchNow.
    if (!m_list->isCancel)
        cmdFind_Click();
    else if (SearchNow)
        SearchNow = false;
}

bool frmSearchPatient::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *keyEvent = static_cast<QKeyEvent *>(event);
    const int key = keyEvent->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == m_cmbPatientCode) {
        // Uses the typed character and not the key code, in capitals, so "i" and "I" both choose
        // Inpatient (0) and "o" and "O" Outpatient (1). The key is consumed, which keeps the combo
        // box from running its own search by letter, and the focus moves on to the number.
        const QString letter = keyEvent->text().toUpper();
        if (letter == QLatin1String("I") || letter == QLatin1String("O")) {
            m_cmbPatientCode->setCurrentIndex(letter == QLatin1String("I") ? 0 : 1);
            if (m_txtIDNum->isVisible())
                m_txtIDNum->setFocus();
            return true;
        }
        // Enter accepts the kind already shown and moves on to the number without searching.
        if (enter) {
            if (m_txtIDNum->isVisible())
                m_txtIDNum->setFocus();
            return true;
        }
    } else if (watched == m_txtIDNum && enter) {
        QApplication::processEvents();
        UserAction::run([this] { cmdFind_Click(); });
        QApplication::processEvents();
        // Consumed, so that Enter does not also reach the dialog and press a default button there.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
