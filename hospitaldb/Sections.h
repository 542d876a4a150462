#pragma once

#include <QList>
#include <QString>

// The seven sections of the radiology department and the tables each keeps its requests,
// results and result history in.
struct Section
{
    QString revenueId;
    QString form;
    QString sectionName;
    QString refNumSuffix;
    QString requestTable;
    QString resultTable;
    QString historyTable;
    QString slipTable; // the section's charge-slip counter table
    QString slipColumn;
    QString interpretationTable;
    QString requestStatusColumn; // the status column of its request table
};

const QList<Section> &sections();
