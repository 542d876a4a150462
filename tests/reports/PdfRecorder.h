#pragma once

#include "ReportDocument.h"
#include "ReportPrinter.h"

#include <poppler-qt6.h>

#include <QDir>
#include <QStringList>

namespace ReportFixture {

// Records every print as a PDF written into the folder and read back, for as long as it lives:
// the text a printed page really carries.
class PdfRecorder
{
public:
    explicit PdfRecorder(const QString &folder)
    {
        ReportPrinter::setSink([this, folder](const ReportDocument &doc, int copies) {
            const QString pdf = QDir(folder).filePath(QStringLiteral("printed%1.pdf").arg(m_texts.size()));
            doc.exportPdf(pdf, copies);
            const std::unique_ptr<Poppler::Document> read = Poppler::Document::load(pdf);
            QString text;
            for (int i = 0; read && i < read->numPages(); ++i)
                text += read->page(i)->text(QRectF()) + QLatin1Char(' ');
            m_texts.append(text.simplified());
        });
    }
    ~PdfRecorder() { ReportPrinter::setSink({}); }
    const QStringList &texts() const { return m_texts; }

private:
    QStringList m_texts;
};

// Fails the test unless every expected text appears in the text, in that order.
inline bool containsInOrder(const QString &text, const QStringList &expected, QString *missing)
{
    qsizetype at = 0;
    for (const QString &e : expected) {
        const qsizetype found = text.indexOf(e, at);
        if (found < 0) {
            *missing = e + QStringLiteral(" (in order) in ") + text;
            return false;
        }
        at = found + e.size();
    }
    return true;
}

} // namespace ReportFixture
