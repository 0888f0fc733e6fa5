/*
 * Lets the test program run output code with the headless output services.
 */
#include "tests/support/test_services.h"
#include "output/output_services.h"

void qx::test::InstallTestServices()
{
    InstallOutputHeadlessServices();
}
