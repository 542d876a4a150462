#pragma once

#include "WindowFixture.h"

#include "AccountsWindows.h"
#include "DemoAccounts.h"
#include "ProcRegistry.h"
#include "ReportState.h"

#include <QDialog>
#include <functional>

// The accounts windows opened by name with a script answering them and their children.
namespace AccountsFixture {

// The remarks written to the user's open log-in row.
inline QString logRemarks(TestDb &db, const QString &employee)
{
    return db.connection()
        .scalar(QStringLiteral("SELECT Remarks FROM RADIOLOGY.tbRadiology_UserLogin WHERE EmployeeID = ? AND "
                               "LogOutDate IS NULL ORDER BY LogSequence DESC LIMIT 1"),
            { employee })
        .toString();
}

// Shows the window of that name; `act` drives it while it is shown (and may answer any other
// modal window, which it gets too). Returns the outcome.
inline Windows::Outcome open(
    const QString &name, const Windows::Properties &handOver, const std::function<int(QDialog *)> &act)
{
    Ui::setModalResponder(act);
    Windows::Outcome outcome = Windows::showModal(name, handOver);
    Ui::setModalResponder({});
    return outcome;
}

} // namespace AccountsFixture
