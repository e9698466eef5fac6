/*
 * Tests the local network code from its pure parts up to real sockets. Text encoding, announcement
 * bytes and broadcast arithmetic are checked on fixed values; the LanHostTest cases then open two
 * hosts on loopback and drive both from the test's thread. WaitFor is their common tool: it polls
 * until an expected event shows up and sets aside the ones it passes on the way.
 */
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/lan/Announcement.h"
#include "platform/lan/BroadcastAddresses.h"
#include "platform/lan/LanHost.h"
#include "platform/lan/Utf16Text.h"

namespace platform::lan {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Besides the empty text, the samples have characters of one, two, three and four bytes in UTF-8;
// only the last kind needs two UTF-16 units.
TEST(Utf16Text, RoundTripsTextsOfEveryWidth) {
  for (const std::string text : {"", "HELO", "Zoë", "€5", "\xF0\x9F\x82\xA1 ace"}) {
    const Bytes bytes = EncodeUtf16Le(text);
    auto back = DecodeUtf16Le(bytes);
    ASSERT_TRUE(back) << text;
    EXPECT_EQ(back.value(), text);
  }
  // Two bytes per unit, low byte first, no mark and no terminator; a pair for the card symbol.
  EXPECT_EQ(EncodeUtf16Le("HELO").size(), 8u);
  EXPECT_EQ(EncodeUtf16Le("A"), (Bytes{0x41, 0x00}));
  // The symbol is U+1F0A1. Less 0x10000 that leaves 0xF0A1: the upper ten bits, 0x3C, give the
  // unit D83C and the lower ten, 0xA1, give DCA1, each written low byte first.
  EXPECT_EQ(EncodeUtf16Le("\xF0\x9F\x82\xA1"), (Bytes{0x3C, 0xD8, 0xA1, 0xDC}));
}

TEST(Utf16Text, RefusesWhatIsNoUtf16) {
  const std::vector<Bytes> broken{
      {0x41},                    // an odd byte count
      {0x41, 0x00, 0x42},        // likewise, after a whole unit
      {0x3C, 0xD8},              // a high surrogate at the end
      {0x3C, 0xD8, 0x41, 0x00},  // a high surrogate before a plain unit
      {0xA1, 0xDC, 0x41, 0x00},  // a low surrogate alone
  };
  for (const Bytes& bytes : broken) EXPECT_FALSE(DecodeUtf16Le(bytes)) << bytes.size() << " bytes";
}

TEST(Utf16Text, SendsBrokenUtf8AsReplacementCharacters) {
  // FF occurs nowhere in valid UTF-8, and EF BF BD is the replacement character U+FFFD. The
  // literals are split because a 'b' right after the escape would be read as another hex digit.
  EXPECT_EQ(DecodeUtf16Le(EncodeUtf16Le("a\xFF" "b")).value(), "a\xEF\xBF\xBD" "b");
}

TEST(Announcement, CarriesItsPayloadOnlyToTheSameCredentials) {
  const Credentials game{3049225, 1, 1};
  const Bytes payload{1, 2, 3, 4};
  const auto datagram = EncodeAnnouncement(game, payload);
  ASSERT_TRUE(datagram);
  EXPECT_TRUE(IsAnnouncement(datagram.value()));
  const auto read = ReadAnnouncement(game, datagram.value());
  ASSERT_TRUE(read);
  EXPECT_EQ(Bytes(read.value().begin(), read.value().end()), payload);
  // Each differs from the sender's credentials in one number only, so every field is shown to
  // count.
  for (const Credentials other : {Credentials{1, 1, 1}, Credentials{3049225, 2, 1}, Credentials{3049225, 1, 0}}) {
    EXPECT_FALSE(ReadAnnouncement(other, datagram.value()));
  }
  EXPECT_FALSE(ReadAnnouncement(game, Bytes{'Q', 'L', 'A', 'N', 9}));  // cut short
  // The payload limit is 1400 - 16 = 1384 bytes; this one has 1385.
  EXPECT_FALSE(EncodeAnnouncement(game, Bytes(AnnouncementLimits::kMaxPayloadBytes + 1)));
  Bytes oversized = datagram.value();
  // Growing a valid datagram keeps its tag and credentials right, so only the size can be the
  // reason for refusal.
  oversized.resize(AnnouncementLimits::kMaxDatagramBytes + 1);
  EXPECT_FALSE(ReadAnnouncement(game, oversized));
}

TEST(BroadcastAddresses, ComesFromAddressAndNetmask) {
  EXPECT_EQ(Ipv4Text(BroadcastAddressOf(0xC0A80114, 0xFFFFFF00)), "192.168.1.255");  // 192.168.1.20/24
  EXPECT_EQ(Ipv4Text(BroadcastAddressOf(0x0A000005, 0xFF000000)), "10.255.255.255");
  // A /30 leaves two host bits: FE with the low two bits set is FF.
  EXPECT_EQ(Ipv4Text(BroadcastAddressOf(0x0A0000FE, 0xFFFFFFFC)), "10.0.0.255");  // a /30
  // Passes without a check on a machine that has no broadcast interface.
  for (const std::string& target : InterfaceBroadcastAddresses()) EXPECT_NE(target, "255.255.255.255");
}

// Two transports on loopback, each on a port of its own.
class LanHostTest : public ::testing::Test {
 protected:
  // Port 0 lets the system choose, so tests running side by side do not compete for a fixed port.
  void SetUp() override {
    auto opened = LanHost::Open({.port = 0});
    ASSERT_TRUE(opened) << opened.error().message;
    a = std::move(opened.value());
    opened = LanHost::Open({.port = 0});
    ASSERT_TRUE(opened) << opened.error().message;
    b = std::move(opened.value());
  }

  // Polls both until one event of that kind arrives on `on`; the others are kept for later.
  bool WaitFor(const std::unique_ptr<LanHost>& on, LanEvent::Kind kind, LanEvent& found, double seconds = 3) {
    // Events set aside by an earlier wait are searched first, oldest first; polling alone would
    // never bring them back.
    for (auto kept = seen.begin(); kept != seen.end(); ++kept) {
      if (kept->first == on.get() && kept->second.kind == kind) {
        found = std::move(kept->second);
        seen.erase(kept);
        return true;
      }
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      // Both ends need polling even when only one is awaited, since a handshake or an
      // acknowledgement advances only when its host is serviced.
      for (LanHost* host : {a.get(), b.get()}) {
        // Some tests close one of the hosts.
        if (!host) continue;
        for (LanEvent& event : host->Poll()) {
          if (host == on.get() && event.kind == kind) {
            found = std::move(event);
            return true;
          }
          seen.emplace_back(host, std::move(event));
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  std::unique_ptr<LanHost> a;
  std::unique_ptr<LanHost> b;
  // The pointer only tells which host an event came from; it is compared, never followed.
  std::vector<std::pair<LanHost*, LanEvent>> seen;
};

TEST_F(LanHostTest, ConnectsAndCarriesMessagesBothWays) {
  auto connection = a->Connect("127.0.0.1", b->Port());
  ASSERT_TRUE(connection);
  LanEvent event;
  ASSERT_TRUE(WaitFor(b, LanEvent::Kind::Connected, event));
  // Each host numbers its connections by itself, so b's number for this link is kept apart from
  // a's.
  const ConnectionId atB = event.connection;
  // Needed before a sends: Send refuses until a's own side is connected, which b's event does not
  // prove.
  ASSERT_TRUE(WaitFor(a, LanEvent::Kind::Connected, event));
  EXPECT_EQ(event.connection, connection.value());

  const Bytes message = EncodeUtf16Le("{\"T\":\"G\"}");
  ASSERT_TRUE(a->Send(connection.value(), message));
  ASSERT_TRUE(WaitFor(b, LanEvent::Kind::Data, event));
  EXPECT_EQ(event.bytes, message);
  EXPECT_EQ(event.connection, atB);
  ASSERT_TRUE(b->Send(atB, Bytes{7, 0}));
  ASSERT_TRUE(WaitFor(a, LanEvent::Kind::Data, event));
  EXPECT_EQ(event.bytes, (Bytes{7, 0}));

  // Closing one end tells the other at once.
  a.reset();
  ASSERT_TRUE(WaitFor(b, LanEvent::Kind::Disconnected, event));
  EXPECT_EQ(event.connection, atB);
  // The disconnect removed the number, so it is now unknown to b.
  EXPECT_FALSE(b->Send(atB, Bytes{1, 0}));
}

TEST_F(LanHostTest, HearsAnnouncementsOnlyWhenListening) {
  const Credentials game{3049225, 1, 1};
  const auto datagram = EncodeAnnouncement(game, EncodeUtf16Le("{}")).value();
  ASSERT_TRUE(a->SendDatagram("127.0.0.1", b->Port(), datagram));
  LanEvent event;
  // Proving that nothing arrives means sitting out the whole wait, hence the short 0.2 seconds.
  EXPECT_FALSE(WaitFor(b, LanEvent::Kind::Announcement, event, 0.2));  // a host does not listen
  b->Listen(game);
  // Sent again because a host that is not listening discards announcements instead of keeping them
  // for later.
  ASSERT_TRUE(a->SendDatagram("127.0.0.1", b->Port(), datagram));
  ASSERT_TRUE(WaitFor(b, LanEvent::Kind::Announcement, event));
  EXPECT_EQ(event.bytes, EncodeUtf16Le("{}"));
  EXPECT_EQ(event.address, "127.0.0.1:" + std::to_string(a->Port()));
  // Another game's announcement is reported as ignored, with the reason.
  ASSERT_TRUE(a->SendDatagram("127.0.0.1", b->Port(), EncodeAnnouncement({3049225, 2, 1}, Bytes{}).value()));
  // The key matches and only the version differs, so the reason must speak of the version.
  ASSERT_TRUE(WaitFor(b, LanEvent::Kind::Ignored, event));
  EXPECT_NE(event.problem.find("version"), std::string::npos);
}

TEST_F(LanHostTest, TurnsAwayForeignAndOversizedDatagramsAndGoesOn) {
  auto connection = a->Connect("127.0.0.1", b->Port());
  ASSERT_TRUE(connection);
  LanEvent event;
  ASSERT_TRUE(WaitFor(a, LanEvent::Kind::Connected, event));
  // 'h' and 'e' read as the header 0x6865, which has the compression flag set, so this is neither
  // an announcement nor transport traffic.
  ASSERT_TRUE(a->SendDatagram("127.0.0.1", b->Port(), Bytes{'h', 'e', 'l', 'l', 'o', '!', '!', '!'}));
  ASSERT_TRUE(WaitFor(b, LanEvent::Kind::Ignored, event));
  EXPECT_NE(event.problem.find("not for this game"), std::string::npos);
  // Larger than the 4096 bytes ENet takes in one datagram, so the service call itself fails and
  // the reason differs from the one above.
  ASSERT_TRUE(a->SendDatagram("127.0.0.1", b->Port(), Bytes(5000, 0)));
  ASSERT_TRUE(WaitFor(b, LanEvent::Kind::Ignored, event));
  EXPECT_NE(event.problem.find("size limit"), std::string::npos);
  // The connection still carries messages.
  ASSERT_TRUE(a->Send(connection.value(), Bytes{1, 0}));
  ASSERT_TRUE(WaitFor(b, LanEvent::Kind::Data, event));
}

TEST_F(LanHostTest, AJoinNobodyAnswersFailsWithinSeconds) {
  // Remembers a port that was just in use and then closes its host, so that nobody answers there.
  const std::uint16_t nobody = b->Port();
  b.reset();
  b = std::move(LanHost::Open({.port = 0}).value());  // polled, but not where a connects
  auto connection = a->Connect("127.0.0.1", nobody);
  ASSERT_TRUE(connection);
  LanEvent event;
  // The join deadline is 3 seconds by default, the same as WaitFor's own limit, so this wait needs
  // more room.
  ASSERT_TRUE(WaitFor(a, LanEvent::Kind::Disconnected, event, 10));
  EXPECT_EQ(event.connection, connection.value());
  // A malformed address is refused at once, without a connection or an event.
  EXPECT_FALSE(a->Connect("not an address", 1));
}

}  // namespace
}  // namespace platform::lan
