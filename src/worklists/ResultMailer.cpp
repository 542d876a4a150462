#include "ResultMailer.h"

#include "BusyCursor.h"
#include "Departments.h"
#include "EmailAddress.h"
#include "Globals.h"
#include "ListedSection.h"
#include "Mailer.h"
#include "PrivateFiles.h"
#include "RadError.h"
#include "Report.h"
#include "ReportDocument.h"
#include "ReportFiles.h"
#include "ReportProcedures.h"
#include "ReportRelease.h"
#include "ReportState.h"
#include "Settings.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "clsPatientInfo.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QScopeGuard>

#include <memory>

namespace {

const QString CrLf = QStringLiteral("\r\n");

void critical(const QString &text)
{
    Ui::MsgBox(text, Ui::Critical, Ui::appTitle());
}

void information(const QString &text)
{
    Ui::MsgBox(text, Ui::Information, Ui::appTitle());
}

QString exportError(const QString &text)
{
    return QStringLiteral("EXPORT ERROR : ") + CrLf + text;
}

QString civilStatusWord(const QString &code)
{
    static const QStringList words { QStringLiteral("Child"), QStringLiteral("Single"),
        QStringLiteral("Married"), QStringLiteral("Widow/er"), QStringLiteral("Separated"),
        QStringLiteral("Divorced") };
    bool ok = false;
    const int n = code.trimmed().toInt(&ok);
    return ok && code.trimmed().size() == 1 && n >= 0 && n < words.size() ? words.at(n) : QString();
}

QString addressOf(const clsPatientInfo &p)
{
    QString address;
    if (!p.HouseStreet().isEmpty())
        address += p.HouseStreet() + QStringLiteral(", ");
    if (!p.Barangay().isEmpty())
        address += p.Barangay() + QStringLiteral(", ");
    if (!p.ZipCode().isEmpty())
        address += p.Town() + QStringLiteral(", ") + p.Province();
    return address;
}

QDateTime mailerStoredDateTime(const QString &text)
{
    const QString t = text.trimmed();
    QDateTime dt = QDateTime::fromString(t.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime(QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    return dt;
}

QString formatted(const QString &stored, const QString &format)
{
    const QDateTime dt = mailerStoredDateTime(stored);
    return dt.isValid() ? dt.toString(format) : QString();
}

// "First Middle Last" of a doctor's code; empty for an empty or unknown code.
QString doctorName(const SqlConnection &c, const QString &code)
{
    if (code.trimmed().isEmpty())
        return {};
    const Rows r
        = c.query(QStringLiteral(
                      "SELECT FirstName, MiddleName, LastName FROM BUILD_FILE.tbCoDoctor WHERE DoctorID = ?"),
            { code.trimmed() });
    if (r.isEmpty())
        return {};
    return r.text(0, u"FirstName") + QLatin1Char(' ') + r.text(0, u"MiddleName") + QLatin1Char(' ')
        + r.text(0, u"LastName");
}

QString safeNamePart(QString text)
{
    text = text.trimmed();
    for (QChar &ch : text) {
        if (ch == QLatin1Char('/') || ch == QLatin1Char('\\') || ch == QLatin1Char(':') || ch.unicode() < 32)
            ch = QLatin1Char('_');
    }
    text.replace(QLatin1String(".."), QLatin1String("__"));
    return text;
}

} // namespace

QString ResultMailer::PdfPath(const QString &hospNum, const QString &revenueId, const QString &requestNum)
{
    const QString name = safeNamePart(hospNum) + QLatin1Char('_') + safeNamePart(revenueId)
        + safeNamePart(requestNum) + QStringLiteral(".pdf");
    return QDir(Settings::programFolder()).filePath(QStringLiteral("Results_PDF/") + name);
}

bool ResultMailer::EmailListedResult(const ListedRow &row)
{
    const QString released = row.isReleased.trimmed();
    if (released != QLatin1String("1") && row.status.trimmed() != QLatin1String("V")) {
        information(QStringLiteral("Unable to send. Request is not yet been verified."));
        return false;
    }
    const bool charged = row.emailCharge.trimmed() == QLatin1String("1");
    if ((released == QLatin1String("1") || released == QLatin1String("2")) && charged) {
        information(QStringLiteral("Result already been sent"));
        return false;
    }
    // Without the installation's leave to e-mail uncharged results the button still says why
    // nothing goes out; with it, the message of the outcome says the request had no charge.
    if (!charged && !G().gRequireEmailCharge) {
        information(QStringLiteral("This request has no E-mail charge: its result cannot be e-mailed."));
        return false;
    }
    if (!ListedSection::makeCurrent(row.revenueId, QStringLiteral("sent")))
        return false;
    return EmailResult(
        G().gSectionGType, row.hospNum.trimmed(), row.requestNum.trimmed(), row.idNum.trimmed(), charged);
}

bool ResultMailer::EmailResult(const QString &gType, const QString &hospNum, const QString &requestNum,
    const QString &idNum, bool withEmailCharge)
{
    BusyCursor busy;
    const Globals &g = G();
    try {
        const SqlConnection &c = CurrentConnection();
        clsPatientInfo patient;
        if (!patient.Search(hospNum)) {
            critical(QStringLiteral("Patient information not Found. (Ref : spRadio_PatientInfo)"));
            return false;
        }
        const Rows header
            = c.callProc(QStringLiteral("RADIOLOGY..spRadio_InquiryResult"), { gType, requestNum });
        if (header.isEmpty()) {
            critical(QStringLiteral("Patient Result information not Found. (Ref : spRadio_InquiryResult)"));
            return false;
        }
        const QString interpretation = c.callProc(QStringLiteral("RADIOLOGY..spRadio_InquiryInterpret"),
                                            { gType, requestNum, hospNum })
                                           .first(u"Interpretation");

        // Only addresses that pass the check are written to; with none the result is not sent,
        // so it is never marked released without anybody to receive it.
        const Rows stored
            = c.query(QStringLiteral("SELECT EmailAddress FROM RADIOLOGY.tbDAVPatientEmailAddresses "
                                     "WHERE HospNum = ? ORDER BY SortOrder"),
                { hospNum });
        QStringList addresses;
        for (int i = 0; i < stored.count(); ++i) {
            const QString address = stored.text(i, u"EmailAddress").trimmed();
            if (EmailAddress::valid(address))
                addresses.append(address);
        }
        if (addresses.isEmpty()) {
            information(QStringLiteral("Patient email address not found."));
            return false;
        }

        const QString patientName = patient.LastName() + QStringLiteral(", ") + patient.FirstName()
            + QLatin1Char(' ') + patient.MiddleName();
        const QString examination = header.first(u"Examination");
        const QString department = g.gSectionName;
        MailMessage message;
        QString pdfPath;
        try {
            const QString doctor = header.first(u"DoctorID").trimmed() == QLatin1String("0")
                ? header.first(u"DoctorName")
                : header.first(u"Doctor");
            const QString radiologist = header.first(u"Radiologist");
            const QString resultDate = header.first(u"ResultDate");
            const QStringList staged { patientName, hospNum, doctor, examination,
                civilStatusWord(patient.CivilStatus()), patient.Age(),
                patient.Sex() == QLatin1String("M") ? QStringLiteral("MALE") : QStringLiteral("FEMALE"),
                idNum, requestNum, header.first(u"RoomID"),
                formatted(resultDate, QStringLiteral("MM/dd/yyyy")), interpretation, radiologist,
                addressOf(patient).left(60).replace(QLatin1Char('\''), QLatin1Char('`')), patient.TelNum(),
                QString(), header.first(u"ControlNum"), stagingKey(),
                doctorName(c, header.first(u"CoRadiologistID")), QStringLiteral("Remarks"), QString(),
                radiologist, doctorName(c, header.first(u"CoRadiologistID3")),
                doctorName(c, header.first(u"CoRadiologistID4")), g.gRevenueID,
                formatted(header.first(u"ExamDate"), QStringLiteral("MM/dd/yyyy HH:mm:ss")) };
            // The staging replaces what an earlier e-mail of the admission staged.
            c.callProc(QStringLiteral("RADIOLOGY..spRadio_ResultPrint"), staged);

            // A missing template has been reported by the opener; a broken one is told below.
            if (!ModFunc::OpenReportOrThrow(ReportFiles::templatePath(QStringLiteral("RadioResult.rpt")),
                    QStringLiteral("RADIOLOGY"),
                    { department, g.gCompanyName, g.gCompanyAddress, stagingKey(), idNum,
                        patient.BirthDate() }))
                return false;

            const QDateTime verified = mailerStoredDateTime(resultDate);
            message.sender = g.gEmailSender;
            message.to = addresses;
            message.subject = QStringLiteral("Email Result of ") + patientName + QStringLiteral(" - [")
                + examination + QStringLiteral("] ");
            message.body = QStringLiteral("Patient Name: ") + patientName + CrLf + CrLf
                + QStringLiteral("Verification Date: ")
                + (verified.isValid() ? QLocale().toString(verified.date(), QLocale::ShortFormat) : QString())
                + CrLf + QStringLiteral("Department: ") + department + CrLf
                + QStringLiteral("Procedure Name: ") + examination + CrLf + CrLf + CrLf + g.gEmailFooter;
            if (message.sender.isEmpty() || message.subject.isEmpty() || message.body.isEmpty())
                information(QStringLiteral("Please contact IT System Administrator for Sender/Subject/Body "
                                           "Message Defaults."));
            pdfPath = PdfPath(hospNum, g.gRevenueID, requestNum);
        } catch (const RadError &e) {
            critical(exportError(QStringLiteral("There was a problem Generating RPT File. (")
                + e.description() + QStringLiteral("/LibUpdate~formcodesearcher)")));
            return false;
        }

        std::unique_ptr<Mailer> mailer;
        try {
            mailer = std::make_unique<Mailer>();
        } catch (const RadError &e) {
            critical(exportError(QStringLiteral("Objects.Init.Failed.(CRAXDRT8.5|KORVANClasses) ")
                + e.description() + QLatin1Char('.')));
            return false;
        }

        // The PDF is a patient's result: only its owner reads it, and it is gone once the mail
        // holds it (sent, or written to the outbox) or could not take it.
        const auto removePdf = qScopeGuard([&pdfPath] { QFile::remove(pdfPath); });
        try {
            const QString folder = QFileInfo(pdfPath).absolutePath();
            if (QFileInfo(folder).isDir()) {
                QFile::setPermissions(
                    folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
                PrivateFiles::makeFile(pdfPath);
            }
            gCurrentReport->render(c).exportPdf(pdfPath);
        } catch (const RadError &e) {
            critical(
                exportError(QStringLiteral("Report Export Error. ") + e.description() + QLatin1Char('.')));
            return false;
        }

        Mailer::Delivery delivery;
        try {
            message.attachments = { pdfPath };
            delivery = mailer->send(message);
        } catch (const RadError &e) {
            critical(e.description() + QStringLiteral(". (Object Reference KorvanClass_DLL)"));
            return false;
        }

        // Released once the mail has gone out (or lies in the outbox for the mail program).
        StoredProcs::MarkReleasedIn(c, requestNum, hospNum, g.gRevenueID,
            withEmailCharge ? QStringLiteral("1") : QStringLiteral("2"));
        const QString to = addresses.join(QStringLiteral("; "));
        const QString sent = delivery.route == Mailer::Route::Smtp
            ? QStringLiteral("The result was e-mailed to %1.").arg(to)
            : QStringLiteral("No mail server is set: the e-mail to %1 was written to %2 for sending.")
                  .arg(to, QDir::toNativeSeparators(delivery.where));
        information(withEmailCharge ? sent : QStringLiteral("This request has no E-mail charge. ") + sent);
        return true;
    } catch (const RadError &e) {
        critical(e.description());
        return false;
    }
}
