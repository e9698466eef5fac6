#pragma once
// The device's usage events to the cloud backend: once connected, AnalyticsController's events are
// queued on the frame loop and sent in batches by the client (see CloudEventSender), timed by the
// device's real-time clock. Connect it when a server is configured; without one the events stay in
// the local events log.
#include "platform/cloud/CloudClient.h"

namespace quorrel {

// With the device current. The client must outlive the connection, and its owner polls it every
// frame; connecting again replaces the earlier connection.
void ConnectAnalyticsToCloud(platform::cloud::CloudClient& client);
// Back to the local events log; events still queued are dropped.
void DisconnectAnalyticsFromCloud();

}  // namespace quorrel
