// Documents: read, merge, delete, several writes at once, and waiting for a change.
#include <charconv>

#include "server/cloud/api/RequestChecks.h"
#include "server/cloud/api/Routes.h"
#include "server/cloud/api/SecurityRules.h"

namespace cloud {

namespace {

// HandleCommit compares each write with the ones before it, so this cap also bounds that work: 20
// writes need at most 190 comparisons.
constexpr std::size_t kMaxWritesPerCommit = 20;

// Shared by the plain read and the listen answer. A missing document is described too: the status
// stays 200 and "exists" says false.
nlohmann::json DocumentJson(const DocKey& key, const StoredDocument& document) {
  return {{"doc", key.Text()}, {"exists", document.exists}, {"fields", document.fields}, {"version", document.version}};
}

// A document's name and the caller's right to it, or the refusal.
std::optional<Refusal> CheckDocument(const DocKey& key, DocOperation operation, const std::optional<Caller>& caller) {
  // The name comes first, so the access rules are only asked about a key whose name has passed.
  if (auto refused = CheckDocumentName(key)) return refused;
  return CheckDocumentAccess(key, operation, caller);
}

// Splits at the first slash only: "a/b/c" becomes collection "a" and id "b/c", and "/x" an empty
// collection. Judging the two halves is left to CheckDocument, which the callers run next.
std::optional<DocKey> ParseDocKey(std::string_view text) {
  const std::size_t slash = text.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  return DocKey{std::string(text.substr(0, slash)), std::string(text.substr(slash + 1))};
}

// Takes a whole non-negative number or nothing. The end check refuses "12x", from_chars itself
// refuses an empty text or one beyond 64 bits, and a negative value is turned down last.
std::optional<std::int64_t> ParseInt(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

// Stores the writes in a single Commit call and turns its outcome into the HTTP answer. The flag
// only picks the shape of a success: one "version" for a single document, which needs exactly one
// write, or the "versions" list for a batch.
ApiResponse CommitAnswer(ApiContext& context, const std::vector<DocWrite>& writes, bool single) {
  // Commit takes one size cap for the whole call, so it gets the largest of the documents
  // involved. With caps of 1000 and 5000 it gets 5000, and the loop below still refuses a
  // 1200-byte merge into the first document.
  std::size_t largest = 0;
  for (const auto& write : writes) largest = std::max(largest, MaxDocumentBytes(write.key));
  for (const auto& write : writes) {
    // Each merge keeps to its own document's cap; the storage checks the merged result.
    if (write.kind == DocWrite::Kind::Merge && write.fields.dump().size() > MaxDocumentBytes(write.key)) {
      return ApiResponse::Fail(413, "too_large");
    }
  }
  auto versions = context.Store().Commit(writes, largest);
  // The storage reports its expected refusals by message text, so these comparisons decide between
  // 409, 413 and an internal error.
  if (!versions) {
    if (versions.error().message == kPreconditionFailed) return ApiResponse::Fail(409, "precondition_failed");
    if (versions.error().message == kDocumentTooLarge) return ApiResponse::Fail(413, "too_large");
    return context.Internal("commit", versions.error()).Response();
  }
  if (single) return ApiResponse::Json(200, {{"version", versions.value().front()}});
  return ApiResponse::Json(200, {{"versions", versions.value()}});
}

// Turns one entry of "writes" into a DocWrite, or a refusal. Shape, name and rights are settled
// before the merge fields are looked at, and nothing is stored here.
Checked<DocWrite> ParseWrite(const nlohmann::json& entry, const std::optional<Caller>& caller) {
  const Refusal invalid{400, "invalid_request"};
  if (!entry.is_object()) return invalid;
  const auto doc = entry.find("doc");
  if (doc == entry.end() || !doc->is_string()) return invalid;
  auto key = ParseDocKey(doc->get_ref<const std::string&>());
  if (!key) return invalid;
  DocWrite write{.key = *key};
  const auto merge = entry.find("merge");
  const auto remove = entry.find("delete");
  // Equal answers mean both or neither were given, so an entry holds exactly one of "merge" and
  // "delete". The next line accepts only a literal true for "delete"; false or 1 is refused.
  if ((merge != entry.end()) == (remove != entry.end())) return invalid;
  if (remove != entry.end() && *remove != true) return invalid;
  write.kind = merge != entry.end() ? DocWrite::Kind::Merge : DocWrite::Kind::Delete;
  if (auto refused = CheckDocument(write.key, write.kind == DocWrite::Kind::Merge ? DocOperation::Write : DocOperation::Delete,
                                   caller)) {
    return *refused;
  }
  if (write.kind == DocWrite::Kind::Merge) {
    if (auto refused = CheckDocumentFields(write.key, *merge)) return *refused;
    write.fields = *merge;
  }
  // Both conditions are optional and may come together. Left out, they stay unset in the write; a
  // wrong type refuses the entry instead of being ignored.
  if (const auto version = entry.find("ifVersion"); version != entry.end()) {
    if (!version->is_number_integer() || version->get<std::int64_t>() < 0) return invalid;
    write.ifVersion = version->get<std::int64_t>();
  }
  if (const auto exists = entry.find("ifExists"); exists != entry.end()) {
    if (!exists->is_boolean()) return invalid;
    write.ifExists = exists->get<bool>();
  }
  return write;
}

}  // namespace

ApiResponse HandleDocument(ApiContext& context, const ApiRequest& request, std::string_view collection,
                           std::string_view id) {
  const DocKey key{std::string(collection), std::string(id)};
  QUORREL_TAKE(caller, context.AuthenticateIfGiven(request));
  // Every method other than GET and PATCH lands on Delete here, so the method check just below
  // must stay ahead of any use of this value.
  const DocOperation operation = request.method == "GET"     ? DocOperation::Read
                                 : request.method == "PATCH" ? DocOperation::Write
                                                             : DocOperation::Delete;
  if (request.method != "GET" && request.method != "PATCH" && request.method != "DELETE") {
    return ApiResponse::Fail(405, "method_not_allowed");
  }
  if (auto refused = CheckDocument(key, operation, caller)) return refused->Response();
  ApiResponse response;
  if (operation == DocOperation::Read) {
    auto document = context.Store().ReadDocument(key);
    if (!document) return context.Internal("read", document.error()).Response();
    response = ApiResponse::Json(200, DocumentJson(key, document.value()));
  } else if (operation == DocOperation::Delete) {
    response = CommitAnswer(context, {DocWrite{.key = key, .kind = DocWrite::Kind::Delete}}, true);
  } else {
    QUORREL_TAKE(body, RequestJson(request));
    const auto merge = body.find("merge");
    // The body may hold "merge" and nothing else. Conditions such as "ifVersion" are read only by
    // ParseWrite, so sending one here is refused rather than silently dropped.
    if (merge == body.end() || body.size() != 1) return ApiResponse::Fail(400, "invalid_request");
    if (auto refused = CheckDocumentFields(key, *merge)) return refused->Response();
    response = CommitAnswer(context, {DocWrite{.key = key, .kind = DocWrite::Kind::Merge, .fields = *merge}}, true);
  }
  // Runs for failed commits as well as successes, but the early returns above leave without a uid.
  if (caller) response.uid = caller->account.uid;
  return response;
}

ApiResponse HandleCommit(ApiContext& context, const ApiRequest& request) {
  if (request.method != "POST") return ApiResponse::Fail(405, "method_not_allowed");
  // A caller is required here, while the single-document and listen routes also let requests
  // without one reach the access rules.
  QUORREL_TAKE(caller, context.Authenticate(request));
  QUORREL_TAKE(body, RequestJson(request));
  const auto writes = body.find("writes");
  if (writes == body.end() || !writes->is_array() || writes->empty() || writes->size() > kMaxWritesPerCommit) {
    return ApiResponse::Fail(400, "invalid_request");
  }
  std::vector<DocWrite> parsed;
  // Every entry is parsed and checked before the first one is stored, so one bad entry refuses the
  // whole request with nothing written. Two writes to the same document are refused too, which
  // spares the batch any question of their order.
  for (const auto& entry : *writes) {
    QUORREL_TAKE(write, ParseWrite(entry, caller));
    for (const auto& earlier : parsed) {
      if (earlier.key == write.key) return ApiResponse::Fail(400, "invalid_request");
    }
    parsed.push_back(std::move(write));
  }
  ApiResponse response = CommitAnswer(context, parsed, false);
  response.uid = caller.account.uid;
  return response;
}

// Answers at once or describes a wait; it never blocks itself. The 204 answer carries the
// document's name and the waiting time in waitFor and waitMs for the code that receives the
// response.
ApiResponse HandleListen(ApiContext& context, const ApiRequest& request) {
  if (request.method != "GET") return ApiResponse::Fail(405, "method_not_allowed");
  QUORREL_TAKE(caller, context.AuthenticateIfGiven(request));
  const auto docText = request.QueryValue("doc");
  const auto key = docText ? ParseDocKey(*docText) : std::nullopt;
  if (!key) return ApiResponse::Fail(400, "invalid_request");
  if (auto refused = CheckDocument(*key, DocOperation::Read, caller)) return refused->Response();
  std::optional<std::int64_t> since;
  if (const auto text = request.QueryValue("since")) {
    since = ParseInt(*text);
    if (!since) return ApiResponse::Fail(400, "invalid_request");
  }
  // The setting is both the default and the ceiling: with 30000 set, "wait=5000" gives 5000, and
  // "wait=90000" or no "wait" gives 30000.
  std::int64_t waitMs = context.Settings().longestListenMs;
  if (const auto text = request.QueryValue("wait")) {
    const auto asked = ParseInt(*text);
    if (!asked) return ApiResponse::Fail(400, "invalid_request");
    waitMs = std::min(*asked, waitMs);
  }
  auto document = context.Store().ReadDocument(*key);
  if (!document) return context.Internal("listen", document.error()).Response();
  ApiResponse response;
  // Without a version the caller learns the state now, missing or not; with one, once it changed.
  if (!since || *since != document.value().version) {
    response = ApiResponse::Json(200, DocumentJson(*key, document.value()));
  } else {
    response.status = 204;
    response.waitFor = key->Text();
    response.waitMs = waitMs;
  }
  if (caller) response.uid = caller->account.uid;
  return response;
}

}  // namespace cloud
