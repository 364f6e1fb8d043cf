/*
 * Registers the fixture's Journal type at file scope, outside the test bodies.
 */
#include "ui_fixture.h"

TORVANE_REGISTER(ui_testing::Journal);
