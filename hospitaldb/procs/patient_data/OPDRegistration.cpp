#include "Procedures.h"

#include "RadError.h"
#include "Shared.h"
#include "SqlConnection.h"

#include <functional>

// The out-patient registration: a visit of a patient on file, or of a new patient written to
// the patient master first, under a new registration number.
namespace HospitalDb::Procs {
namespace {

// The next number of the series that `taken` does not find already in use, kept as the series'
// last number. A number written by other means (older data) is stepped over, not issued again.
QString nextInSeries(const SqlConnection &c, const QString &series,
    const std::function<QString(qint64)> &format, const QString &takenSql)
{
    qint64 number
        = c.scalar(QStringLiteral("SELECT LastNumber FROM PATIENT_DATA.tbOPDNumberSeries WHERE Series = ?"),
               { series })
              .toLongLong();
    QString text;
    do
        text = format(++number);
    while (c.scalar(takenSql, { text }).toInt() > 0);
    c.execute(QStringLiteral("INSERT INTO PATIENT_DATA.tbOPDNumberSeries (Series, LastNumber) VALUES (?, ?) "
                             "ON CONFLICT (Series) DO UPDATE SET LastNumber = excluded.LastNumber"),
        { series, number });
    return text;
}

// Arguments: hospital number (empty: a new patient, whose details follow), last, first and
// middle name, sex, birth date (month/day/year), civil status, telephone, house and street,
// barangay, town, province, "1" for an emergency-room visit, the employee who registers.
// Answers the registration number, the hospital number and the registration date.
Rows registerVisit(const SqlConnection &c, const QStringList &args)
{
    QString hospNum = key(args.at(0)).trimmed();
    const QString now = serverNowText(c);
    if (hospNum.isEmpty()) {
        const QString last = args.at(1).trimmed();
        const QString first = args.at(2).trimmed();
        const QString sex = args.at(4).trimmed();
        const QString birthDate = isoDate(args.at(5));
        if (last.isEmpty() || first.isEmpty())
            throw DbError(QStringLiteral("A new patient needs a last and a first name."));
        if (sex != QLatin1String("M") && sex != QLatin1String("F"))
            throw DbError(QStringLiteral("A new patient's sex is M or F."));
        if (birthDate.isEmpty() || birthDate > now.left(10))
            throw DbError(QStringLiteral("A new patient needs a birth date that has passed."));
        hospNum = nextInSeries(
            c, QStringLiteral("HospNum"),
            [](qint64 n) { return QStringLiteral("%1").arg(n, 7, 10, QLatin1Char('0')); },
            QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA.tbMaster WHERE HospNum = ?"));
        const auto optional
            = [](const QString &text) { return text.trimmed().isEmpty() ? QVariant() : text.trimmed(); };
        c.execute(QStringLiteral(
                      "INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, "
                      "BirthDate, CivilStatus, TelNum, HouseStreet, Barangay, Town, Province) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            { hospNum, last, first, optional(args.at(3)), sex, birthDate + QStringLiteral(" 00:00:00"),
                optional(args.at(6)), optional(args.at(7)), optional(args.at(8)), optional(args.at(9)),
                optional(args.at(10)), optional(args.at(11)) });
    } else if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA.tbMaster WHERE HospNum = ?"),
                    { hospNum })
                   .toInt()
        == 0) {
        throw DbError(QStringLiteral("Hospital number %1 is not on file.").arg(hospNum));
    }

    const QString year = now.left(4);
    const QString idNum = nextInSeries(
        c, QStringLiteral("OPD") + year,
        [&year](qint64 n) {
            return QStringLiteral("O%1-%2B").arg(year.right(2)).arg(n, 4, 10, QLatin1Char('0'));
        },
        QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA.tbOutPatient WHERE IDNum = ?"));
    const bool er = key(args.at(12)).trimmed() == QLatin1String("1");
    c.execute(QStringLiteral("INSERT INTO PATIENT_DATA.tbOutPatient (IDNum, HospNum, OPDStatus, Parvisa, "
                             "PatientClass, AdmDate) VALUES (?, ?, ?, '0', 'P', ?)"),
        { idNum, hospNum, er ? QStringLiteral("ER") : QStringLiteral(""), now });
    c.execute(UserUpdateLogInsert,
        { key(args.at(13)), QStringLiteral("OPDRegistration"),
            QStringLiteral("Registered out-patient visit %1 of %2").arg(idNum, hospNum), now });

    Rows answer({ QStringLiteral("IdNum"), QStringLiteral("HospNum"), QStringLiteral("AdmDate") });
    answer.append({ idNum, hospNum, now });
    return answer;
}

} // namespace

PROCEDURE_GROUP(patient_data, OPDRegistration)
{
    add(QStringLiteral("PATIENT_DATA..spOPD_RegisterVisit"), 14, registerVisit);
}

} // namespace HospitalDb::Procs
