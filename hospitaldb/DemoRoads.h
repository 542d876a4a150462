#pragma once

class SqlConnection;

namespace HospitalDb {
// The program's optional roads, switched on in a new demo database so that each can be tried:
// e-mailing results (an installation setting, so in every section, with a sender address, results
// without an e-mail charge included, and addresses for the patients of the waiting requests), one
// client for all sections (each window offers the user's sections), the proof of verification by
// password in the ultrasound section and by fingerprint in the MRI section, and in the X-ray
// section the walk-in registration from the assessment window's patient search and the main
// window's buttons for waiting request slips and prepaid requests.
void loadDemoRoads(const SqlConnection &c);

// What a new demo database holds beyond the demo data: today's requests waiting for results,
// films, accounts, corrections, the image archive's settings, the wards' requests and the roads.
void loadDemoDay(const SqlConnection &c);
} // namespace HospitalDb
