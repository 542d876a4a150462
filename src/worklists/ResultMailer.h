#pragma once

#include <QString>

class SqlConnection;

// The e-mail of a verified result: the result staged and laid out by the result template,
// exported to a PDF file in the program folder's Results_PDF, sent to the patient's addresses
// by the mail component, and marked released once the mail has gone out. A mark the database does
// not take then is kept on the workstation and written at its next e-mail: the result is never
// e-mailed twice for it.
class ResultMailer
{
public:
    // The cells of a monitoring-list row that the Email button reads.
    struct ListedRow
    {
        QString status; // the result state letter ("V" verified)
        QString idNum; // admission or registration number
        QString hospNum;
        QString requestNum;
        QString revenueId; // the request's department
        QString isReleased; // "1" or "2" when released
        QString emailCharge; // "1" when the request carries an e-mail charge
    };

    // The Email button of the monitoring list: checks the row, makes its department current and
    // e-mails the result. True when the result has gone out (see EmailResult).
    static bool EmailListedResult(const ListedRow &row);

    // E-mails one verified result of the current department (its group number `gType`); every
    // outcome is told to the user. True when the result has gone out, now or at an earlier press
    // whose release mark was kept.
    static bool EmailResult(const QString &gType, const QString &hospNum, const QString &requestNum,
        const QString &idNum, bool withEmailCharge);

    // <program folder>/Results_PDF/<hospital number>_<RevenueID><request number>.pdf, with any
    // character that could lead out of the folder replaced.
    static QString PdfPath(const QString &hospNum, const QString &revenueId, const QString &requestNum);

    // The key results are staged under for the e-mail.
    static QString stagingKey() { return QStringLiteral("AdminEmail"); }
};
