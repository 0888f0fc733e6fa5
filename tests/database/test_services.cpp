/*
 * Makes the tests run on the database's headless services.
 */
#include "tests/support/test_services.h"
#include "database/database_services.h"

void qx::test::InstallTestServices()
{
    InstallDatabaseHeadlessServices();
}
