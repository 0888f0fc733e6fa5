/*
 * Gives the tests the editing module's headless services.
 */
#include "tests/support/test_services.h"
#include "editing/editing_services.h"

void qx::test::InstallTestServices()
{
    InstallEditingHeadlessServices();
}
