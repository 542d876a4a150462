#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The monitoring list's one SELECT, built from the window's filters without the window. Every
// value the user typed is a bound parameter; the ORDER BY takes only names from a fixed set of
// columns. Dates are compared as the stored ISO text, so the transaction-date index serves the
// date range.
class MonitoringQuery
{
public:
    enum class State { Pending, Drafts, Verified, Cancelled, Released };

    // The filters as the window holds them.
    bool allDates = false;
    QDate startDate;
    QDate endDate;
    bool allStates = true;
    State state = State::Pending;
    QString patientText; // txtSearch as typed: "Last, First", or a number when it starts with a digit
    QString hospNum;
    QString residentId;
    QString accession;
    QString radiologistId;
    bool peme = false; // the PEME box (counts only with the installation's PEME filter)
    QStringList sections; // the RevenueIDs searched; empty searches none
    bool stat = false;
    bool routine = false;
    bool forEmail = false; // the For Email box (counts only while results are e-mailed)
    QString exams; // comma-separated item codes (counts only with searching by exam)

    // The installation, the workstation and the user.
    bool trackOngoing = false; // installation setting 22
    bool useProcedureDate = false; // installation setting 25
    bool emailResults = false; // installation setting 2
    bool pemeFilter = false; // installation setting 7
    bool searchByExam = false;
    bool currentWorkOnly = false; // the user may not see past results
    QString siteCode;
    QDate serverDate; // "today" for the current work

    // Rows: 0 for all; the preference's "B" 100 and "C" 200.
    int limit = 200;
    // The fields of the ORDER BY as the order option's caption lists them, and the direction.
    QString orderFields = QStringLiteral(" Lastname, FirstName, Middlename ");
    bool ascending = false;

    static int limitFor(const QString &selectAll);
    // The names the ORDER BY takes (lower case); a list holding any other name is refused.
    static const QStringList &orderableFields();
    static bool isValidOrderList(const QString &fields);
    // The last-name and first-name pieces of a name text split at its commas, each trimmed.
    static QString lastNamePiece(const QString &text);
    static QString firstNamePiece(const QString &text);
    // Whether the patient text is a number (its first character is a digit).
    static bool isNumberText(const QString &text);

    QString sql() const;
    QVariantList binds() const;

private:
    void build(QString &sql, QVariantList &binds) const;
};
