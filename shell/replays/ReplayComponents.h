#pragma once
// The replay screens' components, by the names their templates use.
namespace quorrel {

void RegisterReplayComponents();

}  // namespace quorrel
