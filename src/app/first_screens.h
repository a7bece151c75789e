#pragma once

#include "features/auth/auth_gate.h"

namespace warmika {

class AppContext;
class Navigator;

// The screens the first-screen gate leads to. This is where the owner's login
// and the user selection are wired in; a factory left empty makes the gate
// show a stand-in page.
AuthGate::Screens firstScreens(AppContext &context, Navigator &navigator);

// The program's home: the gate with the screens above.
QWidget *makeHome(AppContext &context, Navigator &navigator);

} // namespace warmika
