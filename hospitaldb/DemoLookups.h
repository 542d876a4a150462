#pragma once

#include <QVariantList>

class SqlConnection;

namespace HospitalDb {
// Demo price list of every section, rooms, patients, an admission and an out-patient visit.
void loadLookupDemo(const SqlConnection &c);
// The five rates, five reader fees and five professional fees of an exam priced rateA in class
// A: rates rise by a tenth a class, fees are a fixed share of them; all in whole centavos.
QVariantList demoExamPrices(double rateA);
} // namespace HospitalDb
