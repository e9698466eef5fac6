/*
 * Turns a replay record into compact JSON and back. Reading checks size, syntax and format version
 * first, then each field's type and range through the small helpers, and the first failure is
 * returned as an error with its reason. A record that is returned therefore has four seats, turns
 * that never go back and only known move codes. Whether the moves fit the match is found out when
 * they are played.
 */
#include "table/replay/ReplayRecord.h"

#include <algorithm>
#include <cstdint>

#include <nlohmann/json.hpp>

namespace quorrel {

namespace {

using nlohmann::json;

// Counted in bytes, so a name in UTF-8 with two-byte letters may have 32 of them.
constexpr std::size_t kLongestText = 64;
constexpr int kSeats = 4;

// The JSON library makes an object of a brace list whose entries are all pairs starting with a
// text; the result in WriteReplay is built the same way.
json SeatJson(const ReplaySeat& seat) { return {{"name", seat.name}, {"avatar", seat.avatar}}; }

// A missing key and a value of another type give the same error.
engine::Result<std::string> Text(const json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return engine::Error{std::string("\"") + key + "\" is not a text"};
  auto text = it->get<std::string>();
  if (text.size() > kLongestText) return engine::Error{std::string("\"") + key + "\" is too long"};
  return text;
}

// The range is tested in 64 bits before narrowing. Cast to int first, 4294967297 would become 1
// and pass as a seat. A value written as 3.0 is refused, because the parser stores it as a
// floating-point number.
template <class Number>
engine::Result<Number> WholeNumber(const json& object, const char* key, Number low, Number high) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_number_integer()) {
    return engine::Error{std::string("\"") + key + "\" is not a whole number"};
  }
  const auto value = it->get<std::int64_t>();
  if (value < low || value > high) return engine::Error{std::string("\"") + key + "\" is out of range"};
  return static_cast<Number>(value);
}

engine::Result<bool> Flag(const json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_boolean()) return engine::Error{std::string("\"") + key + "\" is not true or false"};
  return it->get<bool>();
}

// Besides the listed cards only the draw "-2" and the take "-4" are accepted. The codes "-1" and
// "-3", which Player::PlayCard also knows, are refused unless cardCodes lists them.
bool IsMoveCode(const std::string& code, const std::vector<std::string>& cardCodes) {
  return code == "-2" || code == "-4" || std::find(cardCodes.begin(), cardCodes.end(), code) != cardCodes.end();
}

}  // namespace

// The order of the keys does not matter, since ReadReplay looks each one up by name. The names
// themselves must stay the same on both sides.
std::string WriteReplay(const ReplayRecord& record) {
  json seats = json::array();
  for (const auto& seat : record.seats) seats.push_back(SeatJson(seat));
  // One [turn, seat, code] list a move keeps the file small and easy to read by eye.
  json moves = json::array();
  for (const auto& move : record.moves) moves.push_back(json::array({move.turn, move.seat, move.code}));
  const json out{{"format", ReplayRecord::kFormatVersion},
                 {"build", record.build},
                 {"date", record.dateMs},
                 {"wild", record.wild},
                 {"team", record.team},
                 {"seed", record.seed},
                 {"dealer", record.dealer},
                 {"local", record.localSeat},
                 {"seats", seats},
                 {"moves", moves},
                 {"result", {{"turn", record.result.turn}, {"seat", record.result.seat}}}};
  return out.dump();
}

engine::Result<ReplayRecord> ReadReplay(std::string_view text, const std::vector<std::string>& cardCodes) {
  // Tested before parsing, so that an oversized text costs neither time nor memory.
  if (text.size() > ReplayRecord::kLargestFile) return engine::Error{"the file is larger than any match needs"};
  // The record is flat (three levels at most), so the parser's own recursion is shallow once the
  // size is bounded; anything deeper fails the shape checks below.
  const json in = json::parse(text, nullptr, false);
  // Parsing runs with exceptions off, so broken text comes back as a discarded value that has to
  // be tested before use.
  if (in.is_discarded()) return engine::Error{"the file is cut off or not a replay"};
  if (!in.is_object()) return engine::Error{"the file is not a replay"};
  const auto format = WholeNumber<int>(in, "format", 0, 1 << 30);
  if (!format) return format.error();
  // Comes before the other fields, so that a record in another format is reported as such and not
  // as one with a missing or wrong field.
  if (format.value() != ReplayRecord::kFormatVersion) {
    return engine::Error{"format version " + std::to_string(format.value()) + " is not known to this build"};
  }

  ReplayRecord record;
  auto build = Text(in, "build");
  if (!build) return build.error();
  record.build = build.value();
  // The limit is built from a 64-bit one, as shifting a plain int by 50 would overflow.
  auto date = WholeNumber<std::int64_t>(in, "date", 0, std::int64_t{1} << 50);
  if (!date) return date.error();
  record.dateMs = date.value();
  auto wild = Flag(in, "wild");
  if (!wild) return wild.error();
  record.wild = wild.value();
  auto team = Flag(in, "team");
  if (!team) return team.error();
  record.team = team.value();
  // Any 32-bit value is a valid seed, negative ones included.
  auto seed = WholeNumber<std::int32_t>(in, "seed", INT32_MIN, INT32_MAX);
  if (!seed) return seed.error();
  record.seed = seed.value();
  auto dealer = WholeNumber<int>(in, "dealer", 0, kSeats - 1);
  if (!dealer) return dealer.error();
  record.dealer = dealer.value();
  auto local = WholeNumber<int>(in, "local", 0, kSeats - 1);
  if (!local) return local.error();
  record.localSeat = local.value();

  const auto seats = in.find("seats");
  if (seats == in.end() || !seats->is_array() || seats->size() != kSeats) return engine::Error{"there are not four seats"};
  for (const json& seat : *seats) {
    if (!seat.is_object()) return engine::Error{"a seat is not a map"};
    auto name = Text(seat, "name");
    auto avatar = Text(seat, "avatar");
    // Both texts have been read by now; if both are wrong, the name's error is the one reported.
    if (!name) return name.error();
    if (!avatar) return avatar.error();
    record.seats.push_back({name.value(), avatar.value()});
  }

  const auto moves = in.find("moves");
  if (moves == in.end() || !moves->is_array()) return engine::Error{"there is no list of moves"};
  if (moves->size() > ReplayRecord::kMostMoves) return engine::Error{"there are more moves than any match makes"};
  // Starting at 1 refuses turn 0. Turns may repeat or skip ahead but not go back: 1, 1, 3 passes,
  // while 2, 1 stops at the second move.
  int lastTurn = 1;
  for (const json& move : *moves) {
    if (!move.is_array() || move.size() != 3 || !move[0].is_number_integer() || !move[1].is_number_integer() ||
        !move[2].is_string()) {
      return engine::Error{"a move is not [turn, seat, code]"};
    }
    const auto turn = move[0].get<std::int64_t>();
    const auto seat = move[1].get<std::int64_t>();
    const auto code = move[2].get<std::string>();
    // Tested on the 64-bit value, which makes the cast to int below lossless.
    if (turn < lastTurn || turn > (1 << 30)) return engine::Error{"turn " + std::to_string(turn) + " is out of order"};
    if (seat < 0 || seat >= kSeats) return engine::Error{"a move names seat " + std::to_string(seat)};
    if (!IsMoveCode(code, cardCodes)) return engine::Error{"turn " + std::to_string(turn) + " names an unknown card"};
    lastTurn = static_cast<int>(turn);
    record.moves.push_back({lastTurn, static_cast<int>(seat), code});
  }

  const auto result = in.find("result");
  if (result == in.end() || !result->is_object()) return engine::Error{"there is no result"};
  auto resultTurn = WholeNumber<int>(*result, "turn", 0, 1 << 30);
  // Here -1 is allowed as well, while a move must name a seat from 0 to 3.
  auto resultSeat = WholeNumber<int>(*result, "seat", -1, kSeats - 1);
  if (!resultTurn) return resultTurn.error();
  if (!resultSeat) return resultSeat.error();
  record.result = {resultTurn.value(), resultSeat.value()};
  return record;
}

}  // namespace quorrel
