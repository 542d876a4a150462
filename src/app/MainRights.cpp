#include "MainRights.h"

#include "Globals.h"

#include <QAction>
#include <QHash>
#include <QWidget>

namespace {
// What each right enables, when the condition it needs holds.
const QHash<int, QStringList> &grants()
{
    static const QHash<int, QStringList> table {
        { 1, { "cmdMain1", "btnAssessment", "mnuAssessment" } },
        { 2, { "cmdCharge", "mnuOutPatient" } },
        { 3, { "btnInRequest", "mnuInPatient" } },
        { 4, { "cmdMain0", "mnuResultEntry" } },
        { 7, { "btnBorrow", "btnBorrowedFilmsStatus" } },
        { 11, { "btnFilms" } },
        { 12, { "btnExam" } },
        { 13, { "btnInterpretation" } },
        { 14, { "btnDefault" } },
        { 15, { "btnCancellation", "mnuRequestCancellation" } },
        { 16, { "btnAdjust" } },
        { 17, { "btnWaste" } },
        { 18, { "cmdWalkInUpdate" } },
        { 19, { "cmdDuplicate", "mnuRequestForm" } },
        { 20, { "cmdSlip" } },
        { 21, { "cmdLedger", "mnuPatientLedger" } },
        { 22, { "cmdFileNumbers" } },
        { 23, { "cmdCensus" } },
        { 24, { "cmdUserlogs" } },
        { 25, { "cmdPendingReq", "mnuPendingRequest" } },
        { 26, { "btnPHRequest", "mnuPharmacyRequest" } },
        { 27, { "btnCSRequest", "mnuCSRRequest" } },
        { 28, { "cmdReceivableEntry" } },
        { 29, { "btnAssessmentStatus" } },
        { 30, { "btnRequestStat" } },
        { 32, { "cmdAppointment" } },
        { 33, { "mnuTat" } },
        { 34, { "btnDefault" } },
        { 35, { "mnuCancelResult" } },
        { 37, { "lblRequest" } },
        { 40, { "cmdPrepaid" } },
        { 42, { "btnDischargePatient" } },
        { 43, { "btnRequestEntry" } },
    };
    return table;
}

bool conditionHolds(int right)
{
    switch (right) {
    case 1:
    case 2:
    case 3:
    case 28:
        return G().gRightCharging;
    case 4:
        return G().gRightResultEntry;
    case 43:
        return G().gManualPostingEnabled;
    default:
        return true;
    }
}
} // namespace

MainRights::MainRights(QObject *window, QSet<QString> launchers)
    : m_window(window)
    , m_launchers(std::move(launchers))
{
}

const QStringList &MainRights::guarded()
{
    static const QStringList names { "btnAssessment", "btnInRequest", "cmdMain0", "cmdMain1", "btnBorrow",
        "cmdCharge", "btnFilms", "btnExam", "btnInterpretation", "btnDefault", "btnCancellation", "btnAdjust",
        "btnWaste", "btnAssessmentStatus", "btnRequestStat", "cmdPrepaid", "cmdWalkInUpdate", "cmdDuplicate",
        "cmdSlip", "cmdLedger", "cmdFileNumbers", "cmdCensus", "cmdPendingReq", "btnPHRequest",
        "btnCSRequest", "cmdReceivableEntry", "btnBorrowedFilmsStatus", "mnuPendingRequest", "mnuTat",
        "mnuCancelResult", "mnuAssessment", "mnuOutPatient", "mnuInPatient", "mnuPharmacyRequest",
        "mnuCSRRequest", "mnuResultEntry", "mnuRequestCancellation", "mnuRequestForm", "mnuPatientLedger",
        "cmdAppointment", "cmdUserlogs", "lblRequest", "btnDischargePatient", "btnRequestEntry" };
    return names;
}

void MainRights::disableAllRights()
{
    m_granted.clear();
    m_held.clear();
    for (const QString &name : guarded())
        setEnabled(name, false);
    setCaption(QStringLiteral("cmdMain0"), QString());
    setCaption(QStringLiteral("cmdMain1"), QString());
}

void MainRights::grantRight(int right)
{
    if (!conditionHolds(right))
        return;
    m_held.insert(right);
    const auto names = grants().constFind(right);
    if (names == grants().cend())
        return;
    if (right == 1)
        setCaption(QStringLiteral("cmdMain1"), QStringLiteral("Request"));
    if (right == 4)
        setCaption(QStringLiteral("cmdMain0"), QStringLiteral("Results"));
    if (right == 43) {
        if (auto *w = m_window->findChild<QWidget *>(QStringLiteral("btnRequestEntry")))
            w->setVisible(true);
    }
    grant(*names);
}

void MainRights::grant(const QStringList &names)
{
    for (const QString &name : names) {
        m_granted.insert(name);
        setEnabled(name, m_launchers.contains(name));
    }
}

void MainRights::setEnabled(const QString &name, bool enabled)
{
    if (auto *w = m_window->findChild<QWidget *>(name))
        w->setEnabled(enabled);
    else if (auto *a = m_window->findChild<QAction *>(name))
        a->setEnabled(enabled);
}

void MainRights::setCaption(const QString &name, const QString &caption)
{
    if (auto *w = m_window->findChild<QWidget *>(name))
        w->setProperty("text", caption);
}
