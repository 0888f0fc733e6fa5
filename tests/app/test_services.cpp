/*
 * Sets up the services for tests by installing the headless ones.
 */
#include "tests/support/test_services.h"
#include "app/program_services.h"

void qx::test::InstallTestServices()
{
    InstallHeadlessServices();
}
