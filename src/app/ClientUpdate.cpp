/*
 * Turns command lines stored in the database into a batch file and tells the user where it lies.
 * RunClientUpdate passes the program folder to WriteClientUpdate, which checks the availability
 * flag, reads the lines in order, has batchText expand them and commits the file. An empty path
 * stands for no update as well as for a failure, and then no message appears.
 */
#include "ClientUpdate.h"

#include "Departments.h"
#include "RadError.h"
#include "ServerDate.h"
#include "Settings.h"
#include "SqlConnection.h"
#include "Ui.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace ModFunc {

namespace {
const QString DateMark = QStringLiteral("{date}");

QString batchText(const Rows &lines)
{
    QString text;
    const auto line = [&text](const QString &s) { text += s + QStringLiteral("\r\n"); };
    QString serverDate;
    for (int i = 0; i < lines.count(); ++i) {
        // A code ending in the mark becomes two lines: "setup{date}" with server date 01/02/2024
        // gives "setup_01.02.2024.exe" plus the switches, then "F". A mark elsewhere in the code
        // stays as it is.
        const QString code = lines.text(i, u"lineCode");
        if (!code.endsWith(DateMark)) {
            line(code);
            continue;
        }
        // Slashes cannot stand in a file name, so they become dots; the text is kept for later
        // marked lines.
        if (serverDate.isEmpty())
            serverDate = StoredProcs::GetServerDateText().replace(QLatin1Char('/'), QLatin1Char('.'));
        line(code.chopped(DateMark.size()) + QLatin1Char('_') + serverDate
            + QStringLiteral(".exe /c /i /q /h /r /k /y"));
        line(QStringLiteral("F"));
    }
    return text;
}
} // namespace

QString WriteClientUpdate(const QString &folder)
{
    try {
        SqlConnection &c = CurrentConnection();
        const Rows flag = c.query(QStringLiteral("SELECT isDAVUpdateAvail FROM PATIENT_DATA.tbHospitalInfo"));
        const QString available = flag.isEmpty() ? QStringLiteral("0") : flag.text(0, u"isDAVUpdateAvail");
        if (available != QLatin1String("1"))
            return {};
        const Rows lines
            = c.query(QStringLiteral("SELECT lineNumber, lineCode FROM RADIOLOGY.tblBatchLineCodes "
                                     "ORDER BY lineNumber ASC"));
        const QString path = QDir(folder).filePath(QStringLiteral("tmpDAVUpdate.Bat"));
        // The earlier file goes first, so a failed write leaves no old commands behind.
        QFile::remove(path);
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(batchText(lines).toUtf8());
        return file.commit() ? path : QString();
    } catch (const RadError &) {
        return {};
    }
}

void RunClientUpdate()
{
    const QString path = WriteClientUpdate(Settings::programFolder());
    if (path.isEmpty())
        return;
    Ui::MsgBox(QStringLiteral("A program update is available. Its commands were written to\r\n%1\r\n"
                              "and were not run. Ask an administrator to review the file and run it.")
                   .arg(QDir::toNativeSeparators(path)),
        Ui::Information, Ui::appTitle());
}

} // namespace ModFunc
