#pragma once

#include "ui/app_routes.h"

namespace warmika {

class AppContext;
class Navigator;

// Every route between areas, as the program wires them: the one place that
// knows which screen of which area answers a route. A new area adds its
// screen's route to AppRoutes and fills it in here.
AppRoutes appRoutes(AppContext &context, Navigator &navigator);

} // namespace warmika
