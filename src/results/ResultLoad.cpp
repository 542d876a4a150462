#include "ResultLoad.h"

#include "RadError.h"
#include "RichText.h"
#include "SqlConnection.h"
#include "Vb.h"

#include <QHash>
#include <QTextDocument>

namespace ResultEntry {
namespace {

QString mdy(const QDateTime &value)
{
    return value.isValid() ? value.toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

// The patient's file number of the section.
QString sectionFileNumber(const Rows &patient, const QString &sectionForm)
{
    static const QHash<QString, QString> columns {
        { QStringLiteral("CTSCAN"), QStringLiteral("CTNum") },
        { QStringLiteral("XRAY"), QStringLiteral("XRayNum") },
        { QStringLiteral("ULTRA"), QStringLiteral("UltraNum") },
        { QStringLiteral("MRI"), QStringLiteral("MRINum") },
        { QStringLiteral("MS"), QStringLiteral("MRINum") },
        { QStringLiteral("MAMMO"), QStringLiteral("MAMMONum") },
        { QStringLiteral("MG"), QStringLiteral("MAMMONum") },
        { QStringLiteral("OBULTRA"), QStringLiteral("OBNum") },
        { QStringLiteral("NUCLEAR"), QStringLiteral("NucNum") },
    };
    const QString column = columns.value(sectionForm.trimmed().toUpper());
    return column.isEmpty() ? QString() : patient.first(column);
}

// Street, barangay, town and province, each where the patient's record has it: a record
// without a ZIP code still has its town.
QString address(const Rows &patient)
{
    QStringList parts;
    for (const char16_t *column : { u"HouseStreet", u"Barangay", u"Town", u"Province" }) {
        const QString part = patient.first(QStringView(column)).trimmed();
        if (!part.isEmpty())
            parts << part;
    }
    return parts.join(QStringLiteral(", "));
}

QString plainTextOf(const QString &text)
{
    QTextDocument doc;
    RichText::load(doc, text);
    return doc.toPlainText();
}

} // namespace

std::optional<LoadedResult> ResultLoader::open(const OpenRequest &request, const OpenContext &context) const
{
    try {
        return read(request, context);
    } catch (const ConnectionLost &) {
        throw;
    } catch (const DatabaseBusy &) {
        throw;
    } catch (const RadError &e) {
        // The database's words name the cause; the user first hears what it stopped.
        throw DbError(
            QStringLiteral("The result of request %1 cannot be opened: reading it from the database "
                           "failed. %2")
                .arg(request.requestNum.trimmed(), e.description()),
            e.source());
    }
}

std::optional<LoadedResult> ResultLoader::read(const OpenRequest &request, const OpenContext &context) const
{
    LoadedResult r;

    // The department is taken once: the program's current department may change while the window
    // is open, the request's does not.
    const Rows department = m_c.query(QStringLiteral("SELECT RevenueID, Gtype, Form, SectionName FROM "
                                                     "RADIOLOGY.tbRadiologyRevenues WHERE RevenueID = ?"),
        { request.revenueId.trimmed() });
    if (department.isEmpty())
        throw DbError(QStringLiteral("The department '%1' is not set up.").arg(request.revenueId.trimmed()));
    r.revenueId = department.first(u"RevenueID");
    r.gType = department.first(u"Gtype");
    r.sectionForm = department.first(u"Form");
    r.sectionName = department.first(u"SectionName");

    // The request.
    const Rows found
        = m_c.callProc(QStringLiteral("RADIOLOGY..spRadio_LoadRequest"), { r.gType, request.requestNum });
    if (found.isEmpty())
        return std::nullopt;
    ResultValues &v = r.values;
    v.revenueId = r.revenueId;
    v.gType = r.gType;
    v.sectionForm = r.sectionForm;
    v.requestNum = request.requestNum.trimmed();
    v.hospNum = found.first(u"HospNum");
    v.admNum = found.first(u"IdNum");
    v.examCode = found.first(u"Code");
    v.examName = found.first(u"Description");
    v.lastName = found.first(u"LastName");
    v.firstName = found.first(u"FirstName");
    v.middleName = found.first(u"MiddleName");
    v.roomNo = found.first(u"RoomID");
    v.doctorId = found.first(u"DoctorID");
    v.transDate = mdy(Vb::ParseIso(found.first(u"TransDate")));
    r.requestRefNum = found.first(u"RefNum");
    // The requesting physician: an outside one by the name on the request; one of the doctor
    // file by first, middle and last name, those missing left out.
    if (v.doctorId.trimmed() == QLatin1String("0")) {
        r.doctorName = found.first(u"DoctorName");
    } else if (!v.doctorId.trimmed().isEmpty()) {
        QStringList parts { found.first(u"DrFirstName") };
        for (const QString &part : { found.first(u"DrMiddleName"), found.first(u"DrLastName") }) {
            if (!part.isEmpty())
                parts << part;
        }
        r.doctorName = parts.join(QLatin1Char(' '));
    }
    r.imagingReason = found.first(u"ImagingReason").trimmed();
    r.surgicalReason = found.first(u"SurgicalReason").trimmed();
    r.sex = found.first(u"Sex");
    r.birthDate = mdy(Vb::ParseIso(found.first(u"BirthDate")));
    v.preInterpretRtf
        = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 MS Sans Serif;}}\\f0 RichTextBox1\\par}");

    // What a save expects to find, read before the result shown: a save at another workstation
    // in between makes a later save of this window ask or refuse, never pass unseen.
    r.stored = ResultSaver(m_c).stored(v.requestNum, r.revenueId);
    // The state is the database's, whatever the list showed ("ONGOING" included).
    const Rows result
        = m_c.callProc(QStringLiteral("RADIOLOGY..spRadio_InquiryResult"), { r.gType, v.requestNum });
    if (result.isEmpty()) {
        r.state = ResultState::NoResult;
        // A new result starts with the exam's name.
        r.editorText = Vb::FromBackQuote(v.examName);
        v.resultDate = m_c.serverNow();
        // The next control number is proposed, as the file number is.
        v.controlNo
            = QStringLiteral("%1").arg(found.first(u"ControlNum").toLongLong() + 1, 10, 10, QLatin1Char('0'));
    } else {
        r.state
            = result.first(u"VerifyByID").trimmed().isEmpty() ? ResultState::Draft : ResultState::Verified;
        const QString stored = m_c.callProc(QStringLiteral("RADIOLOGY..spRadio_InquiryInterpret"),
                                      { r.gType, v.requestNum, v.hospNum })
                                   .first(u"Interpretation");
        r.editorText = Vb::FromBackQuote(stored);
        r.baselineText = plainTextOf(r.editorText);
        r.editCount = result.value(0, u"EditCount").toInt();
        v.doctorId = result.first(u"DoctorID");
        r.doctorName = result.first(u"DoctorName");
        v.radiologistId = result.first(u"RadiologistID");
        r.radiologistName = result.first(u"Radiologist");
        v.residentId = result.first(u"CoRadiologistID");
        v.coRadiologistId3 = result.first(u"CoRadiologistID3");
        v.coRadiologistId4 = result.first(u"CoRadiologistID4");
        v.fileNo = result.first(u"FileNum");
        v.controlNo = result.first(u"ControlNum");
        if (!result.first(u"RoomID").isEmpty())
            v.roomNo = result.first(u"RoomID");
        v.resultCode = result.first(u"Resultcode");
        const QDateTime resultDate = Vb::ParseIso(result.first(u"ResultDate"));
        v.resultDate = resultDate.isValid() ? resultDate : m_c.serverNow();
        v.examDate = Vb::ParseIso(result.first(u"ExamDate"));
        r.verifierId = result.first(u"VerifyByID");
        r.transcribedById = result.first(u"TranscribedByID");
        r.equipment = result.first(u"Equipment");
        // The technologist is the one who transcribed the result, or the request's when the
        // result names none.
        v.radTechId
            = r.transcribedById.trimmed().isEmpty() ? found.first(u"TranscribedBy") : r.transcribedById;
        if (!v.radTechId.trimmed().isEmpty())
            r.radTechName = m_c.callProc(QStringLiteral("RADIOLOGY.dbo.fn_GetEmployeeName"), { v.radTechId })
                                .first(u"EmployeeName");
        r.imagingReason = result.first(u"ImagingReason").trimmed();
        r.surgicalReason = result.first(u"SurgicalReason").trimmed();
        if (!result.first(u"ExamID").isEmpty())
            v.examCode = result.first(u"ExamID");
    }

    // The request's civil status stands where the patient's record has none, for a new result
    // and a saved one alike, so that a draft and its verified page print the same; none stored is
    // none shown.
    r.civilStatus = found.first(u"CivilStatus").trimmed();

    // The patient's record wins over the names on the request.
    const Rows patient = m_c.callProc(QStringLiteral("RADIOLOGY..spRadio_PatientInfo"), { v.hospNum });
    v.lastName = patient.first(u"LastName");
    v.firstName = patient.first(u"FirstName");
    v.middleName = patient.first(u"MiddleName");
    r.birthDate = mdy(Vb::ParseIso(patient.first(u"BirthDate")));
    r.age = patient.first(u"Age");
    if (!patient.isEmpty()) {
        const QString sex = patient.first(u"Sex");
        if (sex == QLatin1String("M") || sex == QLatin1String("F"))
            r.sex = sex;
        static const QStringList civilCodes { QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
            QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5") };
        if (civilCodes.contains(patient.first(u"CivilStatus")))
            r.civilStatus = patient.first(u"CivilStatus");
    }
    // The section's file number only where the result has none.
    if (v.fileNo.isEmpty())
        v.fileNo = sectionFileNumber(patient, r.sectionForm);
    r.telNum = patient.first(u"TelNum");
    r.address = address(patient);
    r.loadedFileNo = v.fileNo.trimmed();
    r.examDateText
        = v.examDate.isValid() ? v.examDate.toString(QStringLiteral("MM/dd/yyyy HH:mm:ss")) : QString();

    // The user as radiologist where the result names none.
    if (v.radiologistId.isEmpty() && !context.userDoctorId.isEmpty()) {
        v.radiologistId = context.userDoctorId;
        r.radiologistName = context.userDoctorName;
    }

    r.controls = openingControls(context.settings, r.state, r.editCount,
        !context.userDoctorId.trimmed().isEmpty(), context.verifyRight);
    const QString patientName = QStringLiteral("%1, %2 %3").arg(v.lastName, v.firstName, v.middleName);
    r.caption = patientName + QStringLiteral(" - [") + r.sectionName + QStringLiteral(" Result Entry]");
    return r;
}

std::optional<QString> patientBirthDate(const SqlConnection &c, const QString &hospNum)
{
    const QString table = hospNum.startsWith(QLatin1Char('T')) ? QStringLiteral("PATIENT_DATA.tbCashPatient")
                                                               : QStringLiteral("PATIENT_DATA.tbMaster");
    const Rows rows = c.query(
        QStringLiteral("SELECT BirthDate FROM %1 WHERE HospNum = ? LIMIT 1").arg(table), { hospNum });
    if (rows.isEmpty())
        return std::nullopt;
    return mdy(Vb::ParseIso(rows.first(u"BirthDate")));
}

} // namespace ResultEntry
