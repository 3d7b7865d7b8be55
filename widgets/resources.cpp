/*
 * Registers the resources compiled into the skyloom library with Qt's resource system.
 */
#include "widgets/resources.h"

#include <QtGlobal>

void init_skyloom_resources() { Q_INIT_RESOURCE(skyloom); }
