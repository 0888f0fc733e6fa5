/*
 * Gives the tests the headless exchange services through the shared hook.
 */
#include "tests/support/test_services.h"
#include "exchange/exchange_services.h"

void qx::test::InstallTestServices()
{
    InstallExchangeHeadlessServices();
}
