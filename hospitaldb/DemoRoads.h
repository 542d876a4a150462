#pragma once

class SqlConnection;

namespace HospitalDb {
// The program's optional roads, switched on in a new demo database so that each can be tried:
// e-mailing results (an installation setting, so in every section, with a sender address), the
// proof of verification by password in the ultrasound section and the walk-in registration from
// the assessment window's patient search in the X-ray section.
void loadDemoRoads(const SqlConnection &c);
} // namespace HospitalDb
