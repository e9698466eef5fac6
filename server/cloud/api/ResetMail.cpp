/*
 * Composes one complete message, headers and body, and delivers it by exactly one of two routes,
 * chosen by whether an SMTP server is set. The SMTP route resolves the host, connects and then
 * talks through SmtpDialogue, where each command waits for its reply before the next is sent. A
 * failure on either route is returned as an error; a failed SMTP attempt does not fall back to the
 * outbox.
 */
#include "server/cloud/api/ResetMail.h"

#include <fcntl.h>
#include <netdb.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "server/cloud/api/Crypto.h"
#include "server/cloud/api/HttpDate.h"

namespace cloud {

namespace {

// The empty line after Content-Type ends the headers. Lines must end in CRLF, since SendOverSmtp
// splits the text on it.
std::string Message(const ServerSettings& settings, const std::string& to, const std::string& link) {
  return "From: " + settings.mailFrom + "\r\nTo: " + to + "\r\nDate: " + FormatHttpDate(std::chrono::system_clock::now()) +
         "\r\nSubject: Reset your Quorrel password\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n"
         "Someone asked to reset the password of your Quorrel account.\r\n"
         "Open this link within an hour to choose a new one:\r\n\r\n" +
         link + "\r\n\r\nIf it was not you, ignore this mail; your password stays as it is.\r\n";
}

engine::Status WriteToOutbox(const ServerSettings& settings, const std::string& message) {
  if (settings.outboxDir.empty()) return engine::Error{"no outbox folder and no SMTP server are set"};
  std::error_code ignored;
  // The error can be ignored: if the folder is still missing, the open below fails and reports it.
  std::filesystem::create_directories(settings.outboxDir, ignored);
  const auto file = settings.outboxDir / (std::to_string(settings.nowMs()) + "-" + RandomLowerAlnum(8) + ".eml");
  // O_EXCL makes the open fail rather than overwrite an existing mail, and 0600 applies from the
  // moment the file exists.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return engine::Error{"cannot write to the outbox " + settings.outboxDir.string()};
  const bool written = ::write(fd, message.data(), message.size()) == static_cast<ssize_t>(message.size());
  // Success is reported only once the data has been flushed, so the caller is not told of a mail
  // still held in memory alone.
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  if (!written || !synced) return engine::Error{"cannot write to the outbox " + settings.outboxDir.string()};
  return {};
}

// A plain SMTP dialogue with a relay on a trusted network (the operator's own mail server).
class SmtpDialogue {
 public:
  // Takes over the socket; the destructor closes it on every way out of SendOverSmtp.
  explicit SmtpDialogue(int fd) : fd_(fd) {}
  ~SmtpDialogue() { ::close(fd_); }

  // Reads byte by byte, so nothing of a following reply is consumed. Only the line with a space in
  // fourth place decides: after "250-A" it reads on, and "250 OK" is compared by its "2". A closed
  // connection or a timeout before four characters counts as failure.
  bool Expect(char firstDigit) {
    // A reply may span several lines "250-..." and ends with "250 ...".
    for (;;) {
      std::string line;
      char c = 0;
      while (line.size() < 1024 && ::recv(fd_, &c, 1, 0) == 1 && c != '\n') line += c;
      if (line.size() < 4) return false;
      if (line[3] == ' ') return line[0] == firstDigit;
    }
  }
  bool Say(const std::string& line, char expected) {
    const std::string text = line + "\r\n";
    return ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size()) &&
           Expect(expected);
  }

 private:
  int fd_;
};

engine::Status SendOverSmtp(const ServerSettings& settings, const std::string& to, const std::string& message) {
  // The last colon separates the port, so "::1:25" gives host "::1" and port "25".
  const auto colon = settings.smtpServer.rfind(':');
  if (colon == std::string::npos) return engine::Error{"the SMTP server must be HOST:PORT"};
  const std::string host = settings.smtpServer.substr(0, colon);
  const std::string port = settings.smtpServer.substr(colon + 1);
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0) return engine::Error{"SMTP host not found"};
  int fd = -1;
  // Tries the resolved addresses in turn until one connects. A failed socket is closed and fd set
  // back to -1, which keeps the loop going.
  for (addrinfo* at = found; at && fd < 0; at = at->ai_next) {
    fd = ::socket(at->ai_family, at->ai_socktype | SOCK_CLOEXEC, at->ai_protocol);
    if (fd >= 0 && ::connect(fd, at->ai_addr, at->ai_addrlen) != 0) {
      ::close(fd);
      fd = -1;
    }
  }
  freeaddrinfo(found);
  if (fd < 0) return engine::Error{"cannot reach the SMTP server"};
  // Bounds each recv to ten seconds, not the dialogue as a whole, so a silent server cannot hold
  // the thread forever.
  timeval timeout{.tv_sec = 10, .tv_usec = 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  SmtpDialogue smtp(fd);
  // Lines of the body that start with "." are doubled, as SMTP asks.
  std::string body;
  std::size_t start = 0;
  while (start < message.size()) {
    std::size_t end = message.find("\r\n", start);
    if (end == std::string::npos) end = message.size();
    const std::string line = message.substr(start, end - start);
    // Each line gets its CRLF back, a last one without it included, so body always ends at a line
    // start. The "." added for the final Say then stands alone on its line, which is how SMTP
    // marks the end of the mail.
    body += (line.starts_with(".") ? "." : "") + line + "\r\n";
    start = end + 2;
  }
  // The server speaks first, so its greeting is awaited before HELO. The chain stops at the first
  // unexpected reply; DATA alone expects a "3", the go-ahead for the text.
  const bool sent = smtp.Expect('2') && smtp.Say("HELO quorrel-cloud", '2') &&
                    smtp.Say("MAIL FROM:<" + settings.mailFrom + ">", '2') && smtp.Say("RCPT TO:<" + to + ">", '2') &&
                    smtp.Say("DATA", '3') && smtp.Say(body + ".", '2') && smtp.Say("QUIT", '2');
  if (!sent) return engine::Error{"the SMTP server refused the mail"};
  return {};
}

}  // namespace

engine::Status SendResetMail(const ServerSettings& settings, const std::string& to, const std::string& link) {
  const std::string message = Message(settings, to, link);
  if (!settings.smtpServer.empty()) return SendOverSmtp(settings, to, message);
  return WriteToOutbox(settings, message);
}

}  // namespace cloud
