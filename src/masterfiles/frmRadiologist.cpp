/*
 * Looks a doctor up by code, shows which tag and employee ID are stored for that doctor, and
 * writes both back. Enter in the code box runs the master search and then reads the tags; Update
 * saves whatever the controls hold at that moment. Both paths use the text of the code box as the
 * key and go through DoctorTags on the current connection. A save leaves the window open, so
 * another doctor can follow.
 */
#include "frmRadiologist.h"

#include "ActivityLog.h"
#include "Authorisation.h"
#include "CodeSearchForm.h"
#include "Components.h"
#include "Departments.h"
#include "DoctorTags.h"
#include "Globals.h"
#include "RadError.h"
#include "Ui.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmRadiologist::frmRadiologist(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRadiologist"));
    setWindowTitle(QStringLiteral("Tag Doctor as"));
    setWindowFlags(
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    m_doctorId = new QLineEdit;
    m_doctorId->setObjectName(QStringLiteral("txtDoctorID"));
    m_doctorName = new QLineEdit;
    m_doctorName->setObjectName(QStringLiteral("txtDoctorName"));
    // Only the lookup fills the name, and txtDoctorID_Enter takes an empty name to mean that no
    // doctor has been found yet.
    m_doctorName->setReadOnly(true);
    m_employee = new QLineEdit;
    m_employee->setObjectName(QStringLiteral("txtEmployeeCode"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Doctor's Code : "), m_doctorId);
    form->addRow(QStringLiteral("Doctor's Name :"), m_doctorName);
    form->addRow(QStringLiteral("Employee ID : "), m_employee);

    // One group: a doctor is a radiologist, a resident, or neither.
    auto *tags = new QGroupBox;
    auto *t = new QHBoxLayout(tags);
    m_radiologist = new QRadioButton(QStringLiteral("&Radiologist"));
    m_radiologist->setObjectName(QStringLiteral("chkRadiologist0"));
    m_resident = new QRadioButton(QStringLiteral("R&esident"));
    m_resident->setObjectName(QStringLiteral("chkRadiologist1"));
    auto *group = new QButtonGroup(this);
    group->addButton(m_radiologist, 0);
    group->addButton(m_resident, 1);
    t->addWidget(m_radiologist);
    t->addWidget(m_resident);

    m_update = new QPushButton(QStringLiteral("Update"));
    m_update->setObjectName(QStringLiteral("cmdTagRad"));
    auto *cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    // Push buttons in a QDialog are auto-default, so Enter in the code box would also press one of
    // them. With this off, Enter only runs the lookup.
    m_update->setAutoDefault(false);
    cancel->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_update);
    buttons->addWidget(cancel);

    auto *main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addWidget(tags);
    main->addLayout(buttons);

    connect(m_doctorId, &QLineEdit::returnPressed, this, &frmRadiologist::txtDoctorID_Enter);
    connect(m_update, &QPushButton::clicked, this, &frmRadiologist::cmdTagRad_Click);
    connect(cancel, &QPushButton::clicked, this, &frmRadiologist::cmdCancel_Click);
}

void frmRadiologist::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_doctorId->isEnabled())
        m_doctorId->setFocus();
}

void frmRadiologist::txtDoctorID_Enter()
{
    try {
        clsCodeSearch *search = G().gCodeSearch.get();
        if (search && search->SearchListing(m_doctorId->text(), CodeSearchMode::Doctors)) {
            const DoctorRecord &d = search->DoctorRecord;
            m_doctorId->setText(d.ResultCode);
            // The separators are added even when name parts are blank, so after a hit the box
            // holds at least a comma and passes the emptiness test below.
            m_doctorName->setText(
                d.LastName + QStringLiteral(", ") + d.FirstName + QLatin1Char(' ') + d.MiddleName);
            m_update->setFocus();
        }
        if (m_doctorId->text().trimmed().isEmpty() || m_doctorName->text().trimmed().isEmpty())
            return;
        // Read under the code the search put in the box, which may differ from what was typed.
        const auto tags = DoctorTags::read(CurrentConnection(), m_doctorId->text());
        if (!tags)
            return;
        m_employee->setText(tags->userId);
        // Both in this order: a doctor tagged both ways shows as a resident.
        if (tags->radiologist)
            m_radiologist->setChecked(true);
        if (tags->resident)
            m_resident->setChecked(true);
        // An exclusive group does not let its checked button be unchecked. Exclusivity is
        // therefore lifted for the two calls and restored at once; left off, both options could be
        // selected together.
        if (!tags->radiologist && !tags->resident) {
            // Neither: the group shows no option selected.
            m_radiologist->group()->setExclusive(false);
            m_radiologist->setChecked(false);
            m_resident->setChecked(false);
            m_radiologist->group()->setExclusive(true);
        }
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::OKOnly);
    }
}

void frmRadiologist::cmdTagRad_Click()
{
    if (m_doctorId->text().trimmed().isEmpty()) {
        Ui::MsgBox(
            QStringLiteral(
                "No doctor is selected. \r\nInput Doctor's Code in text area and press Enter to search."),
            Ui::OKOnly);
        return;
    }
    Globals &g = G();
    // The administrator prompt appears only when gLoginIDRequired is set, and comes after the code
    // test so nobody is asked to authorise an empty entry. A refusal ends here without a message.
    if (g.gLoginIDRequired && !ModFunc::AdminAuthorize())
        return;
    const DoctorTags tags { m_employee->text(), m_radiologist->isChecked(), m_resident->isChecked() };
    try {
        // Two kinds of failure are told apart: a false result means the code matched no doctor,
        // while a database error arrives as RadError. The success message is reached only when
        // neither happened.
        if (!tags.save(
                CurrentConnection(), m_doctorId->text(), ActivityLog::ActingEmployee(), g.gSectionForm)) {
            Ui::MsgBox(QStringLiteral("No doctor has the code ") + m_doctorId->text().trimmed()
                    + QStringLiteral(". Nothing was saved."),
                Ui::Exclamation);
            return;
        }
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical);
        return;
    }
    Ui::MsgBox(QStringLiteral("Data successfully saved."), Ui::Information);
}

void frmRadiologist::cmdCancel_Click()
{
    reject();
}
