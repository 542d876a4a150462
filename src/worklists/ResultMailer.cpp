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
#include "SaveRefusal.h"
#include "Settings.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "Vb.h"
#include "clsPatientInfo.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QScopeGuard>

#include <algorithm>
#include <memory>
#include <utility>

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

void warning(const QString &text)
{
    Ui::MsgBox(text, Ui::Exclamation, Ui::appTitle());
}

const QString NotVerified = QStringLiteral("Unable to send. Request is not yet been verified.");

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

// "Last, First Middle", without a blank for an empty middle name.
QString patientNameOf(const clsPatientInfo &p)
{
    const QString middle = p.MiddleName().trimmed();
    return p.LastName() + QStringLiteral(", ") + p.FirstName()
        + (middle.isEmpty() ? QString() : QLatin1Char(' ') + middle);
}

QString quotedList(const QStringList &texts)
{
    QStringList quoted;
    for (const QString &text : texts)
        quoted.append(QLatin1Char('"') + text + QLatin1Char('"'));
    return quoted.join(QStringLiteral(", "));
}

// A result e-mailed from this workstation, kept in its settings: the release mark the database did
// not take (written later, so that the result never goes out twice), or the addresses that had the
// mail while the server refused others (an e-mail again goes only to the others).
struct KeptMark
{
    QString database;
    QString revenueId;
    QString requestNum;
    QString hospNum;
    QString value;
    QString to; // the addresses it went to
    QString verified; // of the addresses that had it: when the result they had was verified
};

const QString KeptSection = QStringLiteral("EMAILED UNMARKED");
const QString PartSection = QStringLiteral("EMAILED IN PART");

QString databaseOf(const SqlConnection &c)
{
    return c.ServerName() + QLatin1Char('/') + c.database().databaseName();
}

QList<KeptMark> keptMarks(const QString &section = KeptSection)
{
    const QByteArray stored
        = Settings::GetSetting(QStringLiteral("KORVANRADIOLOGY"), section, QStringLiteral("Results"))
              .toUtf8();
    QList<KeptMark> marks;
    for (const QJsonValue &v : QJsonDocument::fromJson(stored).array()) {
        const QJsonObject o = v.toObject();
        marks.append({ o.value(u"database").toString(), o.value(u"revenueId").toString(),
            o.value(u"requestNum").toString(), o.value(u"hospNum").toString(), o.value(u"value").toString(),
            o.value(u"to").toString(), o.value(u"verified").toString() });
    }
    return marks;
}

void saveKeptMarks(const QList<KeptMark> &marks, const QString &section = KeptSection)
{
    QJsonArray list;
    for (const KeptMark &k : marks)
        list.append(QJsonObject { { QStringLiteral("database"), k.database },
            { QStringLiteral("revenueId"), k.revenueId }, { QStringLiteral("requestNum"), k.requestNum },
            { QStringLiteral("hospNum"), k.hospNum }, { QStringLiteral("value"), k.value },
            { QStringLiteral("to"), k.to }, { QStringLiteral("verified"), k.verified } });
    if (marks.isEmpty())
        Settings::DeleteSetting(QStringLiteral("KORVANRADIOLOGY"), section, QStringLiteral("Results"));
    else
        Settings::SaveSetting(QStringLiteral("KORVANRADIOLOGY"), section, QStringLiteral("Results"),
            QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)));
}

// What the database said happened, without what it said became of the save or what to do next:
// the e-mail's warning says that in its own words.
QString whatHappened(const QString &description)
{
    QString text = description;
    const qsizetype outcome
        = text.indexOf(QStringLiteral(": ") + SaveRefusal::nothingOfTheSaveWritten(), 0, Qt::CaseInsensitive);
    if (outcome >= 0)
        text.truncate(outcome);
    while (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    if (text.size() > 1 && text.at(0).isUpper() && text.at(1).isLower())
        text[0] = text.at(0).toLower();
    return text;
}

// Why the database did not take a release mark, to follow "as".
QString markFailure(const RadError &e)
{
    if (dynamic_cast<const DatabaseBusy *>(&e))
        return QStringLiteral("another program on this database was busy");
    if (dynamic_cast<const ConnectionLost *>(&e))
        return QStringLiteral("the connection to the database was lost");
    return whatHappened(e.description());
}

// What became of the kept mark of the result e-mailed again, if it had one.
struct OwnMark
{
    bool kept = false;
    QString to;
    QString failure; // empty once written
};

// Writes the marks kept for this database: the one of the result at hand first, then the others
// until one fails (the database is then busy or gone, and the rest waits for the next e-mail).
OwnMark writeKeptMarks(const SqlConnection &c, const QString &requestNum, const QString &revenueId)
{
    const QString database = databaseOf(c);
    const auto isOwn = [&](const KeptMark &k) {
        return k.database == database && k.requestNum == requestNum && k.revenueId == revenueId;
    };
    QList<KeptMark> marks = keptMarks();
    std::stable_partition(marks.begin(), marks.end(), isOwn);
    OwnMark own;
    QList<KeptMark> left;
    bool failed = false;
    for (const KeptMark &k : marks) {
        if (k.database != database || (failed && !isOwn(k))) {
            left.append(k);
            continue;
        }
        QString failure;
        try {
            StoredProcs::MarkReleasedIn(c, k.requestNum, k.hospNum, k.revenueId, k.value);
        } catch (const RadError &e) {
            failure = markFailure(e);
            failed = true;
            left.append(k);
        }
        if (isOwn(k))
            own = { true, k.to, failure };
    }
    if (!marks.isEmpty())
        saveKeptMarks(left);
    return own;
}

bool sameRequest(const KeptMark &a, const KeptMark &b)
{
    return a.database == b.database && a.revenueId == b.revenueId && a.requestNum == b.requestNum;
}

// The addresses that had the result at an e-mail whose other addresses the server refused: of this
// verification only, as a result withdrawn and written again is another result.
QStringList servedBefore(const KeptMark &result)
{
    for (const KeptMark &k : keptMarks(PartSection)) {
        if (sameRequest(k, result) && k.verified == result.verified)
            return k.to.split(QStringLiteral("; "), Qt::SkipEmptyParts);
    }
    return {};
}

// Keeps the addresses that have the result while some were refused; none once every address has it.
void keepServed(const KeptMark &served, bool someRefused)
{
    QList<KeptMark> parts = keptMarks(PartSection);
    parts.removeIf([&](const KeptMark &k) { return sameRequest(k, served); });
    if (someRefused)
        parts.append(served);
    saveKeptMarks(parts, PartSection);
}

bool containsAddress(const QStringList &addresses, const QString &address)
{
    return addresses.contains(address, Qt::CaseInsensitive);
}

QString keptMarkText(const QString &failure)
{
    return QStringLiteral(
        "But the result could not be marked released, as %1. Do not e-mail it again: this "
        "workstation keeps its mark and writes it at its next e-mail (Email on this result then "
        "writes the mark and sends nothing).")
        .arg(failure);
}

QString notAgainText(const QStringList &addresses)
{
    return QStringLiteral("The %1 %2 had it from an earlier e-mail and %3 not sent it again.")
        .arg(addresses.size() == 1 ? QStringLiteral("address") : QStringLiteral("addresses"),
            addresses.join(QStringLiteral("; ")),
            addresses.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"));
}

// Where the e-mail went, who did not get it, and which addresses were left out.
QString sentText(const Mailer::Delivery &delivery, const QStringList &taken, const QStringList &leftOut,
    const QStringList &notAgain)
{
    const QString to = taken.join(QStringLiteral("; "));
    QString text = delivery.route == Mailer::Route::Smtp
        ? QStringLiteral("The result was e-mailed to %1.").arg(to)
        : QStringLiteral("No mail server is set: the e-mail to %1 was written to %2 for the site's mail "
                         "program to send. An e-mail in the outbox counts as sent and releases the result.")
              .arg(to, QDir::toNativeSeparators(delivery.where));
    if (!delivery.refused.isEmpty())
        text += QStringLiteral(" The mail server refused %1: %2 not receive it.")
                    .arg(delivery.refused.join(QStringLiteral("; ")),
                        delivery.refused.size() == 1 ? QStringLiteral("that address does")
                                                     : QStringLiteral("those addresses do"));
    if (!notAgain.isEmpty())
        text += QLatin1Char(' ') + notAgainText(notAgain);
    if (!leftOut.isEmpty())
        text += QStringLiteral(" Left out as no valid e-mail address%1: %2.")
                    .arg(leftOut.size() == 1 ? QString() : QStringLiteral("es"), quotedList(leftOut));
    return text;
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
    // A draft is never e-mailed, printed and marked released or not.
    if (row.status.trimmed() != QLatin1String("V")) {
        information(NotVerified);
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
        // A result e-mailed before whose mark the database did not take is only marked now.
        const OwnMark own = writeKeptMarks(c, requestNum, g.gRevenueID);
        if (own.kept) {
            if (own.failure.isEmpty())
                information(
                    QStringLiteral("The result was e-mailed to %1 already; it is now marked released. "
                                   "Nothing was sent again.")
                        .arg(own.to));
            else
                warning(
                    QStringLiteral("The result was e-mailed to %1 already, and it still cannot be marked "
                                   "released, as %2. Nothing was sent again: this workstation keeps its mark "
                                   "and writes it at its next e-mail.")
                        .arg(own.to, own.failure));
            return true;
        }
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
        // The stored result, not the list's row: only a verified result leaves the department.
        bool isNumber = false;
        const qlonglong number = requestNum.toLongLong(&isNumber);
        const Rows verification
            = c.query(QStringLiteral("SELECT VerifyByID, VerifyDate FROM RADIOLOGY.tbRadiologyResults "
                                     "WHERE RequestNum = ? AND RevenueID = ?"),
                { isNumber ? QVariant(number) : QVariant(), g.gRevenueID });
        const QDateTime verified = mailerStoredDateTime(verification.first(u"VerifyDate"));
        if (verification.first(u"VerifyByID").trimmed().isEmpty() || !verified.isValid()) {
            information(NotVerified);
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
        QStringList leftOut;
        for (int i = 0; i < stored.count(); ++i) {
            const QString address = stored.text(i, u"EmailAddress").trimmed();
            if (EmailAddress::valid(address))
                addresses.append(address);
            else if (!address.isEmpty())
                leftOut.append(address);
        }
        if (addresses.isEmpty()) {
            information(QStringLiteral("Patient email address not found."));
            return false;
        }
        // An e-mail again after the server refused some of the addresses goes only to those that did
        // not have it: the others are not sent a second copy.
        const QString database = databaseOf(c);
        KeptMark result { database, g.gRevenueID, requestNum, hospNum,
            withEmailCharge ? QStringLiteral("1") : QStringLiteral("2"), QString(),
            verification.first(u"VerifyDate") };
        const QStringList served = servedBefore(result);
        QStringList notAgain;
        QStringList toSend;
        for (const QString &address : std::as_const(addresses))
            (containsAddress(served, address) ? notAgain : toSend).append(address);
        addresses = toSend;
        if (addresses.isEmpty()) {
            information(QStringLiteral("The result was e-mailed to %1 already. Nothing was sent again.")
                            .arg(notAgain.join(QStringLiteral("; "))));
            return true;
        }
        // The sender goes to the server as the mail's origin: an address, or "Name <address>".
        if (g.gEmailSender.trimmed().isEmpty()) {
            information(QStringLiteral(
                "No e-mail sender is set for this installation: nothing was sent. Please contact IT "
                "System Administrator for Sender/Subject/Body Message Defaults."));
            return false;
        }
        if (Mailer::senderAddress(g.gEmailSender).isEmpty()) {
            critical(
                QStringLiteral("The e-mail sender set for this installation, \"%1\", is neither an e-mail "
                               "address nor of the form Name <address>: nothing was sent. Please contact IT "
                               "System Administrator to correct it.")
                    .arg(g.gEmailSender));
            return false;
        }

        const QString patientName = patientNameOf(patient);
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

            message.sender = g.gEmailSender.trimmed();
            message.to = addresses;
            message.subject = QStringLiteral("Email Result of ") + patientName + QStringLiteral(" - [")
                + examination + QStringLiteral("] ");
            // The verification's own day, in the program's one date form whatever the locale.
            message.body = QStringLiteral("Patient Name: ") + patientName + CrLf + CrLf
                + QStringLiteral("Verification Date: ") + Vb::FormatMDY(verified.date()) + CrLf
                + QStringLiteral("Department: ") + department + CrLf + QStringLiteral("Procedure Name: ")
                + examination + CrLf + CrLf + CrLf + g.gEmailFooter;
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
        // holds it (sent, or written to the outbox) or could not take it, before the user is told
        // (a box waits on a person), and whatever ends the e-mail.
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
            QFile::remove(pdfPath);
            critical(
                exportError(QStringLiteral("Report Export Error. ") + e.description() + QLatin1Char('.')));
            return false;
        }

        Mailer::Delivery delivery;
        try {
            message.attachments = { pdfPath };
            delivery = mailer->send(message);
        } catch (const RadError &e) {
            // Gone before the user is told, not once the box is answered.
            QFile::remove(pdfPath);
            critical(e.description()
                + (notAgain.isEmpty() ? QString() : QStringLiteral(". ") + notAgainText(notAgain).chopped(1))
                + QStringLiteral(". (Object Reference KorvanClass_DLL)"));
            return false;
        }

        QFile::remove(pdfPath);
        // Released once the mail has gone out (or lies in the outbox for the mail program). The mail
        // cannot be called back: when the database does not take the mark now, it is kept.
        QStringList taken = addresses;
        for (const QString &refused : delivery.refused)
            taken.removeAll(refused.section(QLatin1Char(' '), 0, 0));
        const QString &value = result.value;
        if (!served.isEmpty() || !delivery.refused.isEmpty()) {
            result.to = (served + taken).join(QStringLiteral("; "));
            keepServed(result, !delivery.refused.isEmpty());
        }
        QString sent = sentText(delivery, taken, leftOut, notAgain);
        if (!withEmailCharge)
            sent.prepend(QStringLiteral("This request has no E-mail charge. "));
        try {
            StoredProcs::MarkReleasedIn(c, requestNum, hospNum, g.gRevenueID, value);
        } catch (const RadError &e) {
            QList<KeptMark> marks = keptMarks();
            marks.append(
                { database, g.gRevenueID, requestNum, hospNum, value, taken.join(QStringLiteral("; ")), {} });
            saveKeptMarks(marks);
            warning(sent + QLatin1Char(' ') + keptMarkText(markFailure(e)));
            return true;
        }
        information(sent);
        return true;
    } catch (const RadError &e) {
        critical(e.description());
        return false;
    }
}
