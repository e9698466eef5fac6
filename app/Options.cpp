#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <set>

namespace quorrel {

namespace {

constexpr int kLargestSide = 16384;
constexpr double kLongestRun = 1e7;  // game seconds

template <class Number>
std::optional<Number> ParseNumber(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

engine::Status ReadSide(std::string_view name, std::string_view text, int& side) {
  const auto value = ParseNumber<int>(text);
  if (!value || *value < 1 || *value > kLargestSide) {
    return engine::Error{std::string(name) + " needs a whole number of pixels from 1 to " + std::to_string(kLargestSide)};
  }
  side = *value;
  return {};
}

}  // namespace

std::string UsageText() {
  return "usage: quorrel [options]\n"
         "  --help               show this text\n"
         "  --headless           run without a window, on a virtual clock\n"
         "  --screenshot FILE    save a PNG picture of the screen after the frames or seconds given, then exit\n"
         "  --frames N           stop after N frames\n"
         "  --seconds S          stop after S seconds of game time\n"
         "  --width W --height H size of the window or picture in pixels (default 1280 x 720)\n";
}

engine::Result<AppOptions> ParseOptions(std::span<const std::string_view> args) {
  AppOptions options;
  using Reader = std::function<engine::Status(std::string_view)>;
  const std::map<std::string_view, Reader> valued{
      {"--screenshot",
       [&](std::string_view v) -> engine::Status {
         if (v.empty()) return engine::Error{"--screenshot needs a file name"};
         options.screenshot = std::filesystem::path(v);
         return {};
       }},
      {"--frames",
       [&](std::string_view v) -> engine::Status {
         const auto frames = ParseNumber<std::uint64_t>(v);
         if (!frames || *frames == 0) return engine::Error{"--frames needs a whole number of frames from 1 up"};
         options.frames = *frames;
         return {};
       }},
      {"--seconds",
       [&](std::string_view v) -> engine::Status {
         const auto seconds = ParseNumber<double>(v);
         if (!seconds || !std::isfinite(*seconds) || *seconds <= 0 || *seconds > kLongestRun) {
           return engine::Error{"--seconds needs a number of seconds above 0"};
         }
         options.seconds = *seconds;
         return {};
       }},
      {"--width", [&](std::string_view v) { return ReadSide("--width", v, options.width); }},
      {"--height", [&](std::string_view v) { return ReadSide("--height", v, options.height); }},
  };
  const std::map<std::string_view, bool*> flags{{"--help", &options.help}, {"--headless", &options.headless}};

  std::set<std::string_view> seen;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view name = args[i];
    std::optional<std::string_view> value;
    if (const auto equals = name.find('='); name.starts_with("--") && equals != std::string_view::npos) {
      value = name.substr(equals + 1);
      name = name.substr(0, equals);
    }
    if (!seen.insert(name).second && (flags.contains(name) || valued.contains(name))) {
      return engine::Error{std::string(name) + " is given more than once"};
    }
    if (const auto flag = flags.find(name); flag != flags.end()) {
      if (value) return engine::Error{std::string(name) + " takes no value"};
      *flag->second = true;
      continue;
    }
    const auto reader = valued.find(name);
    if (reader == valued.end()) return engine::Error{"unknown option \"" + std::string(args[i]) + "\""};
    if (!value) {
      if (i + 1 >= args.size() || args[i + 1].starts_with("--")) {
        return engine::Error{std::string(name) + " needs a value"};
      }
      value = args[++i];
    }
    if (const engine::Status read = reader->second(*value); !read) return read.error();
  }
  if (options.frames && options.seconds) return engine::Error{"give either --frames or --seconds, not both"};
  if (options.screenshot && !options.HasLimit()) options.frames = 1;
  return options;
}

}  // namespace quorrel
