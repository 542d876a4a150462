#include "clsRadiologist.h"

#include "Departments.h"
#include "RadError.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "Windows.h"

#include <QLineEdit>

bool DoctorLookup::lookUp(const Modes &modes, const QString &criteria)
{
    const SqlConnection &c = CurrentConnection();
    Rows doctor = c.callProc(modes.procedure, { modes.exact, criteria });
    if (doctor.count() != 1) {
        const int matches = c.callProc(modes.procedure, { modes.count, criteria }).first(u"RecCount").toInt();
        if (matches <= 0) {
            Ui::MsgBox(QStringLiteral("Item does not exists."), Ui::Exclamation);
            return false;
        }
        const Windows::Outcome pick = Windows::showModal(QStringLiteral("frmSearch"),
            { { QStringLiteral("SearchCaption"), modes.title }, { QStringLiteral("Criteria"), criteria },
                { QStringLiteral("Query"),
                    QStringList { modes.procedure, modes.list, QStringLiteral("##") } } });
        if (!pick.Valid)
            return false;
        // The doctor is fetched again by the picked code; one gone meanwhile is not found.
        doctor = c.callProc(
            modes.procedure, { modes.fetch, pick.value(QStringLiteral("ResultCode")).toString() });
        if (doctor.isEmpty()) {
            Ui::MsgBox(QStringLiteral("Item does not exists."), Ui::Exclamation);
            return false;
        }
    }
    DoctorID = doctor.text(0, u"DoctorID");
    LastName = doctor.text(0, u"LastName");
    FirstName = doctor.text(0, u"FirstName");
    MiddleName = doctor.text(0, u"MiddleName");
    return true;
}

bool clsRadiologist::Validate(const QString &criteria)
{
    return lookUp(
        { QStringLiteral("radiology..spRadio_SearchRadiologists"), QStringLiteral("1"), QStringLiteral("2"),
            QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("Radiologists") },
        criteria);
}

bool clsRadiologist::ValidateResident(const QString &criteria)
{
    return lookUp(
        { QStringLiteral("radiology..spRadio_SearchRadiologists"), QStringLiteral("4"), QStringLiteral("6"),
            QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("Resident Doctors") },
        criteria);
}

bool clsResidentDoctors::Validate(const QString &criteria)
{
    return lookUp(
        { QStringLiteral("radiology..spRadio_SearchResidentDoctor"), QStringLiteral("1"), QStringLiteral("2"),
            QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("Resident Doctors") },
        criteria);
}

bool clsSonologist::Validate(const QString &criteria)
{
    return lookUp(
        { QStringLiteral("radiology..spRadio_SearchSonologists"), QStringLiteral("1"), QStringLiteral("2"),
            QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("Radiologists") },
        criteria);
}

void clsRadiologist::fillBoxes(QLineEdit *code, QLineEdit *name)
{
    try {
        clsRadiologist radiologist;
        if (!radiologist.Validate(code->text()))
            return;
        code->setText(radiologist.DoctorID);
        name->setText(radiologist.FirstName + QLatin1Char(' ') + radiologist.LastName);
    } catch (const RadError &e) {
        Ui::MsgBox(e.description());
    }
}
