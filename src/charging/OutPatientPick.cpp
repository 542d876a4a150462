/*
 * Takes the clerk from a search for a registered out-patient to a filled set of header values. Run
 * drives it: it opens the listing, copies the picked record, refuses a patient whose bill closed
 * today and passes the rest to handOver, which combines the record with account, doctor and
 * file-number lookups. The small helpers work only on the text they are given. The caller's struct
 * is assigned once handOver has returned, so after any outcome but Picked it still holds what it
 * held before.
 */
#include "OutPatientPick.h"

#include "DoctorLookups.h"
#include "ExamLookups.h"
#include "Globals.h"
#include "PatientChecks.h"
#include "RadError.h"
#include "ServerDate.h"
#include "Ui.h"
#include "Vb.h"
#include "clsRadioSearch.h"

// The position is the numeric code on the patient record: "2" gives option 2 and the text
// "Married". Reordering or inserting an entry changes what the stored codes mean.
const QStringList OutPatientPick::CivilStatuses { QStringLiteral("Child"), QStringLiteral("Single"),
    QStringLiteral("Married"), QStringLiteral("Widow/er"), QStringLiteral("Separated"),
    QStringLiteral("Divorced") };

QString OutPatientPick::joinPresent(const QStringList &parts, const QString &separator)
{
    QStringList present;
    for (const QString &part : parts) {
        if (!part.trimmed().isEmpty())
            present << part.trimmed();
    }
    return present.join(separator);
}

QString OutPatientPick::shownDate(const QString &stored)
{
    const QDateTime d = Vb::ParseIso(stored);
    return d.isValid() ? Vb::FormatMDY(d.date()) : stored;
}

bool OutPatientPick::isClosedBill(const QString &billingDate, const QString &today)
{
    // The dates are compared as text, so both must be written in the same form. The first test
    // keeps a patient without a billing date from matching when the server date text is empty as
    // well.
    return !billingDate.isEmpty() && billingDate == today;
}

OutPatientHandOver OutPatientPick::handOver(const RadioSearching::Record &p, const QString &doctorIdInWindow)
{
    OutPatientHandOver h;
    const QString idNum = p.IdNum;
    h.IdNum = idNum;
    h.txtHospNo = p.HospNum;
    h.HospNum = p.HospNum;
    h.txtOPDNo = idNum;
    h.txtSname = p.LastName;
    h.txtFname = p.FirstName;
    h.txtMname = p.MiddleName;
    h.txtRoomNo = QStringLiteral("OPD");
    h.txtBirth = shownDate(p.BirthDate);
    h.txtAge = p.Age;

    h.txtAccountName = StoredProcs::SearchAccount(idNum);
    h.txtAccountNum = StoredProcs::SearchAccountNum(idNum);
    h.txtAccount = StoredProcs::SearchAccountCompany(idNum);
    h.lblAccountName = h.txtAccount;
    h.txtPhilhealth = StoredProcs::GetAccountStub(idNum);

    const bool male = p.Sex == QLatin1String("M");
    h.optSex = male ? 0 : 1;
    h.txtGender = male ? QStringLiteral("Male") : QStringLiteral("Female");

    // No civil status on record is Single, in the box as in the options.
    const int civil = Vb::IsNumeric(p.CivilStatus) ? int(Vb::Val(p.CivilStatus)) : 1;
    // Codes run from 0 to 5; a "6" ends here, before the list is read out of range, and Run turns
    // the error into Failed.
    if (civil < 0 || civil >= CivilStatuses.size())
        throw RadError(QStringLiteral("Control array element '%1' doesn't exist").arg(civil));
    h.optCivil = civil;
    h.txtCivil = CivilStatuses.at(civil);

    h.txtHouse = p.HouseStreet;
    h.txtBarangay = p.Barangay;
    h.txtTown = joinPresent({ p.Town, p.Province }, QStringLiteral(", "));
    h.Account = p.company;
    h.txtPhilhealth = StoredProcs::GetAccountStub(idNum);
    h.CompanyClassID = p.CompanyClassID;

    h.txtDoctorID = G().gOutsideDoctors ? QStringLiteral("0") : doctorIdInWindow;
    h.txtDoctor.clear();
    h.txtFileNumber = ModFunc::SearchFileNumber(p.HospNum.trimmed());
    h.txtAgeSex = h.txtAge + QLatin1Char('/') + h.txtGender;
    // txtTown already carries its comma, so "12 Elm", an empty barangay and "Lipa, Batangas" give
    // "12 Elm Lipa, Batangas".
    h.txtAddress = joinPresent({ h.txtHouse, h.txtBarangay, h.txtTown }, QStringLiteral(" "));

    // The box starts at "0", no doctor: until one is chosen, the request is the visit's doctor's.
    // Where outside doctors are allowed, "0" is a choice of its own.
    const QString chosen = h.txtDoctorID.trimmed();
    if (!G().gOutsideDoctors && (chosen.isEmpty() || chosen == QLatin1String("0"))) {
        const QString attending = ModFunc::GetAttendingDoctor(idNum);
        if (!attending.trimmed().isEmpty())
            h.txtDoctorID = attending;
    }
    // Comes after the attending doctor may have replaced the box's value, so the name belongs to
    // the final id; for "0" or blank it stays cleared.
    if (!h.txtDoctorID.trimmed().isEmpty() && h.txtDoctorID.trimmed() != QLatin1String("0"))
        h.txtDoctor = ModFunc::GetDoctorName(h.txtDoctorID.trimmed());
    return h;
}

OutPatientPick::Outcome OutPatientPick::Run(OutPatientHandOver &out, const QString &doctorIdInWindow)
{
    try {
        clsRadioSearch &search = gSearchFacade();
        search.setRevenueID(G().gRevenueID);
        if (!search.PatientListing(QString(), RadioSearching::Outpatient, true))
            return Outcome::Cancelled;
        const RadioSearching::Record picked = *search.Outpatient();
        // Tested before handOver, so a refused patient costs none of its lookups.
        if (isClosedBill(picked.BillingDate, StoredProcs::GetServerDateText())) {
            Ui::MsgBox(
                QStringLiteral("Cannot post charges because the patient's account has already been closed. ")
                    + QStringLiteral("\nPlease contact BILLING DEPARTMENT for further instructions."),
                Ui::Exclamation | Ui::OKOnly, QStringLiteral("Closed Bill"));
            return Outcome::ClosedBill;
        }
        out = handOver(picked, doctorIdInWindow);
        return Outcome::Picked;
    } catch (const RadError &e) {
        Ui::MsgBox(QStringLiteral("Searcher DLL(FormCodeSearcher.dll) error: ") + e.description(),
            Ui::Critical | Ui::OKCancel, QStringLiteral("Vizivadur Erovidezevo zaz Iviroreviv Uvirer"));
        return Outcome::Failed;
    }
}
