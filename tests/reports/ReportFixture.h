#pragma once

#include "Report.h"
#include "ReportDocument.h"
#include "ReportFiles.h"
#include "ReportPrinter.h"
#include "ReportViewer.h"
#include "Settings.h"
#include "SourcePaths.h"
#include "SqlConnection.h"
#include "frmReport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QtTest>
#include <memory>

// Report templates written into the test's program folder, and the pages printed instead of
// going to a printer.
namespace ReportFixture {

// Writes <program folder>/Reports/<relativePath>.
inline QString writeTemplate(const QString &relativePath, const QString &xml)
{
    const QString path = QDir(ReportFiles::reportsFolder()).filePath(relativePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    f.write(xml.toUtf8());
    return path;
}

// Copies a template the program ships into the test's program folder.
inline void installShipped(const QString &fileName)
{
    const QString target = QDir(ReportFiles::reportsFolder()).filePath(fileName);
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile::remove(target);
    if (!QFile::copy(SourcePaths::file(QStringLiteral("Reports/") + fileName), target))
        qFatal("cannot copy %s", qPrintable(fileName));
}

// A report of one unnamed data query and a detail line per row, with the given parameters.
inline QString simpleTemplate(
    const QString &title, const QString &parameters, const QString &sql, const QString &detail)
{
    return QStringLiteral("<report title=\"%1\"><parameters>%2</parameters><data>%3</data>"
                          "<detail height=\"6\"><text>%4</text></detail></report>")
        .arg(title, parameters, sql.toHtmlEscaped(), detail);
}

struct Printed
{
    QString title;
    int pages = 0;
    int copies = 0;
    QStringList texts;
};

// The line printed `offset` lines from the first line of the page text that reads `label`
// (1 the line after it, -1 the line before): the value a form prints beside its label. A null
// text when no line reads the label.
inline QString lineBeside(const QString &pageText, const QString &label, int offset)
{
    const QStringList lines = pageText.split(QLatin1Char('\n'));
    const qsizetype at = lines.indexOf(label);
    return at < 0 ? QString() : lines.value(at + offset, QStringLiteral("<none>"));
}

// Records every print instead of printing, for as long as it lives.
class PrintRecorder
{
public:
    PrintRecorder()
    {
        ReportPrinter::setSink([this](const ReportDocument &doc, int copies) {
            Printed p { doc.title, doc.pageCount(), copies, {} };
            for (int i = 0; i < doc.pageCount(); ++i)
                p.texts.append(doc.pageText(i));
            m_printed.append(p);
            if (onPrint)
                onPrint();
        });
    }
    ~PrintRecorder() { ReportPrinter::setSink({}); }
    const QList<Printed> &printed() const { return m_printed; }
    std::function<void()> onPrint;

private:
    QList<Printed> m_printed;
};

// The report window of the X-ray result of request 123 (hospital number 456) as the result entry
// opens it, showing that page.
inline std::unique_ptr<frmReport> xrayResultWindow(const QString &type, const ReportDocument &page)
{
    auto w = std::make_unique<frmReport>();
    w->TypeReport = type;
    w->Form_Load();
    w->crvReport()->setDocument(page);
    w->Requestnum = QStringLiteral("123");
    w->HospNum = QStringLiteral("456");
    w->REsultTable = QStringLiteral("tbXRResult");
    w->UserID = QStringLiteral("RAD01");
    w->Form = QStringLiteral("XRAY");
    w->IdNum = QStringLiteral("789");
    return w;
}

// On the server, an update of an X-ray result's row (its release mark) takes 3 seconds: longer than
// a statement time-out of 1 second lets it run. `admin` is a connection of its own to the test's
// database.
inline void slowReleaseMarkOnServer(const SqlConnection &admin)
{
    admin.execute(QStringLiteral("CREATE FUNCTION radiology.slow_mark() RETURNS trigger LANGUAGE plpgsql "
                                 "AS $$ BEGIN PERFORM pg_sleep(3); RETURN NEW; END $$"));
    admin.execute(QStringLiteral("CREATE TRIGGER slow_mark BEFORE UPDATE ON radiology.tbxrresult "
                                 "FOR EACH ROW EXECUTE FUNCTION radiology.slow_mark()"));
}

} // namespace ReportFixture
