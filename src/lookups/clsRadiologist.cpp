/*
 * Turns typed text into one doctor through a stored procedure that does a different job for each
 * mode number. The public look-ups differ in the procedure, mode numbers and list title they put
 * in Modes; the steps themselves are shared in lookUp. It tries an exact match, then counts the
 * matches, then opens the pick list and fetches the picked doctor. The properties are written in
 * take alone, which runs after a doctor has been found.
 */
#include "clsRadiologist.h"

#include "Departments.h"
#include "RadError.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "Windows.h"

#include <QLineEdit>

// Zero rows and several rows are both refused: take reads the first row, which would be an
// arbitrary choice among several.
bool DoctorLookup::named(const Modes &modes, const QString &criteria)
{
    const Rows doctor = CurrentConnection().callProc(modes.procedure, { modes.exact, criteria });
    if (doctor.count() != 1)
        return false;
    take(doctor);
    return true;
}

bool DoctorLookup::lookUp(const Modes &modes, const QString &criteria)
{
    if (named(modes, criteria))
        return true;
    const SqlConnection &c = CurrentConnection();
    // An answer that is not a number converts to 0 and is treated as no match.
    const int matches = c.callProc(modes.procedure, { modes.count, criteria }).first(u"RecCount").toInt();
    if (matches <= 0) {
        Ui::MsgBox(QStringLiteral("Item does not exists."), Ui::Exclamation);
        return false;
    }
    // The list opens for a count of 1 too: part of a name can match a single doctor that the exact
    // step did not accept.
    const Windows::Outcome pick = Windows::showModal(QStringLiteral("frmSearch"),
        { { QStringLiteral("SearchCaption"), modes.title }, { QStringLiteral("Criteria"), criteria },
            { QStringLiteral("Query"), QStringList { modes.procedure, modes.list, QStringLiteral("##") } } });
    if (!pick.Valid)
        return false;
    // The doctor is fetched again by the picked code; one gone meanwhile is not found.
    const Rows doctor
        = c.callProc(modes.procedure, { modes.fetch, pick.value(QStringLiteral("ResultCode")).toString() });
    if (doctor.isEmpty()) {
        Ui::MsgBox(QStringLiteral("Item does not exists."), Ui::Exclamation);
        return false;
    }
    take(doctor);
    return true;
}

// Reads row 0, so callers must have checked that there is a row.
void DoctorLookup::take(const Rows &doctor)
{
    DoctorID = doctor.text(0, u"DoctorID");
    LastName = doctor.text(0, u"LastName");
    FirstName = doctor.text(0, u"FirstName");
    MiddleName = doctor.text(0, u"MiddleName");
}

// The values fill Modes by position: exact 1, count 2, list 0, fetch 1. The picked code is thus
// fetched with the exact mode.
DoctorLookup::Modes clsRadiologist::radiologists()
{
    return { QStringLiteral("radiology..spRadio_SearchRadiologists"), QStringLiteral("1"),
        QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("Radiologists") };
}

// Shares the radiologists' procedure under other numbers: exact 4, count 6, list 5. The fetch
// reuses list mode 5, which is why lookUp takes the first row instead of insisting on one.
DoctorLookup::Modes clsRadiologist::residents()
{
    return { QStringLiteral("radiology..spRadio_SearchRadiologists"), QStringLiteral("4"),
        QStringLiteral("6"), QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("Resident Doctors") };
}

bool clsRadiologist::Validate(const QString &criteria)
{
    return lookUp(radiologists(), criteria);
}

bool clsRadiologist::ValidateResident(const QString &criteria)
{
    return lookUp(residents(), criteria);
}

bool clsRadiologist::Names(const QString &criteria, bool resident)
{
    return named(resident ? residents() : radiologists(), criteria);
}

// Has a procedure of its own, unlike ValidateResident, with the modes numbered as for the
// radiologists.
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
        // No message is needed here: lookUp has already told the user when nothing matched, and a
        // cancelled list needs none.
        if (!radiologist.Validate(code->text()))
            return;
        code->setText(radiologist.DoctorID);
        name->setText(radiologist.FirstName + QLatin1Char(' ') + radiologist.LastName);
    } catch (const RadError &e) {
        Ui::MsgBox(e.description());
    }
}
