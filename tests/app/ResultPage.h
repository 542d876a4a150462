#pragma once

#include "ReportDocument.h"

#include <QPageLayout>
#include <QPageSize>

// The page of a result as the tests print it: the report's title and one line of words.
inline ReportDocument resultPage()
{
    ReportDocument doc;
    doc.title = QStringLiteral("Radiology Report");
    doc.layout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
    ReportOp op;
    op.rect = QRectF(100, 100, 1000, 100);
    op.text = QStringLiteral("No acute findings");
    doc.pages.append(ReportPage { { op } });
    return doc;
}
