#pragma once

#include <memory>

namespace warmika {

class BackendClient;

// True when the build carries the backend's address and public key.
bool isBackendConfigured();

// The client for the backend the program was built against, keeping its sign-in
// in the default place; null when the build carries no backend. Start-up then
// awaits client->initialize(), which restores the kept sign-in without waiting
// for its refresh.
std::shared_ptr<BackendClient> createConfiguredBackendClient();

} // namespace warmika
