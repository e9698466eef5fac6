#pragma once
// The run's account service: CloudServerHandler over the run's cloud client, or the offline base
// when no client could be opened. It joins the start scene's sign-in check and the online
// connection (whose own id follows the signed-in account and the linked social id).
namespace engine {
class GameObject;
}

namespace quorrel {

// With the device current, after ConnectCloud and the profile handler.
void AddAccountService(engine::GameObject& services);
// The ids the online connection's own id is chosen from (the linked social id, else the account,
// else the device), as the account service and the profile hold them now.
void UpdateLocalPlayerIds();
// The app quits: the account service saves and uploads; frames run until that ended or
// maxSeconds of real time passed, so the quit neither loses the upload nor hangs.
void FinishAccountWorkBeforeQuit(double maxSeconds = 3.0);

}  // namespace quorrel
