// CQFile lives in platform/ so that the document bases below the database layer can use it.
#pragma once

#include "platform/q_file.h"
