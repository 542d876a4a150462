/*
 * Reads a registration's patient header once and arranges it into the parameter lists of the
 * account statements. The lists are matched by position, so a value that has nothing to print is
 * still passed as an empty text to keep the later ones in place.
 */
#include "PatientStatement.h"

#include "CurrentUser.h"
#include "Globals.h"
#include "SqlConnection.h"

PatientStatement PatientStatement::read(const SqlConnection &c, const QString &hospNum, const QString &idNum)
{
    const Rows r
        = c.callProc(QStringLiteral("RADIOLOGY..sp_Hemo_PatientInfoForSOA"), { hospNum.trimmed(), idNum });
    PatientStatement s;
    if (r.isEmpty())
        return s;
    s.found = true;
    s.PatientName = r.text(0, u"PatientName");
    s.company = r.text(0, u"company");
    s.RoomID = r.text(0, u"RoomID");
    s.RoomRate = r.text(0, u"RoomRate");
    s.Address1 = r.text(0, u"Address1");
    s.Address2 = r.text(0, u"Address2");
    // Kept apart from the text because a null and an empty Address2 both read as empty; address()
    // adds the blank and the second part only when the column was not null.
    s.hasAddress2 = !r.isNull(0, u"Address2");
    s.AccountNum = r.text(0, u"AccountNum");
    s.HospNum = r.text(0, u"HospNum");
    s.AdmDate = r.text(0, u"AdmDate");
    s.AdmTime = r.text(0, u"AdmTime");
    s.DcrDate = r.text(0, u"DcrDate");
    s.DcrTime = r.text(0, u"DcrTime");
    return s;
}

QString PatientStatement::patientType(const QString &idNum)
{
    const QString trimmed = idNum.trimmed();
    // "12345 " gives "I" and "12345B" gives "O"; an empty number also gives "O", and the test for
    // it must come before back().
    return !trimmed.isEmpty() && trimmed.back().isDigit() ? QStringLiteral("I") : QStringLiteral("O");
}

QString PatientStatement::address() const
{
    return hasAddress2 ? Address1 + QLatin1Char(' ') + Address2 : Address1;
}

QVariantList PatientStatement::patientLedgerParameters(const QString &idNum) const
{
    const Globals &g = G();
    // The type is left empty when no header was found, rather than worked out from the number
    // alone.
    return { found ? patientType(idNum) : QString(), idNum, g.gCompanyName, g.gCompanyAddress, QString(),
        PatientName, QString(), QString(), AccountNum, company, HospNum, AdmDate, DcrDate, RoomID };
}

QVariantList PatientStatement::statementParameters(const QString &idNum) const
{
    const Globals &g = G();
    return { idNum, company, g.gCompanyAddress, PatientName, address(), company, HospNum, AdmDate, DcrDate,
        RoomID, RoomRate, AdmTime, DcrTime, g.gCurrentUser ? g.gCurrentUser->employeename() : QString(),
        QString(), QString(), g.gRevenueID };
}
