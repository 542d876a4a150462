#pragma once

#include "TestDb.h"

#include "Authorisation.h"
#include "DepartmentSettings.h"
#include "Departments.h"
#include "Globals.h"
#include "SqlConnection.h"
#include "UserRights.h"
#include "Windows.h"

#include <QDialog>
#include <QLineEdit>
#include <QtTest>

namespace WindowFixture {

template <class T> T *child(QWidget &w, const QString &name)
{
    T *found = w.findChild<T *>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

// Stands in for the main window, which the user's rights are applied to, and counts how often
// they are.
class RightsCounter : public QObject, public RightsTarget
{
public:
    int *count = nullptr;
    void disableAllRights() override
    {
        if (count)
            ++*count;
    }
    void grantRight(int) override { }
};

// Counts each application of the user's rights in *count; null takes the stand-in away.
inline void countRightsApplied(int *count)
{
    static RightsCounter counter;
    counter.count = count;
    Windows::attach(QStringLiteral("frmMain"), count ? &counter : nullptr);
}

// Logs the employee in to the X-ray department with an open log-in row, records the message
// boxes and counts how often the rights are applied.
inline bool logIn(TestDb &db, const QString &employee, int *rightsApplied = nullptr)
{
    if (!db.logIn(employee) || !StoredProcs::SwitchDepartment(QStringLiteral("XR")))
        return false;
    StoredProcs::LoadDepartmentSettings(QStringLiteral("XR"));
    G().gLogUserCode = employee;
    db.connection().callProc(QStringLiteral("Radiology..SP_Radiology_UserLogin"),
        { QString(), employee, QStringLiteral("LogIn:"), QString(), QString() });
    countRightsApplied(rightsApplied);
    db.recordMessages();
    return true;
}

// Turns the department's LoginID on; the administrator's log-in is answered with ADMIN01's
// password, or refused.
inline void requireAdministrator(TestDb &db, bool authorised)
{
    db.connection().execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET LoginID = '1' WHERE RevenueID = 'XR'"));
    StoredProcs::LoadDepartmentSettings(QStringLiteral("XR"));
    Ui::setModalResponder([authorised](QDialog *dialog) {
        if (!authorised)
            return int(QDialog::Rejected);
        dialog->findChild<QLineEdit *>(QStringLiteral("txtEmployeeCode"))->setText(QStringLiteral("ADMIN01"));
        dialog->findChild<QLineEdit *>(QStringLiteral("txtPassword"))->setText(TestDb::password());
        return int(QDialog::Accepted);
    });
}

inline int auditRows(TestDb &db, const QString &activity)
{
    return db.connection()
        .scalar(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE.tbBuildUserUpdateLog WHERE Activity = ?"),
            { activity })
        .toInt();
}

} // namespace WindowFixture
