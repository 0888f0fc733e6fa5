/*
 * Routes the tests' service set-up to the foundation's headless services.
 */
#include "tests/support/test_services.h"
#include "foundation/foundation_services.h"

void qx::test::InstallTestServices()
{
    InstallFoundationHeadlessServices();
}
