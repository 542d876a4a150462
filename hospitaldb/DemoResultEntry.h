#pragma once

#include <QString>

class SqlConnection;

namespace HospitalDb {
// A request waiting for its result in every section in use, each for a demo patient, with its
// requesting physician and a technologist who did the examination.
void loadResultEntryRequests(const SqlConnection &c);

// One such request of today: the section's exam `itemId` for the patient's registration `idNum`.
void loadWaitingRequest(const SqlConnection &c, const QString &revenueId, const QString &itemId,
    const QString &hospNum, const QString &idNum);
} // namespace HospitalDb
