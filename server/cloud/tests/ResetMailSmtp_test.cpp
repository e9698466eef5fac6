/*
 * Checks the password reset mail end to end: a small relay on a loopback port plays the SMTP
 * server for a cloud server started with that port. The relay runs on its own thread, answers each
 * command and keeps what it hears as a transcript. The test takes the transcript through a future,
 * finds the reset link in it, changes the password with that link and signs in. The relay has to
 * exist before the server, because its port goes on the server's command line.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <future>
#include <regex>

#include "server/cloud/testing/CloudTestServer.h"

namespace cloud::testing {
namespace {

// A mail relay that takes one message and hands it to the test.
class OneMailRelay {
 public:
  // The zeroed address leaves the port at 0, so the system picks a free one and getsockname reads
  // it back. Listening starts before the thread does, so an early client waits in the queue until
  // accept runs.
  OneMailRelay() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener_, 1);
    socklen_t size = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    mail_ = std::async(std::launch::async, [this] { return Serve(); });
  }
  ~OneMailRelay() { close(listener_); }
  std::uint16_t Port() const { return port_; }
  // Gives an empty text when no transcript is ready within ten seconds. get() uses the future up,
  // so the transcript can be taken once.
  std::string Mail() { return mail_.wait_for(std::chrono::seconds(10)) == std::future_status::ready ? mail_.get() : ""; }

 private:
  std::string Serve() {
    const int fd = accept(listener_, nullptr, nullptr);
    if (fd < 0) return "";
    const auto say = [fd](const std::string& line) { send(fd, line.data(), line.size(), MSG_NOSIGNAL); };
    say("220 relay ready\r\n");
    std::string received;
    std::string transcript;
    bool inData = false;
    char buffer[4096];
    for (;;) {
      const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      received.append(buffer, static_cast<std::size_t>(got));
      // One recv may bring several lines or a part of one: from "MAIL FROM:<a>\r\nRC" the loop
      // takes the first line and leaves "RC" to be joined by the next bytes.
      for (std::size_t end; (end = received.find("\r\n")) != std::string::npos;) {
        const std::string line = received.substr(0, end);
        received.erase(0, end + 2);
        transcript += line + "\n";
        // Lines of the message get no answer until the lone dot that ends it.
        if (inData) {
          if (line == ".") {
            inData = false;
            say("250 queued\r\n");
          }
        } else if (line == "DATA") {
          inData = true;
          say("354 go on\r\n");
        } else if (line == "QUIT") {
          say("221 bye\r\n");
          close(fd);
          return transcript;
        } else {
          say("250 ok\r\n");
        }
      }
    }
    close(fd);
    return transcript;
  }

  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::future<std::string> mail_;
};

TEST(ResetMailSmtpTest, WithARelaySetTheResetMailGoesOverSmtpAndItsLinkWorks) {
  OneMailRelay relay;
  CloudTestServer server(Engine::Sqlite, {"--smtp", "127.0.0.1:" + std::to_string(relay.Port()), "--mail-from",
                                          "noreply@quorrel.test"});
  server.SignUp("player@example.com", "secret1");
  ASSERT_EQ(server.Call("POST", "/v1/auth/reset", {{"email", "player@example.com"}}).status, 200);
  const std::string transcript = relay.Mail();
  EXPECT_NE(transcript.find("MAIL FROM:<noreply@quorrel.test>"), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("RCPT TO:<player@example.com>"), std::string::npos);
  std::smatch link;
  ASSERT_TRUE(std::regex_search(transcript, link, std::regex(R"(/reset\?token=([A-Za-z0-9_-]+))")));
  EXPECT_FALSE(std::filesystem::exists(server.Outbox())) << "nothing in the outbox when a relay is set";
  EXPECT_EQ(HttpCall("POST", server.Url("/reset"), "token=" + std::string(link[1]) + "&password=changed1", "",
                     "application/x-www-form-urlencoded")
                .status,
            200);
  EXPECT_EQ(server.Call("POST", "/v1/auth/signin", {{"email", "player@example.com"}, {"password", "changed1"}}).status,
            200);
}

}  // namespace
}  // namespace cloud::testing
