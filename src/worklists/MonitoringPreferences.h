#pragma once

#include "MonitoringModel.h"

#include <QString>

// The monitoring list's preferences of the workstation user: the optional search fields, the
// row limit, the order, the two row colours, searching at opening, and the shown columns. Read
// with their defaults; written only when the user closes the preferences panel.
struct MonitoringPreferences
{
    static const QString App; // "KORVANRADIOLOGY"
    static const QString Section; // "FRMSTATUSPATIENTLIST"
    static const QString ColumnsApp; // "RADIOLOGY"
    static const QString ColumnsSection; // "RADIOLOGYMONITORINGCOLUMNS"
    static constexpr qint32 DefaultColour = 12648447; // #FFFFC0

    bool showHospNum = false;
    bool showResident = false;
    bool showAccession = false;
    // The stored row limit ("A", "B", "C"; missing: "C") and whether one was stored: without
    // one the panel offers "Top 100".
    QString selectAll = QStringLiteral("C");
    bool selectAllStored = false;
    int orderField = 1; // 0 " Transdate ", 1 " Lastname, FirstName, Middlename "
    bool ascending = false;
    bool emailColouring = false;
    qint32 emailColour = DefaultColour;
    bool imageColouring = false;
    qint32 imageColour = DefaultColour;
    bool autoLoad = false;
    MonitoringModel::ShownColumns columns {};

    MonitoringPreferences() { columns.fill(true); }

    static MonitoringPreferences read();
    void write() const;
    static MonitoringModel::ShownColumns readColumns();
    void writeColumns() const;
    // The column keys in the order of the columns they show.
    static const QStringList &columnKeys();
};
