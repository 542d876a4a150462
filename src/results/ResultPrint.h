#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>

class SqlConnection;

namespace ResultEntry {

// What the plain result form prints of the window: the patient, the request, the staff and the
// result text as they stand, staged as one row per acting user and admission number.
struct PrintSheet
{
    QString lastName, firstName, middleName; // txtSname, txtFname, txtMname
    QString hospNum; // txtHospNo
    QString doctorName; // txtDoctor: the requesting physician
    QString examName; // txtTest
    int civilOption = -1; // the chosen optCivil (0 Child ... 5 Divorced); -1 none
    QString age; // txtAge
    bool male = false; // optSex(0)
    QString admNum; // txtAdmNo
    QString requestNum; // txtTransNo
    QString roomNo; // txtRoomNo
    QDateTime examDate; // dtpExamDate
    QString rtf; // the result's rich text, apostrophes as typed
    QString radiologistName, radiologistTitle; // txtRadio and the doctor's title
    QString address; // txtAddress
    QString telNum; // txtTelNum
    QString fileNo; // txtFileNo
    QString controlNo; // txtControlNum
    // The resident and the co-radiologists: their names and titles; an empty name prints nothing.
    QString residentName, residentTitle;
    QString coRadiologist3Name, coRadiologist3Title;
    QString coRadiologist4Name, coRadiologist4Title;
    QString verifiedRadiologistId; // the radiologist's code when the result is verified
    QString revenueId; // the request's department
    QString transDate; // txtTransDate, month/day/year
    QString equipment; // ExamEquipment
};

// The 28 values of the staging procedure, in its order.
QStringList stagingArguments(const PrintSheet &sheet, const QString &actingUser);

// Replaces the acting user's staged row for the admission number, in one transaction. Throws
// DbError.
void stageResult(const SqlConnection &c, const PrintSheet &sheet, const QString &actingUser);

// The parameters of the plain form, in the order of its parameter fields.
QVariantList plainFormParameters(const QString &sectionName, const QString &companyName,
    const QString &companyAddress, const QString &actingUser, const QString &admNum,
    const QString &birthDate);

// The parameters of the formatted form, in order.
QVariantList formattedFormParameters(const QString &requestNum, const QString &revenueId,
    const QString &versionNumber, const QString &companyName, const QString &companyAddress,
    const QString &initials, const QString &admNum, const QString &versionText);

// The report type and the viewer's caption: doctors and holders of the print right may print
// (and so release) from the viewer, everyone else only looks.
struct ViewerChoice
{
    QString reportType;
    QString caption;
};
ViewerChoice viewerChoice(bool userIsDoctor, bool printRight);

// How this workstation prints a result from the viewer: straight to the printer or shown
// first, and how many copies. Throws DbError "Type mismatch" when the copies are no number.
struct ResultPrintSetting
{
    bool direct = false;
    int copies = 1;
};
ResultPrintSetting resultPrintSetting();

} // namespace ResultEntry
