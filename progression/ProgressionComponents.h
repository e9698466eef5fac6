#pragma once
namespace quorrel {

// Makes the components of the tasks' and the events' screens known to templates.
void RegisterProgressionComponents();

}  // namespace quorrel
