// The test services of folders whose code asks for none.
#include "tests/support/test_services.h"

void qx::test::InstallTestServices() {}
