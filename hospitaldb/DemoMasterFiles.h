#pragma once

class SqlConnection;

namespace HospitalDb {
// Demo master files of the lookups: exams of every section with rates A to E and fees, each
// section's exam master opening the quantity where its price list does, doctors of every kind,
// technologists, supply departments, companies and HMOs, and supplies and films with stock.
void loadMasterFileDemo(const SqlConnection &c);
// The exam tables of the sections that keep their own take the price list's rates A to H again,
// as the exam master writes them to both.
void matchSectionExamRates(const SqlConnection &c);
} // namespace HospitalDb
