/*
 * Decides whether a registration may still be charged late and prepares the values the late-charge
 * window starts with. The form of the registration number chooses the patient table that
 * IsAccountClosed reads, while handOver works from the cells of a list row and queries the
 * database only for a missing age.
 */
#include "LateChargeGate.h"

#include "SqlConnection.h"
#include "Vb.h"

namespace LateChargeGate {

bool isAdmission(const QString &idNum)
{
    return !idNum.isEmpty() && idNum.back().isDigit();
}

bool IsAccountClosed(const SqlConnection &c, const QString &idNum)
{
    const QString table = isAdmission(idNum) ? QStringLiteral("PATIENT_DATA.tbPatient")
                                             : QStringLiteral("PATIENT_DATA.tbOutPatient");
    // COALESCE turns a null flag into the empty text, so both leave the account open below.
    const Rows row = c.query(
        QStringLiteral("SELECT COALESCE(Latecharges, '') AS Latecharges FROM %1 WHERE IDNum = ?").arg(table),
        { idNum });
    if (row.isEmpty())
        return true;
    const QString flag = row.text(0, u"Latecharges").trimmed();
    return !flag.isEmpty() && !Vb::toBool(flag, true);
}

QString closedText()
{
    return QStringLiteral("Patient`s account has already been closed.\r\nIf you have charges to make, pls. "
                          "notify the Credit/Collections for further instructions.");
}

QVariantMap handOver(const SqlConnection &c, const QStringList &cells)
{
    // Columns are counted from 1 here; a row shorter than expected yields empty text instead of
    // failing.
    const auto cell = [&cells](int column) { return cells.value(column - 1).trimmed(); };
    QVariantMap h;
    // Column 2 fills both txtOPDNo and txtAdmNo.
    const std::pair<const char *, int> boxes[] = { { "txtHospNo", 1 }, { "txtOPDNo", 2 }, { "txtSname", 3 },
        { "txtFname", 4 }, { "txtMname", 5 }, { "txtRoomNo", 6 }, { "txtBirth", 12 }, { "txtAdmNo", 2 },
        { "txtHouse", 14 }, { "txtBarangay", 15 } };
    for (const auto &[box, column] : boxes)
        h.insert(QLatin1String(box), cell(column));
    QString age = cell(13);
    if (Vb::Val(age) == 0) {
        const Rows lab = c.callProc(QStringLiteral("Laboratory..Lab_GetAge"), { cell(12) });
        age = lab.isEmpty() ? QStringLiteral("0") : lab.text(0, u"Age");
    }
    h.insert(QStringLiteral("txtAge"), age);
    // Any cell other than "M", an empty one included, selects index 1.
    h.insert(QStringLiteral("optSex"), cell(11) == QLatin1String("M") ? 0 : 1);
    // Civil status 0 is a child; an empty or unknown status is shown as single.
    bool numbered = false;
    const int civil = cell(10).toInt(&numbered);
    // "3" gives 3, while "7", "-1" and "x" all give 1.
    h.insert(QStringLiteral("optCivil"), numbered && civil >= 0 && civil <= 5 ? civil : 1);
    h.insert(QStringLiteral("txtTown"), cell(16) + QStringLiteral(", ") + cell(17));
    h.insert(QStringLiteral("txtDoctorID"), QString());
    h.insert(QStringLiteral("txtDoctor"), QString());
    return h;
}

} // namespace LateChargeGate
