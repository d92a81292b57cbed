// The payroll export builders of the import tests, so that these tests can open a certification
// exactly as the importer writes it.
#include "../../import/export_builder.cpp"
#include "../../import/import_fixture.cpp"
