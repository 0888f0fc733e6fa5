/*
 * Implements the shared test hook by installing the headless styles services.
 */
#include "tests/support/test_services.h"
#include "styles/styles_services.h"

void qx::test::InstallTestServices()
{
    InstallStylesHeadlessServices();
}
