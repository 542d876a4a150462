/*
 * Turns the window's printable values into positional argument lists and stages the row a plain
 * result form prints from. stageResult joins the two steps: it builds the list with
 * stagingArguments, then swaps the old row for the new one. The parameter builders and
 * viewerChoice just assemble values, while resultPrintSetting reads the workstation's settings. A
 * value that is empty still takes its place in a list, because the receiver tells the values apart
 * by position.
 */
#include "ResultPrint.h"

#include "RadError.h"
#include "Settings.h"
#include "SqlConnection.h"
#include "Vb.h"
#include "WholeNumberSetting.h"

namespace ResultEntry {
namespace {

// "name, title"; nothing without a name.
QString staffLine(const QString &name, const QString &title)
{
    if (name.isEmpty())
        return {};
    return name.trimmed() + QStringLiteral(", ") + title;
}

QString civilStatusWord(int option)
{
    static const char *const words[] = { "CHILD", "SINGLE", "MARRIED", "WIDOW/ER", "SEPARATED", "DIVORCED" };
    // The range check guards the array index: -1, for no option chosen, gives empty text and 2
    // gives "MARRIED". A new word needs both the array and the upper bound of 5 changed.
    if (option < 0 || option > 5)
        return {};
    return QLatin1String(words[option]);
}

} // namespace

QStringList stagingArguments(const PrintSheet &s, const QString &actingUser)
{
    // The suffix depends on a name being there, so a blank physician is sent as empty text and not
    // as a lone ", M.D.".
    const QString doctor
        = s.doctorName.trimmed().isEmpty() ? QString() : s.doctorName + QStringLiteral(", M.D.");
    // Order and count must match the procedure's 28 parameters. Last name "Doe", first name "Jane"
    // and middle name "Q" become "Doe, Jane Q"; an invalid examination date is sent as empty text,
    // and the address is cut to 60 characters before its quotes are converted.
    return { s.lastName.trimmed() + QStringLiteral(", ") + s.firstName.trimmed() + QLatin1Char(' ')
            + s.middleName.trimmed(),
        s.hospNum.trimmed(), doctor, s.examName.trimmed(), civilStatusWord(s.civilOption), s.age,
        s.male ? QStringLiteral("MALE") : QStringLiteral("FEMALE"), s.admNum, s.requestNum, s.roomNo,
        s.examDate.isValid() ? s.examDate.toString(QStringLiteral("MM/dd/yyyy HH:mm:ss")) : QString(),
        Vb::ToBackQuote(s.rtf), s.radiologistName.trimmed() + QStringLiteral(", ") + s.radiologistTitle,
        Vb::ToBackQuote(s.address.left(60)), s.telNum.trimmed(), s.fileNo, s.controlNo, actingUser,
        staffLine(s.residentName, s.residentTitle), QStringLiteral("Remarks"), QString(),
        s.verifiedRadiologistId.trimmed(), staffLine(s.coRadiologist3Name, s.coRadiologist3Title),
        staffLine(s.coRadiologist4Name, s.coRadiologist4Title), s.revenueId, s.transDate, s.equipment,
        QStringLiteral("0|0|0|0|0|0|0") };
}

void stageResult(const SqlConnection &c, const PrintSheet &sheet, const QString &actingUser)
{
    const QStringList arguments = stagingArguments(sheet, actingUser);
    c.serialised([&] {
        // The delete must come first, or it would remove the row just staged. Its key is the user
        // and the admission number, so another user's staged row for the same admission stays.
        c.execute(QStringLiteral("DELETE FROM RADIOLOGY.tbRadioResult WHERE UserID = ? AND AdmNum = ?"),
            { actingUser, sheet.admNum });
        c.callProc(QStringLiteral("RADIOLOGY..spRadio_ResultPrint"), arguments);
    });
}

QVariantList plainFormParameters(const QString &sectionName, const QString &companyName,
    const QString &companyAddress, const QString &actingUser, const QString &admNum, const QString &birthDate)
{
    return { sectionName, companyName, companyAddress, actingUser, admNum, birthDate };
}

QVariantList formattedFormParameters(const QString &requestNum, const QString &revenueId,
    const QString &versionNumber, const QString &companyName, const QString &companyAddress,
    const QString &initials, const QString &admNum, const QString &versionText)
{
    // The fourth value is sent empty to keep the company name and the values after it in their
    // positions.
    return { requestNum, revenueId, versionNumber, QString(), companyName, companyAddress, initials, admNum,
        versionText };
}

ViewerChoice viewerChoice(bool userIsDoctor, bool printRight)
{
    // Either condition is enough: a doctor without the print right still gets PRINTRESULT.
    if (userIsDoctor || printRight)
        return { QStringLiteral("PRINTRESULT"),
            QStringLiteral("Patient's Examination Result Viewing and Printing") };
    return { QStringLiteral("VIEWRESULTONLY"), QStringLiteral("Patient's Examination Result Viewing Only") };
}

ResultPrintSetting resultPrintSetting()
{
    const QString app = QStringLiteral("KORVANRADIOLOGY");
    const QString section = QStringLiteral("RESULTENTRY");
    ResultPrintSetting setting;
    // Direct printing needs the exact text "1"; a missing setting falls back to "0" and so shows
    // the result first.
    setting.direct
        = Settings::GetSetting(app, section, QStringLiteral("DIRECTRESULTPRINTING"), QStringLiteral("0"))
        == QLatin1String("1");
    setting.copies = WholeNumberSetting::read(
        app, section, QStringLiteral("RESULTPRINTCOPIES"), QStringLiteral("Result Print Copies"), 1);
    return setting;
}

} // namespace ResultEntry
