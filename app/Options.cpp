/*
 * Turns the program's arguments into one AppOptions, or into an error with a message for the first
 * thing found wrong. Two tables drive the reading: one maps an option with a value to a reader
 * that checks and stores it, the other maps a plain flag to the bool it sets. The loop over the
 * arguments handles each option by itself, and the checks after the loop deal with combinations,
 * so the order in which options are given does not matter to them. A new option needs an entry in
 * one table, a line in the usage text and, if it depends on others, a check after the loop.
 */
#include "app/Options.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <tuple>

#include "app/simulate/OnlineSimulation.h"
#include "multiplayer/MessageChecks.h"
#include "platform/chat/ServerChatClient.h"

namespace quorrel {

namespace {

// Bounds the width and the height separately: 16384 passes, 16385 is refused.
constexpr int kLargestSide = 16384;
// About 115 days; --seconds refuses more.
constexpr double kLongestRun = 1e7;  // seconds

// Reads the whole text as one number or gives nothing. std::from_chars skips no leading space and
// takes no plus sign, and its result does not depend on the locale. For a double it also accepts
// "inf" and "nan", so callers that read seconds must test for those themselves.
template <class Number>
std::optional<Number> ParseNumber(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The error covers text that starts with no number and values that do not fit the type. The end
  // pointer covers leftovers: "10x" parses as 10 but stops at the x, and "1e3" read as an integer
  // stops at the e.
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Writes side only after the value has passed, so a refused text leaves the caller's number
// untouched. The name goes into the message because --width and --height share this reader.
engine::Status ReadSide(std::string_view name, std::string_view text, int& side) {
  const auto value = ParseNumber<int>(text);
  if (!value || *value < 1 || *value > kLargestSide) {
    return engine::Error{std::string(name) + " needs a whole number of pixels from 1 to " + std::to_string(kLargestSide)};
  }
  side = *value;
  return {};
}

// Both bounds are inclusive, and count is written only on success.
engine::Status ReadCount(std::string_view name, std::string_view text, int lowest, int highest, int& count) {
  const auto value = ParseNumber<int>(text);
  if (!value || *value < lowest || *value > highest) {
    return engine::Error{std::string(name) + " needs a whole number from " + std::to_string(lowest) + " to " +
                         std::to_string(highest)};
  }
  count = *value;
  return {};
}

// Checks the spelling alone: 1 to 64 letters, digits or underscores. Whether such a scene exists
// is not asked here.
bool IsSceneName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (const char c : name) {
    // std::isalnum is undefined for negative values, which a plain char can hold for bytes above
    // 127, hence the cast.
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  }
  return true;
}

bool IsIpv4Address(std::string_view text) {
  int parts = 0;
  std::size_t start = 0;
  // The comparison includes the end of the text so that a trailing dot yields one more, empty
  // part, which fails to parse: "1.2.3." is refused there and not counted as three parts. Empty
  // text fails the same way.
  while (start <= text.size()) {
    const std::size_t dot = std::min(text.find('.', start), text.size());
    const auto part = ParseNumber<int>(text.substr(start, dot - start));
    // The length limit refuses zero-padded parts such as "0001", whose value alone would pass, and
    // the sign check refuses "-1".
    if (dot - start > 3 || !part || *part < 0 || *part > 255) return false;
    ++parts;
    start = dot + 1;
  }
  // Too few or too many parts get this far, since each part was fine by itself: "10.0.0" counts 3.
  return parts == 4;
}

}  // namespace

// The defaults and limits in this text are written by hand. When a default in AppOptions or a
// bound in a reader changes, the matching line here has to change with it.
std::string UsageText() {
  return "usage: quorrel [options]\n"
         "  --help               show this text\n"
         "  --headless           run without a window, on a virtual clock\n"
         "  --screenshot FILE    save a PNG picture of the screen after the frames or seconds given, then exit\n"
         "  --frames N           stop after N frames\n"
         "  --seconds S          stop after S seconds, also while the game is paused\n"
         "  --width W --height H size of the window or picture in pixels (default 1280 x 720)\n"
         "  --assets DIR         the game's asset directory (also QUORREL_ASSETS=DIR); by default the one\n"
         "                       beside the program, then the one under its install prefix\n"
         "  --renderer KIND      draw the window with auto (hardware on a graphics card, software where the\n"
         "                       GL driver is a software rasteriser), hardware or software (default auto)\n"
         "  --scene NAME         start in that scene (\"menu\", \"game4\") instead of the start scene\n"
         "  --autoplay N         with --headless: play N matches against the computer and print every move\n"
         "  --seed S             the shared generator's first seed for --autoplay (default 0)\n"
         "  --wild, --team       the wild-deuce rule and team play for --autoplay\n"
         "  --max-turns T        end an --autoplay match without a winner after turn T (default 1000)\n"
         "  --simulate-online    with --headless: four devices play online matches in this process; prints\n"
         "                       the master's moves and whether every device agreed (--seed, --wild, --team,\n"
         "                       --max-turns as above)\n"
         "  --matches N          the number of --simulate-online matches (default 1)\n"
         "  --humans LIST        the human seats of --simulate-online, server indices with 0 (default 0,1,2,3)\n"
         "  --delay MIN-MAX      seconds each way on each device's link (default none)\n"
         "  --loss P             chance that a message on a link is lost, 0 to 0.5 (default 0)\n"
         "  --bot                with --headless and --server: play online, found by matchmaking, by the\n"
         "                       computer rule; prints every move with seats as server indices and\n"
         "                       \"M STATE X\" after each match (--matches, --wild, --team, --seed, --max-turns)\n"
         "  --server HOST:PORT   the chat server of --bot, or of --simulate-online instead of in process;\n"
         "                       for --simulate-online several addresses, separated by commas, are the\n"
         "                       nodes of one cluster\n"
         "  --chat-key FILE      the token key of that server, to sign its logins (scripts/chat-server.sh\n"
         "                       keeps it in DIR/token.key)\n"
         "  --cloud HOST:PORT    instead of --chat-key for --bot: sign in to that quorrel-cloud and play as\n"
         "                       its account, with the chat logins it hands out\n"
         "  --user ID            the player id of --bot (default: the device's identifier)\n"
         "  --open-link URL      act on a friend's invite link once the game runs\n"
         "  --replay FILE        with --headless: rebuild a recorded match, print it as --autoplay does and\n"
         "                       fail when it does not come out as recorded\n"
         "  --replays DIR        keep the replays of the --autoplay matches under DIR/Replays\n"

         "  --lan-host           with --headless: host a room on the local network, start once three others\n"
         "                       joined, play --matches N matches and print every move and each match's state\n"
         "                       hash (--seed, --wild, --team, --max-turns as above)\n"
         "  --lan-join           with --headless: join the first host heard and play as --lan-host does\n"
         "  --host-address IP    with --lan-join: join the host at this IPv4 address instead\n"
         "  --wait S             seconds a host waits for its players, or a joiner for its match (default 60)\n";
}

// Works in three steps: build the tables, read the arguments from left to right, then check the
// combinations. Text values are copied into strings and paths, so the result does not depend on
// the arguments staying alive. --help skips none of the checks: "--help --autoplay 1" is still
// refused for lack of --headless.
engine::Result<AppOptions> ParseOptions(std::span<const std::string_view> args) {
  AppOptions options;
  using Reader = std::function<engine::Status(std::string_view)>;
  // The readers capture the local options by reference, so they must not outlive this call. The
  // keys are views of string literals, which last as long as the program.
  const std::map<std::string_view, Reader> valued{
      {"--replays",
       [&](std::string_view v) -> engine::Status {
         // An empty value can arrive through the "=" spelling, as in "--replays=", so the readers
         // that need text test for it.
         if (v.empty()) return engine::Error{"--replays needs a directory"};
         options.replays = std::filesystem::path(v);
         return {};
       }},
      {"--replay",
       [&](std::string_view v) -> engine::Status {
         if (v.empty()) return engine::Error{"--replay needs a file name"};
         options.replay = std::filesystem::path(v);
         return {};
       }},
      {"--screenshot",
       [&](std::string_view v) -> engine::Status {
         if (v.empty()) return engine::Error{"--screenshot needs a file name"};
         options.screenshot = std::filesystem::path(v);
         return {};
       }},
      {"--frames",
       [&](std::string_view v) -> engine::Status {
         // Reading as unsigned already refuses "-3"; zero parses and needs its own test.
         const auto frames = ParseNumber<std::uint64_t>(v);
         if (!frames || *frames == 0) return engine::Error{"--frames needs a whole number of frames from 1 up"};
         options.frames = *frames;
         return {};
       }},
      {"--seconds",
       [&](std::string_view v) -> engine::Status {
         const auto seconds = ParseNumber<double>(v);
         // The finite test is what stops "nan": every comparison with it is false, so neither
         // bound would catch it.
         if (!seconds || !std::isfinite(*seconds) || *seconds <= 0 || *seconds > kLongestRun) {
           return engine::Error{"--seconds needs a number of seconds above 0"};
         }
         options.seconds = *seconds;
         return {};
       }},
      {"--renderer",
       [&](std::string_view v) -> engine::Status {
         auto kind = engine::ParseRendererKind(v);
         if (!kind) return engine::Error{"--renderer needs auto, hardware or software"};
         options.renderer = kind.value();
         return {};
       }},
      {"--scene",
       [&](std::string_view v) -> engine::Status {
         if (!IsSceneName(v)) return engine::Error{"--scene needs a scene name of letters, digits and _"};
         options.scene = std::string(v);
         return {};
       }},
      {"--autoplay",
       [&](std::string_view v) -> engine::Status {
         int matches = 0;
         // Reads into a local number because the option is an optional, which must stay empty
         // unless a count was accepted.
         if (auto read = ReadCount("--autoplay", v, 1, 1000000, matches); !read) return read;
         options.autoplay = matches;
         return {};
       }},
      {"--seed",
       [&](std::string_view v) -> engine::Status {
         const auto seed = ParseNumber<std::int32_t>(v);
         if (!seed) return engine::Error{"--seed needs a whole number that fits in 32 bits"};
         options.seed = *seed;
         // Tells an explicit "--seed 0" from the default seed, which is also 0.
         options.seedGiven = true;
         return {};
       }},
      {"--max-turns", [&](std::string_view v) { return ReadCount("--max-turns", v, 1, 100000000, options.maxTurns); }},
      {"--matches", [&](std::string_view v) { return ReadCount("--matches", v, 1, 1000000, options.matches); }},
      {"--humans",
       [&](std::string_view v) -> engine::Status {
         auto humans = ParseHumanSeats(v);
         if (!humans) return engine::Error{"--humans: " + humans.error().message};
         options.humans = std::move(humans.value());
         return {};
       }},
      {"--delay",
       [&](std::string_view v) -> engine::Status {
         auto delay = ParseDelayRange(v);
         if (!delay) return engine::Error{"--delay: " + delay.error().message};
         std::tie(options.delayMin, options.delayMax) = delay.value();
         return {};
       }},
      {"--loss",
       [&](std::string_view v) -> engine::Status {
         auto loss = ParseLossRate(v);
         if (!loss) return engine::Error{"--loss: " + loss.error().message};
         options.loss = loss.value();
         return {};
       }},
      {"--host-address",
       [&](std::string_view v) -> engine::Status {
         if (!IsIpv4Address(v)) return engine::Error{"--host-address needs an IPv4 address such as 10.0.0.1"};
         options.hostAddress = std::string(v);
         return {};
       }},
      {"--wait",
       [&](std::string_view v) -> engine::Status {
         const auto seconds = ParseNumber<double>(v);
         if (!seconds || !std::isfinite(*seconds) || *seconds <= 0 || *seconds > 86400) {
           return engine::Error{"--wait needs a number of seconds above 0, at most a day"};
         }
         options.waitSeconds = *seconds;
         return {};
       }},
      {"--server",
       [&](std::string_view v) -> engine::Status {
         // Several addresses are the nodes of one clustered server.
         for (std::size_t start = 0; start <= v.size();) {
           // Without a further comma the search result is cut to the end of the text. "a:1,b:2"
           // gives "a:1" with start moving to 4, then "b:2" with start moving to 8, past the
           // length of 7, which ends the loop. A trailing comma hands the parser an empty address.
           const std::size_t comma = std::min(v.find(',', start), v.size());
           if (auto address = platform::chat::ParseServerAddress(v.substr(start, comma - start)); !address) {
             return engine::Error{"--server: " + address.error().message};
           }
           start = comma + 1;
         }
         // The loop only checks the addresses; the list is kept as one text, and the --bot check
         // further down looks for a comma in it.
         options.server = std::string(v);
         return {};
       }},
      {"--chat-key",
       [&](std::string_view v) -> engine::Status {
         if (v.empty()) return engine::Error{"--chat-key needs the path of the chat server's token key"};
         options.chatKey = std::filesystem::path(v);
         return {};
       }},
      {"--cloud",
       [&](std::string_view v) -> engine::Status {
         if (v.empty()) return engine::Error{"--cloud needs the address of a quorrel-cloud"};
         options.cloud = std::string(v);
         return {};
       }},
      {"--user",
       [&](std::string_view v) -> engine::Status {
         // Empty has to be refused because an empty user in the options means that none was given.
         if (v.empty() || v.size() > 64 || !CheckUserId(v)) return engine::Error{"--user needs a usable player id"};
         options.user = std::string(v);
         return {};
       }},
      {"--open-link",
       [&](std::string_view v) -> engine::Status {
         // Empty is what a desktop's link handler passes when the game is started without a link.
         if (v.size() > 2048) return engine::Error{"--open-link needs a link of at most 2048 characters"};
         options.openLink = std::string(v);
         return {};
       }},
      {"--width",
       [&](std::string_view v) {
         // Set before the number is read, which does no harm: if reading fails, the error is
         // returned instead of the options.
         options.sizeGiven = true;
         return ReadSide("--width", v, options.width);
       }},
      {"--height",
       [&](std::string_view v) {
         options.sizeGiven = true;
         return ReadSide("--height", v, options.height);
       }},
      {"--assets",
       [&](std::string_view v) -> engine::Status {
         if (v.empty()) return engine::Error{"--assets needs a directory"};
         options.assets = std::filesystem::path(v);
         return {};
       }},
  };
  // Points straight at the bools inside the local options, so this table too is good only during
  // this call.
  const std::map<std::string_view, bool*> flags{{"--help", &options.help},
                                                {"--headless", &options.headless},
                                                {"--wild", &options.wild},
                                                {"--team", &options.team},
                                                {"--simulate-online", &options.simulateOnline},
                                                {"--lan-host", &options.lanHost},
                                                {"--lan-join", &options.lanJoin},
                                                {"--bot", &options.bot}};

  std::set<std::string_view> seen;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view name = args[i];
    std::optional<std::string_view> value;
    // Splits at the first "=", so the value may contain more of them: "--assets=a=b" gives the
    // value "a=b". Arguments that do not start with "--" are left whole.
    if (const auto equals = name.find('='); name.starts_with("--") && equals != std::string_view::npos) {
      value = name.substr(equals + 1);
      name = name.substr(0, equals);
    }
    // Runs after the split, so both spellings count as the same option: "--frames 3 --frames=4" is
    // refused.
    if (!seen.insert(name).second && (flags.contains(name) || valued.contains(name))) {
      return engine::Error{std::string(name) + " is given more than once"};
    }
    if (const auto flag = flags.find(name); flag != flags.end()) {
      // An empty value counts as well, so "--headless=" is refused like "--headless=yes".
      if (value) return engine::Error{std::string(name) + " takes no value"};
      *flag->second = true;
      continue;
    }
    const auto reader = valued.find(name);
    if (reader == valued.end()) return engine::Error{"unknown option \"" + std::string(args[i]) + "\""};
    if (!value) {
      // A following argument that starts with "--" is taken as the next option, so "--screenshot
      // --frames 3" reports a missing value and does not write to a file named "--frames". A
      // single dash is allowed, which lets "--seed -4" through. A value that really starts with
      // "--" has to use the "=" spelling.
      if (i + 1 >= args.size() || args[i + 1].starts_with("--")) {
        return engine::Error{std::string(name) + " needs a value"};
      }
      // Moves the index past the value so that the loop does not read it as an option.
      value = args[++i];
    }
    if (const engine::Status read = reader->second(*value); !read) return read.error();
  }
  // From here on all options are known. The first check that fails decides the message, so the
  // order matters when several would fail.
  if (options.frames && options.seconds) return engine::Error{"give either --frames or --seconds, not both"};
  if (options.autoplay && !options.headless) return engine::Error{"--autoplay runs only with --headless"};
  if (options.simulateOnline && !options.headless) return engine::Error{"--simulate-online runs only with --headless"};
  if (options.simulateOnline && options.autoplay) return engine::Error{"give either --autoplay or --simulate-online"};
  if ((options.lanHost || options.lanJoin) &&
      ((options.lanHost && options.lanJoin) || options.autoplay || options.simulateOnline || options.bot || options.replay)) {
    return engine::Error{"--lan-host and --lan-join go with no other kind of run"};
  }
  if ((options.lanHost || options.lanJoin) && !options.headless) return engine::Error{"--lan-host and --lan-join run only with --headless"};
  // An accepted address has four parts, so empty text can stand for "not given".
  if (!options.hostAddress.empty() && !options.lanJoin) return engine::Error{"--host-address goes with --lan-join"};
  if (options.autoplay && (options.screenshot || options.scene)) {
    return engine::Error{"--autoplay takes no --screenshot or --scene"};
  }
  if (options.bot && !options.headless) return engine::Error{"--bot runs only with --headless"};
  if (options.replays && !options.autoplay) return engine::Error{"--replays goes with --autoplay"};
  if (options.replay && !options.headless) return engine::Error{"--replay runs only with --headless"};
  if (options.replay && (options.autoplay || options.simulateOnline || options.bot || options.screenshot)) {
    return engine::Error{"--replay takes no --autoplay, --simulate-online, --bot or --screenshot"};
  }
  // Has to stay above the comma check for --bot, which dereferences the server without testing it.
  if (options.bot && !options.server) return engine::Error{"--bot needs --server HOST:PORT"};
  if (options.bot && (options.autoplay || options.simulateOnline)) {
    return engine::Error{"give only one of --bot, --autoplay and --simulate-online"};
  }
  if (options.server && !options.bot && !options.simulateOnline) {
    return engine::Error{"--server goes with --bot or --simulate-online"};
  }
  if (!options.user.empty() && !options.bot) return engine::Error{"--user goes with --bot"};
  if (options.bot && options.server->find(',') != std::string::npos) return engine::Error{"--bot takes one --server address"};
  if (options.cloud && !options.bot) return engine::Error{"--cloud goes with --bot"};
  if (options.cloud && options.chatKey) return engine::Error{"give only one of --chat-key and --cloud"};
  // The check two lines up has already tied --cloud to --bot, so the message can speak of the bot.
  if (options.cloud && !options.user.empty()) return engine::Error{"--bot with --cloud plays as its account, not --user"};
  // Because --cloud is refused without --bot, a --simulate-online run with --server can pass here
  // only with --chat-key.
  if (options.server && !options.chatKey && !options.cloud) {
    return engine::Error{"--server needs --chat-key FILE or --cloud HOST:PORT for its logins"};
  }
  if (options.chatKey && !options.server) return engine::Error{"--chat-key goes with --server"};
  // Compares values and not presence: a delay or loss that is 0 is the same as none given and
  // passes.
  if (options.server && (options.delayMax > 0 || options.loss > 0)) {
    return engine::Error{"--delay and --loss need the in-process service, not --server"};
  }
  // Fills in a limit only where there is none: "--screenshot a.png --seconds 2.5" keeps its
  // seconds and leaves frames empty.
  if (options.screenshot && !options.HasLimit()) options.frames = 1;
  return options;
}

}  // namespace quorrel
