#pragma once
// The game's connection for online play: the chat server named by the engine setting "ChatServer"
// ("host:port"), whose logins quorrel-cloud hands out to the signed-in account (so the setting
// "CloudServer" must name it too: only that server holds the chat server's key). Without a chat
// server the game plays offline and on the local network; the account service connects once a
// player is signed in, and a player who never signed in is signed in anonymously when online play
// first connects.
namespace engine {
class Device;
}

namespace quorrel {

inline constexpr const char* kChatServerSetting = "ChatServer";

// With the device current and its cloud connection made: the object that carries the connection
// and the match data across scenes, with the chat-service connection on it. Settings that cannot
// work are logged and leave the game without online play.
void ConnectOnlinePlay(engine::Device& device);

}  // namespace quorrel
