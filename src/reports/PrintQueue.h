#pragma once

#include <QPageLayout>
#include <QString>

// The workstation's print service (CUPS), asked directly: which printer a page goes to, whether
// it takes the page's paper, and whether its queue took the job, in the service's own words.
namespace PrintQueue {

struct Choice
{
    QString printer; // empty: none to print on
    bool isDefault = false; // the workstation's default printer, not the first one found
    QString service; // where the service is asked (its socket or host)
    QString serviceFailure; // the service's words when it did not answer
};

// The workstation's default printer, else its first one.
Choice choose();

// Whether the printer takes paper of that size; true when the printer does not say.
bool takesPaper(const QString &printer, const QPageSize &size);

// The paper's name as the user knows it ("A5", "Letter").
QString paperName(const QPageSize &size);

struct Submission
{
    int job = 0; // the queue's job number; 0 when the queue did not take it
    QString refusal; // the queue's words when it did not
};

// Hands a PDF file to the printer's queue as one job: its paper, its orientation and the copies.
// A page whose margins (the layout's) reach into the printer's dead band is fitted into the
// printable area.
Submission submit(const QString &printer, const QString &pdfPath, const QString &title,
    const QPageLayout &layout, int copies);

} // namespace PrintQueue
