#pragma once

namespace warmika {

class StatusSign;
class SyncStatus;

// Keeps the title bars' cloud sign on what the sharing with the shop's other
// computers is doing, from now on.
void showSyncStatus(SyncStatus &status, StatusSign &sign);

} // namespace warmika
